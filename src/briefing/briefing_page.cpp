// Writing the page. Every text from the files goes through markup_name; the numbers are
// formatted here as the zavtool texts give them (frequencies "114.30", times "h:mm").
#include "briefing/briefing_page.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "briefing/markup.hpp"
#include "simdata/frequency.hpp"
#include "careers/units.hpp"
#include "navlog/navlog_text.hpp"
#include "simdata/airport_table.hpp"

namespace zav {
namespace {

// Assembles the briefing as one HTML string: briefing_page writes the head and then calls the
// section functions in page order, each appending a complete section to the same out. The figures
// come from the plan, request, log, route points and ATC data in BriefingInput. request, plan and
// log are dereferenced without a check and must be set, while atc may be null and then gives a
// note. The small helpers turn numbers into cell text, with a frequency of 0 becoming an empty
// cell. Airport lines and names are converted to markup before they are joined with tags, and the
// two SVG pictures are inserted as they stand.
std::string frequency(int f) { return f ? frequency_mhz_text(f) : ""; }

std::string hm(int minutes) { return navlog_hours_minutes(minutes); }

// Commas go in from the right, so positions still to be visited do not shift: 1234567 becomes
// 1234,567 and then 1,234,567. The loop ends before index 0, so 123 gets no leading comma, and the
// sign is put on last so that -123 does not turn into -,123.
std::string thousands(long v) {
  std::string s = std::to_string(v < 0 ? -v : v);
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(std::size_t(i), 1, ',');
  return v < 0 ? "-" + s : s;
}

// The sign is shown by the letter alone: -5.6 with N and S gives 5.60000 degrees S, and zero takes
// the positive letter. The two escaped bytes are the degree sign in UTF-8, matching the charset
// the page declares.
std::string degrees(double v, char positive, char negative) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f\xC2\xB0%c", std::fabs(v), v < 0 ? negative : positive);
  return buf;
}

// The result is finished markup, so callers join it with tags directly and must not convert it
// again.
std::string code_of(const std::string& line) {
  return markup_name(airport_list_code(line));
}
std::string name_of(const std::string& line) {
  return markup_name(airport_name(line));
}

// %PAPER% is a placeholder that briefing_page replaces once. It has to stay in this text, as
// replace() throws when find() does not locate it. The body width of 186mm is the A4 width of
// 210mm less the two side margins of 12mm.
const char* kStyle = R"(<style>
@page { size: %PAPER%; margin: 12mm 12mm 14mm 12mm;
        @bottom-right { content: "Page " counter(page) " of " counter(pages); font-size: 8pt;
                        color: #555; } }
/* A total is said once, at the end of its table, not again on every printed page. */
tfoot { display: table-row-group; }
* { box-sizing: border-box; }
html { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt;
       color: #111; background: #fff; }
body { margin: 0 auto; max-width: 186mm; padding: 8mm 0; }
h1 { font-size: 16pt; margin: 0 0 2mm 0; }
h2 { font-size: 12pt; margin: 5mm 0 2mm 0; border-bottom: 1px solid #777; break-after: avoid; }
p.sub { margin: 0 0 3mm 0; color: #444; }
table { border-collapse: collapse; width: 100%; font-size: 9pt; }
th, td { padding: 1px 4px; border-bottom: 1px solid #ddd; text-align: left; vertical-align: top; }
th { background: #eef2f6; font-weight: bold; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
tr { break-inside: avoid; }
thead { display: table-header-group; }
table.facts { width: auto; }
table.facts th { background: none; padding-right: 8mm; }
.columns { display: flex; gap: 6mm; }
.columns > div { flex: 1; }
figure { margin: 0; break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
figcaption { font-size: 8pt; color: #444; margin-top: 1mm; }
section { break-inside: auto; }
section.picture { break-inside: avoid; }
div.keep { break-inside: avoid; }
.note { color: #444; font-style: italic; }
footer { margin-top: 6mm; font-size: 8pt; color: #666; }
@media print { body { padding: 0; max-width: none; } a { color: inherit; text-decoration: none; } }
</style>
)";

void flight_section(std::string& out, const BriefingInput& in) {
  const FlightPlanResult& p = *in.plan;
  const FlightPlanRequest& r = *in.request;
  const NavigationLog& log = *in.log;
  out += "<section id=\"flight\" class=\"flight\">\n<h2>Flight</h2>\n<table class=\"facts\">\n";
  // The value is inserted as markup, which lets a caller pass a span; plain text from the files
  // must be converted before it gets here.
  auto row = [&](const char* label, const std::string& value) {
    out += std::string("<tr><th>") + label + "</th><td>" + value + "</td></tr>\n";
  };
  row("Departure", "<span class=\"code\">" + code_of(in.departure_line) + "</span> " +
                       name_of(in.departure_line));
  row("Destination", "<span class=\"code\">" + code_of(in.destination_line) + "</span> " +
                         name_of(in.destination_line));
  // The length is capped at five characters, so a name that fills its field without a closing NUL
  // is not read past it.
  row("Aircraft", markup_name(std::string_view(p.aircraft_name, strnlen(p.aircraft_name, 5))));
  row("Payload", thousands(r.payload_lb) + " lb");
  row("Cruise level",
      "FL" + std::to_string(p.level) + (in.limit300 ? " (at most 300 kt up to FL180)" : ""));
  row("True airspeed / ground speed", std::to_string(p.true_airspeed) + " kt / " +
                                          std::to_string(p.ground_speed) + " kt in cruise");
  row("Distance", thousands(log.distance) + " nm");
  // The log's figures, leg by leg; the fuel planner's beside each one that differs.
  row("Block time", hm(log.minutes) + (log.minutes != log.planner_minutes
                                           ? " (fuel planner " + hm(log.planner_minutes) + ")"
                                           : ""));
  row("Block fuel", thousands(log.fuel_start) + " lb (reserve " + thousands(p.reserve_fuel) +
                        " lb" +
                        (log.fuel_start != log.planner_fuel
                             ? "; fuel planner " + thousands(log.planner_fuel) + " lb"
                             : "") +
                        ")");
  std::string winds;
  // Layers are kept in metres; the feet beside them are rounded to tens.
  auto feet = [](std::uint16_t m) { return thousands((metres_to_feet(m) + 5) / 10 * 10); };
  for (const WindLayer& w : r.route_weather.wind) {
    // Layers without wind are left out. If that removes all of them, winds stays empty and the row
    // below says calm.
    if (w.speed == 0) continue;
    char buf[48];
    // Three digits with leading zeros, so a direction of 5 degrees prints as 005.
    std::snprintf(buf, sizeof buf, "%03d\xC2\xB0 / %d kt", heading_to_degrees(w.direction),
                  int(w.speed));
    winds += (winds.empty() ? "" : "; ") + std::string(buf) + " between " + feet(w.lower) +
             " and " + feet(w.upper) + " ft (" + thousands(w.lower) + "-" + thousands(w.upper) +
             " m)";
  }
  row("En-route wind", winds.empty() ? "calm" : winds);
  out += "</table>\n</section>\n";
}

// One row is written for each point, holding the data of the leg that starts there; the last point
// starts none, so its leg cells stay blank. The total in the subtitle is the log's distance, and
// in.route is read only when there is no log.
void route_section(std::string& out, const BriefingInput& in) {
  out += "<section id=\"route\" class=\"route\">\n<h2>Route</h2>\n<p class=\"sub\">" +
         std::string(in.route_source) + " route, " +
         thousands(in.log ? in.log->distance : in.route->total) + " nm</p>\n<p class=\"route-string\">" +
         markup_name(route_string(in.points, in.speed_level)) + "</p>\n<table>\n<thead><tr><th>Airway</th><th>Point</th><th class=\"n\">Frequency</th>"
         "<th class=\"n\">Course</th><th class=\"n\">Length nm</th><th class=\"n\">Range nm</th>"
         "<th class=\"n\">Latitude</th><th class=\"n\">Longitude</th></tr></thead>\n<tbody>\n";
  // Each row with the group of the leg that starts there, as the route list shows it.
  std::string previous_airway;
  for (std::size_t i = 0; i < in.points.size(); ++i) {
    const RoutePoint& p = in.points[i];
    // A point with both grid coordinates 0 counts as having no position, and its latitude and
    // longitude cells stay blank rather than showing a false place.
    const bool placed = p.north != 0 || p.east != 0;
    const bool last = i + 1 == in.points.size();
    const RoutePoint* next = last ? nullptr : &in.points[i + 1];
    // A leg's airway is stored with the point where the leg ends, hence the look at the next
    // point. A leg flagged as added shows that word instead of an airway.
    const std::string way = next ? (next->added ? std::string("added") : next->airway) : "";
    // The airway is printed where it changes: legs on A, A and B give A, a blank cell and B. The
    // comparison uses the raw text, before conversion to markup.
    const std::string airway = way != previous_airway || i == 0 ? markup_name(way) : "";
    previous_airway = way;
    // A leg of length 0 shows neither course nor length, and a range of 0 is left blank as well.
    out += "<tr class=\"route-row\"><td>" + airway + "</td><td>" + markup_name(p.name) +
           "</td><td class=\"n\">" + frequency(p.frequency) + "</td><td class=\"n\">" +
           (last || p.length == 0 ? "" : std::to_string(p.course)) + "</td><td class=\"n\">" +
           (last || p.length == 0 ? "" : std::to_string(p.length)) + "</td><td class=\"n\">" +
           (p.range ? std::to_string(p.range) : "") + "</td><td class=\"n\">" +
           (placed ? degrees(p.latitude, 'N', 'S') : "") + "</td><td class=\"n\">" +
           (placed ? degrees(p.longitude, 'E', 'W') : "") + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

void atc_section(std::string& out, const BriefingInput& in) {
  out += "<section id=\"atc\" class=\"atc\">\n<h2>ATC frequencies</h2>\n";
  // Without ATC data the section keeps its heading and id, shows the note as its body, and closes
  // its own tag before returning.
  if (!in.atc) {
    out += "<p class=\"note\">" + markup_escape(in.atc_note) + "</p>\n</section>\n";
    return;
  }
  const AtcReportData& a = *in.atc;
  // Labels and frequencies are paired by index alone: departure[2] prints beside ATIS,
  // destination[2] beside Ground. The two lists differ in order, so neither can stand in for the
  // other, and the loop bounds 5 and 4 must match their lengths.
  static const char* const dep_labels[] = {"Tower", "Clearance", "ATIS", "Ground", "Departure"};
  static const char* const dst_labels[] = {"Tower", "Approach", "Ground", "ATIS"};
  out += "<div class=\"columns\">\n<div>\n<table>\n<thead><tr><th>Departure " +
         code_of(in.departure_line) + "</th><th class=\"n\">MHz</th></tr></thead>\n<tbody>\n";
  for (int i = 0; i < 5; ++i)
    out += std::string("<tr><td>") + dep_labels[i] + "</td><td class=\"n\">" +
           frequency(a.departure[std::size_t(i)]) + "</td></tr>\n";
  out += "</tbody>\n</table>\n</div>\n<div>\n<table>\n<thead><tr><th>Destination " +
         code_of(in.destination_line) + "</th><th class=\"n\">MHz</th></tr></thead>\n<tbody>\n";
  for (int i = 0; i < 4; ++i)
    out += std::string("<tr><td>") + dst_labels[i] + "</td><td class=\"n\">" +
           frequency(a.destination[std::size_t(i)]) + "</td></tr>\n";
  // A centre's name stands in the row of its first sector only, so one with three sectors takes
  // three rows, two of them with a blank name. A centre without sectors yields no row.
  out +=
      "</tbody>\n</table>\n</div>\n</div>\n<div class=\"columns\">\n<div>\n<table>\n"
      "<thead><tr><th>Control centre en route</th><th>Sector</th><th class=\"n\">MHz</th></tr>"
      "</thead>\n<tbody>\n";
  // Each centre once, with each sector of it that the route crosses.
  for (const AtcCentreCrossed& c : in.centres)
    for (std::size_t k = 0; k < c.sectors.size(); ++k)
      out += "<tr class=\"centre-row\"><td>" + (k == 0 ? markup_name(c.centre) : std::string()) +
             "</td><td>" + std::to_string(c.sectors[k].number) + "</td><td class=\"n\">" +
             frequency(c.sectors[k].frequency) + "</td></tr>\n";
  // The ATC list's own rows are the fallback. They are printed with an empty sector cell to keep
  // the three columns aligned.
  if (in.centres.empty())
    for (const AtcEnrouteRow& r : a.enroute)
      out += "<tr class=\"centre-row\"><td>" + markup_name(r.centre) + "</td><td></td><td class=\"n\">" +
             frequency(r.frequency) + "</td></tr>\n";
  // This row appears only when neither source has a centre, so the table body is not left empty.
  if (in.centres.empty() && a.enroute.empty())
    out += "<tr><td colspan=\"3\" class=\"note\">none</td></tr>\n";
  out +=
      "</tbody>\n</table>\n</div>\n<div>\n<table>\n<thead><tr><th>Runway</th>"
      "<th class=\"n\">MHz</th><th class=\"n\">Heading</th></tr></thead>\n<tbody>\n";
  for (const AtcRunwayRow& r : a.runways) {
    char heading[32];
    std::snprintf(heading, sizeof heading, "%.2f", double(r.heading));
    // One unreadable scenery file blanks every runway's heading, as the variation behind them is
    // in doubt; names and frequencies stay. The note after the table names the file.
    out += "<tr><td>" + markup_name(r.name) + "</td><td class=\"n\">" + frequency(r.frequency) +
           "</td><td class=\"n\">" + (in.atc_unreadable.empty() ? heading : "") + "</td></tr>\n";
  }
  if (a.runways.empty()) out += "<tr><td colspan=\"3\" class=\"note\">none</td></tr>\n";
  out += "</tbody>\n</table>\n</div>\n</div>\n";
  if (!in.atc_unreadable.empty())
    out += "<p class=\"note\">Runway headings not known: " + markup_escape(in.atc_unreadable) +
           " could not be read, so the magnetic variation is unknown.</p>\n";
  out += "</section>\n";
}

void navlog_section(std::string& out, const BriefingInput& in) {
  const NavigationLog& log = *in.log;
  out +=
      "<section id=\"navlog\" class=\"navlog\">\n<h2>Navigation log</h2>\n<table>\n<thead><tr>"
      "<th>From</th><th>To</th><th>Airway</th><th class=\"n\">Freq</th><th class=\"n\">TC</th>"
      "<th class=\"n\">MC</th><th class=\"n\">FL</th><th>Wind</th><th class=\"n\">WCA</th>"
      "<th class=\"n\">HDG</th><th class=\"n\">GS</th><th class=\"n\">Dist</th>"
      "<th class=\"n\">Time</th><th class=\"n\">Total</th><th class=\"n\">Fuel lb</th>"
      "</tr></thead>\n<tbody>\n";
  // The cells the screen and the printed log show, as text; the level goes after the courses.
  for (const NavLogRow& r : log.rows) {
    // Entries 0 to 12 of these texts are used by position, so their order must agree with the
    // column heads above. Entry 5 is the last course and entry 6 the wind, and the level is put
    // between them from the row itself.
    const auto t = navlog_texts(r, NavLogWords{});
    // The text goes in unconverted. That is why the two point names and the airway are passed
    // through markup_name first, while the other texts are handed over directly.
    auto cell = [](const std::string& text, bool right) {
      return std::string(right ? "<td class=\"n\">" : "<td>") + text + "</td>";
    };
    out += "<tr class=\"navlog-row\">" + cell(markup_name(t[0]), false) +
           cell(markup_name(t[1]), false) + cell(markup_name(t[2]), false) + cell(t[3], true) +
           cell(t[4], true) + cell(t[5], true) + cell(std::to_string(r.level), true) +
           cell(t[6], false);
    // These six fill WCA, HDG, GS, Dist, Time and Total. With the eight cells before them and the
    // fuel after them the row has the 15 cells of the heading.
    for (int i = 7; i <= 12; ++i) out += cell(t[std::size_t(i)], true);
    out += cell(thousands(r.fuel_remaining), true) + "</tr>\n";
  }
  // The label spans the 11 columns from From to GS. Distance, an empty leg time, total time and
  // fuel follow, which again makes 15.
  out += "</tbody>\n<tfoot><tr><th colspan=\"11\">Total</th><th class=\"n\">" +
         std::to_string(log.distance) + "</th><th></th><th class=\"n\">" + hm(log.minutes) +
         "</th><th class=\"n\">" + thousands(log.fuel_end) +
         "</th></tr></tfoot>\n</table>\n";
  // The note explains why the totals here may not match the fuel plan further down; it is left out
  // when the two agree.
  if (log.differs_from_planner())
    out += "<p class=\"planner-note\">" + markup_name(navlog_planner_note(log)) + ".</p>\n";
  out += "</section>\n";
}

void fuel_section(std::string& out, const BriefingInput& in) {
  const FlightPlanResult& p = *in.plan;
  // The names are matched to flow, fuel and time by index, so their order is that of the plan's
  // phases. If flight_phases grew beyond seven, the added entries would be null pointers and break
  // the string building below; extend the list with it.
  static const char* const phases[flight_phases] = {
      "Take-off", "Low-level departure", "Climb", "Cruise", "Descent to FL50",
      "Approach", "Final 5 minutes"};
  out +=
      "<section id=\"fuel\" class=\"fuel\">\n<h2>Fuel plan</h2>\n<table>\n<thead><tr>"
      "<th>Phase</th><th class=\"n\">Flow lb/h</th><th class=\"n\">Fuel lb</th>"
      "<th class=\"n\">Time</th></tr></thead>\n<tbody>\n";
  for (int i = 0; i < flight_phases; ++i) {
    // Hours and minutes are joined into minutes for hm: 1 hour 25 becomes 85.
    const FormTime t = p.time[i];
    out += std::string("<tr class=\"phase\"><td>") + phases[i] + "</td><td class=\"n\">" +
           thousands(p.flow[i]) + "</td><td class=\"n\">" + thousands(p.fuel[i]) +
           "</td><td class=\"n\">" + hm(t.hours * 60 + t.minutes) + "</td></tr>\n";
  }
  // The totals are the plan's own figures and are not summed from the rows above. The reserve has
  // a fuel figure but no flow or time.
  const FormTime t = p.total_time;
  out += "<tr><td>Reserve</td><td></td><td class=\"n\">" + thousands(p.reserve_fuel) +
         "</td><td></td></tr>\n</tbody>\n<tfoot><tr><th>Total</th><th></th><th class=\"n\">" +
         thousands(p.total_fuel) + "</th><th class=\"n\">" + hm(t.hours * 60 + t.minutes) +
         "</th></tr></tfoot>\n</table>\n</section>\n";
}

}  // namespace

// Returns the whole document. The calls below fix the order of the sections on the page, and each
// section closes the tags it opens, so they can be moved as units, except for the fuel plan and
// profile, which share a wrapper.
std::string briefing_page(const BriefingInput& in) {
  const std::string dep = code_of(in.departure_line), dst = code_of(in.destination_line);
  std::string style = kStyle;
  // The 7 is the length of %PAPER%. The replacement is made in a copy, since kStyle is a shared
  // constant.
  style.replace(style.find("%PAPER%"), 7, in.paper == Paper::letter ? "letter" : "A4");
  std::string out;
  // The policy stands ahead of the style block because a policy given in a meta element governs
  // only what comes after it. Its style-src allows the inline styles the page depends on.
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
      std::string(kBriefingContentPolicy) +
      "\">\n<meta name=\"viewport\" "
      "content=\"width=device-width, initial-scale=1\">\n<title>Flight briefing " +
      dep + " - " + dst + "</title>\n" + style + "</head>\n<body>\n<header>\n<h1>Flight briefing " +
      dep + " &#8211; " + dst + "</h1>\n</header>\n";
  flight_section(out, in);
  route_section(out, in);
  atc_section(out, in);
  navlog_section(out, in);
  // The fuel plan and the profile it draws stay on one page.
  out += "<div class=\"keep\">\n";
  fuel_section(out, in);
  // The profile picture must already be valid inline SVG, as it is inserted without conversion.
  // The last closing tag in this text ends the keep wrapper opened before the fuel section; losing
  // it would put the map inside that wrapper too.
  out +=
      "<section id=\"profile\" class=\"picture profile\">\n<h2>Vertical profile</h2>\n"
      "<figure>\n" +
      in.profile_svg +
      "<figcaption>Level (solid) and fuel remaining (dashed) against the distance flown, "
      "with the top of climb (TOC) and of descent (TOD).</figcaption>\n</figure>\n</section>\n"
      "</div>\n";
  // The map stands outside the keep wrapper, so it may move to another page, while its own picture
  // class keeps it in one piece.
  out += "<section id=\"map\" class=\"picture map\">\n<h2>Route map</h2>\n<figure>\n" + in.map_svg +
         "<figcaption>North up. Red: the route; blue: the radio aids within 60 nm of "
         "it with their reception ranges; squares: airports; dashed: latitude and longitude."
         "</figcaption>\n</figure>\n</section>\n";
  out +=
      "<footer>Made with zavtool briefing. Times and fuel are the flight plan's, shared out "
      "over the legs.</footer>\n</body>\n</html>\n";
  return out;
}

}  // namespace zav
