// Drawing the profile. The level climbs in a straight line from the departure to the top of
// climb and descends in one from the top of descent to the destination, as the navigation log
// takes it for the levels of its legs; fuel steps down leg by leg with the log's fuel left.
#include "briefing/profile_svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "briefing/markup.hpp"
#include "navlog/navlog_text.hpp"

namespace zav {
namespace {

// The page is 720 by 300, which leaves a plot from x 60 to 650 and from y 24 to 230. The margins
// hold the axis labels, the legend above and the slanted point names below.
constexpr double kW = kProfileSvgWidth, kH = kProfileSvgHeight;
constexpr double kLeft = 60, kRight = kW - 70, kTop = 24, kBottom = kH - 70;

// The profile's look, inside the SVG so that the file alone looks as the page shows it.
constexpr const char* kProfileStyle =
    "<style>\n"
    ".flight-profile text{font-family:sans-serif;font-size:10px;fill:#222}\n"
    ".flight-profile .plot-frame{fill:#f7fafd;stroke:#555}\n"
    ".flight-profile .tick,.flight-profile .grid-line{stroke:#b8c4cf;stroke-width:0.6}\n"
    ".flight-profile .route-point line{stroke:#8aa0b4;stroke-width:0.6;stroke-dasharray:2 3}\n"
    ".flight-profile .route-point text{font-size:8px;fill:#2d4f73}\n"
    ".flight-profile .level-line{fill:none;stroke:#b3261e;stroke-width:2}\n"
    ".flight-profile .level-point{fill:#b3261e}\n"
    ".flight-profile .fuel-line{fill:none;stroke:#1f7a3a;stroke-width:2;stroke-dasharray:6 3}\n"
    ".flight-profile .fuel-leg{stroke:none}\n"
    ".flight-profile .axis-title{font-style:italic}\n"
    "</style>\n";

std::string num(double v) {
  return markup_number(v, 2);
}

// A round step that divides `span` into at most `most` parts.
double tick_step(double span, int most) {
  // Candidates rise through 1, 2, 2.5, 5, 10, 20, 25, 50 and so on, and the first that is coarse
  // enough wins. A span of 430 in at most 10 parts gives 50, since 25 would make 17.2 parts and 50
  // makes 8.6. The span has to be finite and `most` positive for the search to end.
  for (double base = 1;; base *= 10)
    for (double m : {1.0, 2.0, 2.5, 5.0})
      if (span / (m * base) <= most) return m * base;
}

// The point field need not end in a zero when the name fills it, so the length is bounded by the
// field's size. The result is already escaped.
std::string point_name(const RouteLeg& r) {
  return markup_name(std::string_view(r.point, strnlen(r.point, sizeof r.point)));
}


}  // namespace

std::string flight_profile_svg(const RouteLegTable& route, const FlightPlanResult& plan,
                               const NavigationLog& log) {
  // The count is clamped to the table's rows before the span is formed, so a negative or oversized
  // count cannot reach outside the array.
  return flight_profile_svg(
      std::span<const RouteLeg>(route.rows, std::size_t(std::clamp<int>(route.count, 0, kRouteLegRows))),
      plan, log);
}

std::string flight_profile_svg(std::span<const RouteLeg> route, const FlightPlanResult& plan,
                               const NavigationLog& log) {
  // At least 1, because x() divides by it; a log of zero distance still gives a drawable axis.
  const double trip = std::max(1, log.distance);
  const int level = plan.level;
  // The scale ends at a multiple of 50 at least 10 above the cruise level: level 330 gives 350,
  // and level 350 gives 400.
  const double fl_top = std::max(50.0, std::ceil((level + 10) / 50.0) * 50.0);
  const double fuel_step = tick_step(std::max(1, log.fuel_start), 6);
  // The top is a whole number of fuel steps, so the highest label sits on the plot's upper edge. A
  // start of 18000 lb gives a step of 5000 and a top of 20000. With no fuel the top is one step,
  // which keeps y_fuel() from dividing by zero.
  const double fuel_top = std::max(fuel_step, std::ceil(log.fuel_start / fuel_step) * fuel_step);
  auto x = [&](double nm) { return kLeft + nm / trip * (kRight - kLeft); };
  // SVG's y grows downward, so heights are taken off the bottom edge. Level 330 on a scale to 350
  // lands at 230 - 330 / 350 * 206, about 35.77.
  auto y_level = [&](double fl) { return kBottom - fl / fl_top * (kBottom - kTop); };
  auto y_fuel = [&](double lb) { return kBottom - lb / fuel_top * (kBottom - kTop); };

  std::string out;
  out +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"flight-profile\" class=\"flight-profile\" "
      "width=\"" +
      num(kW) + "\" height=\"" + num(kH) + "\" viewBox=\"0 0 " + num(kW) + " " + num(kH) +
      "\" data-distance=\"" + std::to_string(log.distance) + "\" data-level=\"" +
      std::to_string(level) + "\" data-fuel-start=\"" + std::to_string(log.fuel_start) +
      "\" role=\"img\">\n";
  out += "<title>Vertical profile: level and fuel remaining against distance</title>\n";
  // A style element in an SVG embedded in HTML applies to the whole page, which is why the
  // selectors all start with the profile's own class.
  out += kProfileStyle;
  // SVG paints in document order, so this filled frame has to come before the grid, the points and
  // the curves or it would cover them.
  out += "<rect class=\"plot-frame\" x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" +
         num(kRight - kLeft) + "\" height=\"" + num(kBottom - kTop) + "\"/>\n";

  // Axes: distance below, level on the left, fuel on the right.
  out += "<g class=\"axis distance-axis\">\n";
  // Ticks fall on multiples of the step, so the end of the route need not have one: 430 nm with a
  // step of 50 has its last tick at 400.
  const double d_step = tick_step(trip, 10);
  for (double d = 0; d <= trip + 1e-9; d += d_step)
    out += "<line class=\"tick\" x1=\"" + num(x(d)) + "\" y1=\"" + num(kBottom) + "\" x2=\"" +
           num(x(d)) + "\" y2=\"" + num(kBottom + 4) + "\"/><text x=\"" + num(x(d)) + "\" y=\"" +
           num(kBottom + 15) + "\" text-anchor=\"middle\">" + markup_number(d, 0) + "</text>\n";
  out += "<text class=\"axis-title\" x=\"" + num(kRight) + "\" y=\"" + num(kH - 4) +
         "\" text-anchor=\"end\">distance, nm</text>\n</g>\n";
  out += "<g class=\"axis level-axis\">\n";
  const double l_step = tick_step(fl_top, 6);
  for (double l = 0; l <= fl_top + 1e-9; l += l_step)
    out += "<line class=\"grid-line\" x1=\"" + num(kLeft) + "\" y1=\"" + num(y_level(l)) +
           "\" x2=\"" + num(kRight) + "\" y2=\"" + num(y_level(l)) + "\"/><text x=\"" +
           num(kLeft - 4) + "\" y=\"" + num(y_level(l) + 4) + "\" text-anchor=\"end\">FL" +
           markup_number(l, 0) + "</text>\n";
  out += "</g>\n<g class=\"axis fuel-axis\">\n";
  // Fuel gets labels without lines, because the horizontal grid belongs to the levels and the two
  // scales rarely share heights.
  for (double lb = 0; lb <= fuel_top + 1e-9; lb += fuel_step)
    out += "<text x=\"" + num(kRight + 4) + "\" y=\"" + num(y_fuel(lb) + 4) + "\">" +
           markup_number(lb, 0) + "</text>\n";
  out += "<text class=\"axis-title\" x=\"" + num(kRight + 4) + "\" y=\"" + num(kTop - 8) +
         "\">fuel, lb</text>\n</g>\n";

  // The route's points along the distance.
  out += "<g class=\"route-points\">\n";
  const int rows = int(route.size());
  double at = 0;
  for (int i = 0; i < rows; ++i) {
    // A row's length leads to the next row's point, so each point adds the length of the row
    // before it. Lengths of 40 and 65 put the first three points at 0, 40 and 105. A negative
    // length counts as 0, so points do not run backwards.
    if (i > 0) at += std::max<int>(0, route[std::size_t(i) - 1].length);
    const std::string name = point_name(route[std::size_t(i)]);
    out += "<g class=\"route-point\" data-row=\"" + std::to_string(i) + "\" data-name=\"" + name +
           "\" data-distance=\"" + markup_number(at, 0) + "\"><line x1=\"" + num(x(at)) +
           "\" y1=\"" + num(kTop) + "\" x2=\"" + num(x(at)) + "\" y2=\"" + num(kBottom) +
           "\"/><text transform=\"translate(" + num(x(at) + 3) + "," + num(kBottom + 22) +
           ") rotate(60)\">" + name + "</text></g>\n";
  }
  out += "</g>\n";

  // The level: departure, top of climb, top of descent, destination.
  const double toc = log.profile.top_of_climb, tod = log.profile.top_of_descent;
  struct Vertex {
    const char* kind;
    double nm, fl;
  };
  // The order is that of the flight, since the polyline joins the vertices as they stand. Both
  // ends lie at level 0, whatever the elevation of the airports.
  const Vertex vertices[] = {{"departure", 0, 0},
                             {"top-of-climb", toc, double(level)},
                             {"top-of-descent", tod, double(level)},
                             {"destination", double(log.distance), 0}};
  std::string pts;
  for (const Vertex& v : vertices) pts += num(x(v.nm)) + "," + num(y_level(v.fl)) + " ";
  // Drops the blank after the last pair; the four fixed vertices guarantee that there is one.
  pts.pop_back();
  out += "<g class=\"level\">\n<polyline class=\"level-line\" points=\"" + pts + "\"/>\n";
  for (const Vertex& v : vertices)
    out += std::string("<circle class=\"level-point\" data-kind=\"") + v.kind +
           "\" data-distance=\"" + markup_number(v.nm, 1) + "\" data-level=\"" +
           markup_number(v.fl, 0) + "\" cx=\"" + num(x(v.nm)) + "\" cy=\"" + num(y_level(v.fl)) +
           "\" r=\"3\"/>\n";
  // Centred over the cruise: with the tops at 80 and 350 nm the label stands at 215.
  out += "<text class=\"level-label\" x=\"" + num(x((toc + tod) / 2)) + "\" y=\"" +
         num(y_level(level) - 6) + "\" text-anchor=\"middle\">FL" + std::to_string(level) +
         "</text>\n";
  // The top of climb and of descent named under their points, each to its own side.
  out += "<text class=\"top-label\" data-kind=\"top-of-climb\" x=\"" + num(x(toc) - 4) +
         "\" y=\"" + num(y_level(level) + 14) + "\" text-anchor=\"end\">TOC " +
         markup_number(toc, 0) + " nm</text>\n";
  out += "<text class=\"top-label\" data-kind=\"top-of-descent\" x=\"" + num(x(tod) + 4) +
         "\" y=\"" + num(y_level(level) + 14) + "\" text-anchor=\"start\">TOD " +
         markup_number(tod, 0) + " nm</text>\n</g>\n";

  // Fuel remaining: one segment per row of the log.
  out += "<g class=\"fuel\">\n";
  double start_nm = 0;
  std::int32_t start_fuel = log.fuel_start;
  // The line starts with the fuel at departure, so a log without rows still yields one valid
  // point.
  std::string fuel_pts = num(x(0)) + "," + num(y_fuel(start_fuel));
  for (const NavLogRow& r : log.rows) {
    const double end_nm = start_nm + r.distance;
    const auto texts = navlog_texts(r, NavLogWords{});  // the points as the log names them
    // The style gives these lines no stroke. They carry the data of each leg for a reader, while
    // the polyline after the loop draws the visible curve through the same points.
    out += "<line class=\"fuel-leg\" data-from=\"" + markup_name(texts[0]) + "\" data-to=\"" +
           markup_name(texts[1]) + "\" data-start-nm=\"" +
           markup_number(start_nm, 0) + "\" data-end-nm=\"" + markup_number(end_nm, 0) +
           "\" data-fuel-start=\"" + std::to_string(start_fuel) + "\" data-fuel-end=\"" +
           std::to_string(r.fuel_remaining) + "\" x1=\"" + num(x(start_nm)) + "\" y1=\"" +
           num(y_fuel(start_fuel)) + "\" x2=\"" + num(x(end_nm)) + "\" y2=\"" +
           num(y_fuel(r.fuel_remaining)) + "\"/>\n";
    fuel_pts += ' ' + num(x(end_nm)) + "," + num(y_fuel(r.fuel_remaining));
    // The end of this row becomes the start of the next, and only after both the line and the
    // polyline have used the old start. From 18000 lb, a row of 40 nm leaving 16500 makes the next
    // one begin at 40 nm with 16500.
    start_nm = end_nm;
    start_fuel = r.fuel_remaining;
  }
  out += "<polyline class=\"fuel-line\" points=\"" + fuel_pts + "\"/>\n</g>\n";

  // Legend.
  out += "<g class=\"legend\"><line class=\"level-line\" x1=\"" + num(kLeft + 8) +
         "\" y1=\"12\" "
         "x2=\"" +
         num(kLeft + 30) + "\" y2=\"12\"/><text x=\"" + num(kLeft + 34) +
         "\" y=\"16\">"
         "level</text><line class=\"fuel-line\" x1=\"" +
         num(kLeft + 90) + "\" y1=\"12\" x2=\"" + num(kLeft + 112) + "\" y2=\"12\"/><text x=\"" +
         num(kLeft + 116) +
         "\" y=\"16\">fuel "
         "remaining</text></g>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace zav
