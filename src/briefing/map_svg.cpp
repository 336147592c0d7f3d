// Drawing the map. Positions go from the biased grid to the page by one scale and one offset,
// published on the <svg> element (data-east-mid, data-north-mid, data-scale): x = width / 2 +
// (east - east-mid) x scale, y = height / 2 - (north - north-mid) x scale. The grid is the
// projection's plane, so the graticule is the projection's own lines of latitude and longitude.
#include "briefing/map_svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "briefing/markup.hpp"
#include "simdata/frequency.hpp"
#include "network/airport_line.hpp"
#include "network/route_map.hpp"
#include "network/route_points.hpp"
#include "network/units.hpp"
#include "simdata/projection.hpp"

namespace zav {
namespace {

// Draws the route map as one string of SVG, where the order of appending is the order of painting.
// The route's placed points fix a Frame through fit, and everything drawn afterwards turns grid
// positions into page units with that same Frame. The graticule goes both ways: it takes the
// frame's edges back to degrees to find its span, then projects each line of degrees to the page
// again. Aids, airports and the route follow, clipped to the page, with the arrow and the scale
// bar on top. With fewer than two placed points the drawing ends early with a notice.
constexpr double kW = kMapSvgWidth, kH = kMapSvgHeight;
// Page units fit keeps free on each side, so the padded route gets at most 680 by 500 of the 720
// by 540 page.
constexpr double kMargin = 20;

// The members come in inverse pairs: east_at undoes x, and north_at undoes y. North is subtracted
// because y grows downwards in SVG. The inverses divide by the scale, so it must not be zero; the
// default of 1 keeps them usable when no point is placed.
struct Frame {
  double east_mid = 0, north_mid = 0, scale = 1;  // scale: page units per grid unit
  double x(double east) const { return kW / 2 + (east - east_mid) * scale; }
  double y(double north) const { return kH / 2 - (north - north_mid) * scale; }
  double east_at(double x) const { return east_mid + (x - kW / 2) / scale; }
  double north_at(double y) const { return north_mid - (y - kH / 2) / scale; }
  bool inside(double px, double py) const { return px >= 0 && px <= kW && py >= 0 && py <= kH; }
};

// The map's look, inside the SVG so that the file alone looks as the page shows it.
constexpr const char* kMapStyle =
    "<style>\n"
    ".route-map text{font-family:sans-serif;font-size:11px;fill:#222}\n"
    ".route-map .map-frame{fill:#f7fafd;stroke:#555}\n"
    ".route-map .parallel,.route-map .meridian{fill:none;stroke:#8aa0b4;stroke-width:0.6;"
    "stroke-dasharray:3 3}\n"
    ".route-map .graticule-label{font-size:9px;fill:#4d6a85}\n"
    ".route-map .reception-circle{fill:#2f6db5;fill-opacity:0.05;stroke:#2f6db5;"
    "stroke-opacity:0.45;stroke-width:0.7}\n"
    ".route-map .aid{fill:#2f6db5}\n"
    ".route-map .aid-label{font-size:8px;fill:#2d4f73}\n"
    ".route-map .airport{fill:#fff;stroke:#111;stroke-width:1.2}\n"
    ".route-map .airport-label{font-size:10px;font-weight:bold}\n"
    ".route-map .leg{stroke:#b3261e;stroke-width:2.2}\n"
    ".route-map .route-point{fill:#b3261e;stroke:#fff;stroke-width:1}\n"
    ".route-map .point-label{font-size:10px;font-weight:bold;fill:#5c130f}\n"
    ".route-map .north-arrow path{fill:#222}\n"
    ".route-map .scale-bar path{fill:none;stroke:#222;stroke-width:1.5}\n"
    ".route-map .map-empty{font-size:14px}\n"
    "</style>\n";

std::string num(double v) {
  return markup_number(v, 2);
}

// Degrees as a biased grid position with its fractions, through the projection's degree,
// minute and 1/256-second parts; nullopt outside what the grid holds.
struct GridShown {
  double north = 0, east = 0;
};
std::optional<GridShown> grid_at(const ProjectionParameters& p, GeoDegrees at) {
  const auto g = geographic_degrees_to_grid(p, at);
  if (!g) return std::nullopt;
  return GridShown{g->north / 65536.0, g->east / 65536.0};
}

// Both coordinates at zero mean that the point has no position; a zero in just one of them is
// still a place.
bool placed(const RoutePoint& p) {
  return p.north != 0 || p.east != 0;
}
std::string geo(double v) {
  return markup_number(v, 7);
}

// A circle around a grid position, in grid units: what the frame must take in.
struct Reach {
  double north, east, radius;
};

// Every route point with the reach around it, and every circle given, fit with a margin.
Frame fit(const std::vector<RoutePoint>& points, const std::vector<Reach>& circles) {
  double n_lo = 1e18, n_hi = -1e18, e_lo = 1e18, e_hi = -1e18;
  for (const RoutePoint& p : points) {
    if (!placed(p)) continue;
    n_lo = std::min<double>(n_lo, p.north);
    n_hi = std::max<double>(n_hi, p.north);
    e_lo = std::min<double>(e_lo, p.east);
    e_hi = std::max<double>(e_hi, p.east);
  }
  Frame f;
  if (n_lo > n_hi) return f;
  const double pad = map_aid_reach_miles * kGridUnitsPerMile;
  n_lo -= pad;
  n_hi += pad;
  e_lo -= pad;
  e_hi += pad;
  for (const Reach& c : circles) {
    n_lo = std::min(n_lo, c.north - c.radius);
    n_hi = std::max(n_hi, c.north + c.radius);
    e_lo = std::min(e_lo, c.east - c.radius);
    e_hi = std::max(e_hi, c.east + c.radius);
  }
  f.north_mid = (n_lo + n_hi) / 2;
  f.east_mid = (e_lo + e_hi) / 2;
  const double width = e_hi - e_lo, height = n_hi - n_lo;
  f.scale = std::min((kW - 2 * kMargin) / width, (kH - 2 * kMargin) / height);
  return f;
}

// Degrees in the graticule's labels: up to two decimals, the hemisphere after them.
std::string degrees_label(double v, char positive, char negative) {
  std::string s = markup_number(std::fabs(v), 2);
  // Only digits after a decimal point may be stripped: "2.50" becomes "2.5" and "10.00" becomes
  // "10", whose own zero stays because the loop stops at the point.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s + "\xC2\xB0" + (v < 0 ? negative : positive);
}

void graticule(std::string& out, const Frame& f, const ProjectionParameters& p) {
  // The span of latitude and longitude over the frame's edges.
  double lat_lo = 90, lat_hi = -90, lon_lo = 360, lon_hi = -360;
  for (int i = 0; i <= 24; ++i) {
    const double t = i / 24.0;
    const double xs[] = {t * kW, t * kW, 0, kW}, ys[] = {0, kH, t * kH, t * kH};
    for (int k = 0; k < 4; ++k) {
      const GeoDegrees g =
          shown_to_geographic_degrees(p, int(std::lround(f.north_at(ys[k]))), int(std::lround(f.east_at(xs[k]))));
      lat_lo = std::min(lat_lo, g.latitude);
      lat_hi = std::max(lat_hi, g.latitude);
      lon_lo = std::min(lon_lo, g.longitude);
      lon_hi = std::max(lon_hi, g.longitude);
    }
  }
  if (!(lat_lo <= lat_hi && lon_lo <= lon_hi)) return;
  // The earth's own limits bound every loop below, whatever the projection gave at the edges.
  lat_lo = std::max(lat_lo, -90.0);
  lat_hi = std::min(lat_hi, 90.0);
  lon_lo = std::max(lon_lo, -360.0);
  lon_hi = std::min(lon_hi, 360.0);
  if (!(lat_lo <= lat_hi && lon_lo <= lon_hi)) return;
  double step = 30;
  for (double s : {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0})
    if (std::max(lat_hi - lat_lo, lon_hi - lon_lo) / s <= 8) {
      step = s;
      break;
    }
  out += "<g class=\"graticule\" data-step=\"" + markup_number(step, 2) + "\">\n";
  constexpr int kSamples = 48;
  // One line of latitude (parallel) or longitude (meridian) through the projection.
  auto line = [&](bool parallel, double value) {
    std::string pts, label;
    double label_x = 0, label_y = 0;
    bool have_label = false;
    for (int i = 0; i <= kSamples; ++i) {
      const double t = double(i) / kSamples;
      const GeoDegrees at = parallel ? GeoDegrees{value, lon_lo + (lon_hi - lon_lo) * t}
                                     : GeoDegrees{lat_lo + (lat_hi - lat_lo) * t, value};
      const auto g = grid_at(p, at);
      if (!g) continue;
      const double x = f.x(g->east), y = f.y(g->north);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!pts.empty()) pts += ' ';
      pts += num(x) + "," + num(y);
      // Parallels are labelled at their left end in the frame, meridians at their foot.
      if (f.inside(x, y) && (!have_label || (parallel ? x < label_x : y > label_y))) {
        label_x = x;
        label_y = y;
        have_label = true;
      }
    }
    if (pts.empty()) return;
    const char* cls = parallel ? "parallel" : "meridian";
    out += std::string("<polyline class=\"") + cls + "\" " + (parallel ? "data-lat" : "data-lon") +
           "=\"" + markup_number(value, 4) + "\" points=\"" + pts + "\"/>\n";
    if (have_label)
      out += std::string("<text class=\"graticule-label\" x=\"") +
             num(parallel ? std::max(label_x, 2.0) + 2 : std::min(label_x + 2, kW - 32)) +
             "\" y=\"" + num(parallel ? label_y - 2 : std::min(label_y, kH) - 4) + "\">" +
             (parallel ? degrees_label(value, 'N', 'S') : degrees_label(value, 'E', 'W')) +
             "</text>\n";
  };
  for (long i = long(std::ceil(lat_lo / step)); i * step <= lat_hi; ++i) line(true, i * step);
  for (long i = long(std::ceil(lon_lo / step)); i * step <= lon_hi; ++i) line(false, i * step);
  out += "</g>\n";
}

std::string position_attributes(const ProjectionParameters& p, int north, int east) {
  const GeoDegrees g = shown_to_geographic_degrees(p, north, east);
  return " data-north=\"" + std::to_string(north) + "\" data-east=\"" + std::to_string(east) +
         "\" data-lat=\"" + geo(g.latitude) + "\" data-lon=\"" + geo(g.longitude) + "\"";
}

// Where labels go: beside their symbol, clear of every symbol and label already placed and
// inside the map. Text boxes are estimated on the safe side (wide capitals, ascent and descent).
struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
class Labels {
 public:
  void symbol(double x, double y, double r) { taken_.push_back({x - r, y - r, x + r, y + r}); }
  // The baseline start of a label of `chars` characters at `size` px beside a symbol of radius
  // `r` at (x, y); nullopt when no place is free.
  std::optional<std::pair<double, double>> place(double x, double y, double r, std::size_t chars,
                                                 double size) {
    const double w = double(chars) * size * 0.78 + 2, h = size * 1.3;
    const double gap = r + 2;
    // Right above, right below, left above, left below, right, left, above, below; then further.
    const double dx[] = {gap, gap, -gap - w, -gap - w, gap, -gap - w, -w / 2, -w / 2};
    const double dy[] = {-gap - h, gap, -gap - h, gap, -h / 2, -h / 2, -gap - h, gap};
    for (int ring = 0; ring < 3; ++ring)
      for (int k = 0; k < 8; ++k) {
        const double push = ring * (h + 2);
        const double bx = x + dx[k] + (dx[k] > 0 ? push : dx[k] < -w / 2 ? -push : 0);
        const double by = y + dy[k] + (dy[k] > 0 ? push : dy[k] < -h / 2 ? -push : 0);
        const Box b{bx, by, bx + w, by + h};
        if (b.x0 < 1 || b.y0 < 1 || b.x1 > kW - 1 || b.y1 > kH - 1) continue;
        bool clear = true;
        for (const Box& t : taken_) clear = clear && !b.overlaps(t);
        if (!clear) continue;
        taken_.push_back(b);
        return std::make_pair(bx + 1, by + size * 1.0);  // the baseline within the box
      }
    return std::nullopt;
  }

 private:
  std::vector<Box> taken_;
};

}  // namespace

std::string route_map_svg(const RouteLegTable& route, const NodeTable& nodes,
                          const AirportTable& airports, const ProjectionParameters& projection) {
  return route_map_svg(route_points(route, projection), nodes, airports, projection);
}

std::string route_map_svg(const std::vector<RoutePoint>& points, const NodeTable& nodes,
                          const AirportTable& airports, const ProjectionParameters& projection) {
  std::vector<const RoutePoint*> shown;
  std::vector<int> rows;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (placed(points[i])) {
      shown.push_back(&points[i]);
      rows.push_back(int(i));
    }
  // The aids near the legs, found from the points' positions; their circles are taken in.
  auto legs = std::make_unique<RouteLegTable>();
  std::memset(legs.get(), 0, sizeof *legs);
  for (const RoutePoint& p : points) {
    if (legs->count == kRouteLegRows) break;
    RouteLeg& r = legs->rows[legs->count++];
    r.north = std::uint16_t(p.north);
    r.east = std::uint16_t(p.east);
  }
  const std::vector<int> aids = route_map_aids(*legs, nodes);
  std::vector<Reach> circles;
  for (int j : aids) {
    const NodeRecord& n = nodes.nodes[std::size_t(j)];
    circles.push_back({double(n.north + kPositionBias), double(n.east + kPositionBias), double(n.range)});
  }
  const Frame f = fit(points, circles);

  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"route-map\" class=\"route-map\" width=\"" +
         num(kW) + "\" height=\"" + num(kH) + "\" viewBox=\"0 0 " + num(kW) + " " + num(kH) +
         "\" data-east-mid=\"" + markup_number(f.east_mid, 4) + "\" data-north-mid=\"" +
         markup_number(f.north_mid, 4) + "\" data-scale=\"" + markup_number(f.scale, 8) +
         "\" role=\"img\">\n";
  std::string title = "Route map";
  if (!shown.empty())
    title += " " + markup_name(shown.front()->name) + " - " + markup_name(shown.back()->name);
  out += "<title>" + title + "</title>\n";
  out += kMapStyle;
  out += "<defs><clipPath id=\"map-clip\"><rect x=\"0\" y=\"0\" width=\"" + num(kW) +
         "\" height=\"" + num(kH) + "\"/></clipPath></defs>\n";
  out += "<rect class=\"map-frame\" x=\"0.5\" y=\"0.5\" width=\"" + num(kW - 1) + "\" height=\"" +
         num(kH - 1) + "\"/>\n";
  if (shown.size() < 2) {
    out += "<text class=\"map-empty\" x=\"" + num(kW / 2) + "\" y=\"" + num(kH / 2) +
           "\" text-anchor=\"middle\">No route with two placed points to draw</text>\n</svg>\n";
    return out;
  }
  out += "<g clip-path=\"url(#map-clip)\">\n";
  graticule(out, f, projection);

  // The aids near the route, their reception circles under everything else.
  const auto on_route = [&](int north, int east) {
    for (const RoutePoint* p : shown)
      if (p->north == north && p->east == east) return true;
    return false;
  };
  // Every symbol first, so that no label covers one; then the labels, the route's first.
  Labels labels;
  for (const RoutePoint* p : shown) labels.symbol(f.x(p->east), f.y(p->north), 5);
  for (int j : aids) {
    const NodeRecord& n = nodes.nodes[std::size_t(j)];
    labels.symbol(f.x(n.east + kPositionBias), f.y(n.north + kPositionBias), 2.5);
  }
  struct ShownAirport {
    int index;
    double x, y;
    bool on_route;
  };
  std::vector<ShownAirport> airports_shown;
  for (int i = 0; airport_text_line(airports, i); ++i) {
    const auto at = airport_line_position(airports, i);
    if (!at) continue;
    const double x = f.x(at->east), y = f.y(at->north);
    // The whole square inside the map.
    if (!(x >= 5 && y >= 5 && x <= kW - 5 && y <= kH - 5)) continue;
    airports_shown.push_back({i, x, y, on_route(at->north, at->east)});
    labels.symbol(x, y, 4.5);
  }
  std::vector<std::string> point_labels;
  for (const RoutePoint* p : shown) {
    const std::string name = markup_name(p->name);
    const auto at = labels.place(f.x(p->east), f.y(p->north), 5, p->name.size(), 10);
    if (at)
      point_labels.push_back("<text class=\"point-label\" x=\"" + num(at->first) + "\" y=\"" +
                             num(at->second) + "\">" + name + "</text>\n");
  }
  std::vector<std::string> airport_labels(airports_shown.size());
  for (std::size_t k = 0; k < airports_shown.size(); ++k) {
    const ShownAirport& a = airports_shown[k];
    if (a.on_route) continue;
    if (const auto l = labels.place(a.x, a.y, 4.5, 3, 10))
      airport_labels[k] = "<text class=\"airport-label\" x=\"" + num(l->first) + "\" y=\"" +
                          num(l->second) + "\">" +
                          markup_name(airport_line_prefix(airports, a.index, 3)) + "</text>\n";
  }

  out += "<g class=\"reception\">\n";
  for (int j : aids) {
    const NodeRecord& n = nodes.nodes[std::size_t(j)];
    out += "<circle class=\"reception-circle\" cx=\"" + num(f.x(n.east + kPositionBias)) +
           "\" cy=\"" + num(f.y(n.north + kPositionBias)) + "\" r=\"" + num(n.range * f.scale) +
           "\" data-name=\"" + markup_name(std::string_view(n.name, sizeof n.name)) +
           "\" data-range-nm=\"" + std::to_string(grid_to_miles(n.range)) + "\"/>\n";
  }
  out += "</g>\n<g class=\"aids\">\n";
  for (int j : aids) {
    const NodeRecord& n = nodes.nodes[std::size_t(j)];
    const int north = n.north + kPositionBias, east = n.east + kPositionBias;
    const std::string name = markup_name(std::string_view(n.name, sizeof n.name));
    out += "<circle class=\"aid\" cx=\"" + num(f.x(east)) + "\" cy=\"" + num(f.y(north)) +
           "\" r=\"2.5\" data-name=\"" + name + "\" data-frequency=\"" +
           frequency_mhz_text(route_frequency(n.radio)) + "\"" +
           position_attributes(projection, north, east) + "/>\n";
    if (on_route(north, east)) continue;  // a route point has its own label
    const std::string_view raw(n.name, strnlen(n.name, sizeof n.name));
    std::size_t chars = raw.size();
    while (chars > 0 && raw[chars - 1] == ' ') --chars;
    if (const auto at = labels.place(f.x(east), f.y(north), 2.5, chars, 8))
      out += "<text class=\"aid-label\" x=\"" + num(at->first) + "\" y=\"" + num(at->second) +
             "\">" + name + "</text>\n";
  }
  out += "</g>\n";

  // Airports of the database whose square lies in the frame.
  out += "<g class=\"airports\">\n";
  for (std::size_t k = 0; k < airports_shown.size(); ++k) {
    const ShownAirport& a = airports_shown[k];
    const auto at = airport_line_position(airports, a.index);
    const std::string code = markup_name(airport_line_prefix(airports, a.index, 3));
    out += "<rect class=\"airport\" x=\"" + num(a.x - 4) + "\" y=\"" + num(a.y - 4) +
           "\" width=\"8\" height=\"8\" data-index=\"" + std::to_string(a.index) + "\" data-code=\"" +
           code + "\"" + position_attributes(projection, at->north, at->east) + "/>\n";
    out += airport_labels[k];
  }
  out += "</g>\n";

  // The route: its legs, then its points and their names.
  out += "<g class=\"route\">\n";
  for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
    const RoutePoint& a = *shown[k];
    const RoutePoint& b = *shown[k + 1];
    out += "<line class=\"leg\" x1=\"" + num(f.x(a.east)) + "\" y1=\"" + num(f.y(a.north)) +
           "\" x2=\"" + num(f.x(b.east)) + "\" y2=\"" + num(f.y(b.north)) + "\" data-from=\"" +
           markup_name(a.name) + "\" data-to=\"" + markup_name(b.name) + "\" data-airway=\"" +
           markup_name(b.airway) + "\" data-length-nm=\"" + std::to_string(a.length) +
           "\" data-course=\"" + std::to_string(a.course) + "\"/>\n";
  }
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const RoutePoint& p = *shown[k];
    const char* role = k == 0                  ? "departure"
                       : k + 1 == shown.size() ? "destination"
                       : p.frequency           ? "aid"
                                               : "waypoint";
    out += "<circle class=\"route-point\" cx=\"" + num(f.x(p.east)) + "\" cy=\"" +
           num(f.y(p.north)) + "\" r=\"" + (k == 0 || k + 1 == shown.size() ? "5" : "4") +
           "\" data-role=\"" + role + "\" data-row=\"" + std::to_string(rows[k]) +
           "\" data-name=\"" + markup_name(p.name) + "\" data-airway=\"" + markup_name(p.airway) +
           "\"" + (p.frequency ? " data-frequency=\"" + frequency_mhz_text(p.frequency) + "\"" : "") +
           position_attributes(projection, p.north, p.east) + "/>\n";
  }
  for (const std::string& l : point_labels) out += l;
  out += "</g>\n</g>\n";

  // North up, and the scale.
  out += "<g id=\"north-arrow\" class=\"north-arrow\"><path d=\"M " + num(kW - 30) +
         " 14 l -8 22 "
         "l 8 -6 l 8 6 z\"/><text x=\"" +
         num(kW - 30) +
         "\" y=\"50\" text-anchor=\"middle\">N"
         "</text></g>\n";
  const double miles_per_unit = 1.0 / (f.scale * kGridUnitsPerMile);
  const int miles = route_map_scale_length(miles_per_unit, int(kW / 4));
  const double len = miles / miles_per_unit;
  out += "<g id=\"scale-bar\" class=\"scale-bar\" data-miles=\"" + std::to_string(miles) +
         "\" data-length=\"" + num(len) + "\"><path d=\"M 16 " + num(kH - 22) + " v 6 h " +
         num(len) + " v -6\"/><text x=\"" + num(16 + len + 6) + "\" y=\"" + num(kH - 16) + "\">" +
         std::to_string(miles) + " nm</text></g>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace zav
