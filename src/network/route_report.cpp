// The printed route report.
#include "network/route_report.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace zav {

namespace {

// Lays the report out in fixed-width columns for an 80-column page. route_report_print opens the
// writer, has route_report_write fill it and then finishes it. The ATC section prints from an
// AtcReportData, which atc_report_data copies out of the ATC view's data beforehand; without one
// the report ends after the route's total.
constexpr const char* kRule =
    "--------------------------------------------------------------------------------";

void rule(ReportWriter& out) { out.linef("%80.80s", kRule); }

// A title centred in 80 columns; one longer than the line starts at the margin.
void centred(ReportWriter& out, const std::string& title, const char* fill) {
  // A title of 30 characters gets 25 columns of fill before it; one of 100 gives -10, which
  // becomes 0.
  int w = (80 - int(title.size())) / 2;
  if (w < 0) w = 0;
  out.linef("%*.*s%s", w, w, fill, title.c_str());
}

// 11805 splits into 118 and 5; the %2.2d in the formats restores the zero, giving 118,05.
int mhz(int f) { return f / 100; }
int khz(int f) { return f % 100; }

}  // namespace

void route_report_write(ReportWriter& out, const RouteReportInput& in, const RouteReportTexts& texts) {
  // The pointers refer to strings held by `texts`, and n must lie in 23 to 48 because message()
  // indexes without a check.
  auto m = [&](int n) { return texts.message(n).c_str(); };
  const std::string dep(in.departure_text), dst(in.destination_text);
  char title[256];
  std::snprintf(title, sizeof title, "%s %3.3s %s %3.3s", m(23), dep.c_str(), m(24), dst.c_str());
  centred(out, title, " ");
  rule(out);
  out.linef("%9.9s %9.9s %9.9s %9.9s %9.9s %9.9s %9.9s %9.9s", m(25), m(26), m(27), m(28), m(29),
            m(30), m(31), m(32));
  rule(out);
  const RouteLegTable& t = *in.table;
  const int rows = std::clamp<int>(t.count, 0, kRouteLegRows);
  for (int i = 0; i < rows; ++i) {
    const RouteLeg& r = t.rows[i];
    const std::string group(r.group, strnlen(r.group, sizeof r.group));
    const std::string point(r.point, strnlen(r.point, sizeof r.point));
    const char* g = group.c_str();
    const char* p = point.c_str();
    // A zero range blanks the frequency and range columns. A zero length blanks its own column,
    // and the course too when there is a range. The %19.19s spans two 9-wide columns and the blank
    // between them, so north and east stay aligned in all four layouts.
    if (r.range == 0 && r.length == 0)
      out.linef("%9.9s %9.9s           %9d %19.19s %9d %9d", g, p, r.course, "", r.north, r.east);
    else if (r.range == 0)
      out.linef("%9.9s %9.9s           %9d %9d %9.9s %9d %9d", g, p, r.course, r.length, "",
                r.north, r.east);
    else if (r.length == 0)
      out.linef("%9.9s %9.9s %6d,%2.2d %19.19s %9d %9d %9d", g, p, mhz(r.frequency),
                khz(r.frequency), "", r.range, r.north, r.east);
    else
      out.linef("%9.9s %9.9s %6d,%2.2d %9d %9d %9d %9d %9d", g, p, mhz(r.frequency),
                khz(r.frequency), r.course, r.length, r.range, r.north, r.east);
  }
  rule(out);
  // 40 + 9 characters end the total at column 49, right under the length column.
  out.linef("%40.40s%9d", m(34), int(t.total));
  rule(out);

  const bool atc = in.atc && in.departure >= 0 && in.destination >= 0 && in.departure < 26 &&
                   in.destination < 26;
  if (!atc) return;
  if (in.form_feed) out.text("\f");
  const AtcReportData& a = *in.atc;
  centred(out, texts.message(35), "");
  rule(out);
  const auto& f = a.departure;
  const auto& g = a.destination;
  out.linef("%-20.20s %3.3s %6.6s %5d,%2.2d %9.9s %5d,%2.2d %9.9s %5d,%2.2d", m(36), dep.c_str(),
            m(37), mhz(f[0]), khz(f[0]), m(38), mhz(f[1]), khz(f[1]), m(39), mhz(f[2]), khz(f[2]));
  out.linef("%24.24s %6.6s %5d,%2.2d %9.9s %5d,%2.2d", "", m(40), mhz(f[3]), khz(f[3]), m(48),
            mhz(f[4]), khz(f[4]));
  out.line();
  out.linef("%-20.20s %3.3s %6.6s %5d,%2.2d %9.9s %5d,%2.2d", m(41), dst.c_str(), m(37), mhz(g[0]),
            khz(g[0]), m(42), mhz(g[1]), khz(g[1]));
  // The 18 blanks span the middle label and frequency, so message 39 stands under its place in the
  // departure block. There it labels element 2, here element 3, as the two arrays are ordered
  // differently.
  out.linef("%24.24s %6.6s %5d,%2.2d %18.18s %9.9s %5d,%2.2d", "", m(40), mhz(g[2]), khz(g[2]), "",
            m(39), mhz(g[3]), khz(g[3]));
  rule(out);
  out.linef("%9.9s %9.9s %9.9s %9.9s", "", m(43), m(44), m(45));
  rule(out);
  for (const AtcRunwayRow& r : a.runways)
    out.linef("%9.9s %9.9s %6d,%2.2d %9.2f", "", r.name.c_str(), mhz(r.frequency), khz(r.frequency),
              double(r.heading));
  rule(out);
  out.linef("%9.9s %-19.19s %9.9s", "", m(46), m(47));
  rule(out);
  for (const AtcEnrouteRow& r : a.enroute)
    out.linef("%9.9s %-19.19s %6d,%2.2d", "", r.centre.c_str(), mhz(r.frequency), khz(r.frequency));
  rule(out);
}

int route_report_print(std::string_view destination, const RouteReportInput& in,
                       const RouteReportTexts& texts) {
  auto out = ReportWriter::open(destination);
  if (!out) return kRouteReportCannotOpen;
  route_report_write(*out, in, texts);
  // A failed write is reported only here, from the result of finish.
  return out->finish(in.form_feed) ? kRouteReportOk : kRouteReportCannotWrite;
}

std::vector<AtcRoutePoint> atc_route_points(const RouteLegTable& table) {
  std::vector<AtcRoutePoint> points;
  // Every row gives a point, even one whose position is 0, so indexes match the table's rows.
  for (int r = 0; r < std::clamp<int>(table.count, 0, kRouteLegRows); ++r)
    points.push_back({table.rows[r].north, table.rows[r].east});
  return points;
}

AtcReportData atc_report_data(const AtcFrequencyData& data) {
  AtcReportData a;
  for (int i = 0; i < 5; ++i) a.departure[std::size_t(i)] = data.departure[i];
  for (int i = 0; i < 4; ++i) a.destination[std::size_t(i)] = data.destination[i];
  // The count is capped at the array's size, and a negative one copies nothing.
  for (int i = 0; i < std::min<int>(data.enroute_count, kAtcEnrouteRows); ++i) {
    const AtcEnrouteCell& r = data.enroute[i];
    a.enroute.push_back({std::string(r.centre, strnlen(r.centre, sizeof r.centre)), r.frequency});
  }
  for (int i = 0; i < std::min<int>(data.runway_count, kAtcRunwayRows); ++i) {
    const AtcRunwayCell& r = data.runways[i];
    const float heading = r.heading;
    a.runways.push_back({std::string(r.name, strnlen(r.name, sizeof r.name)), r.frequency, heading});
  }
  return a;
}

}  // namespace zav
