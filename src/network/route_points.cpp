// Route points from the route list's table, placed by the projection of the scenery area.
#include "network/route_points.hpp"

#include <cstring>

#include "simdata/projection.hpp"

namespace zav {

namespace {

std::string field(const char* s, std::size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

std::vector<RoutePoint> route_points(const RouteLegTable& table, const ProjectionParameters& p) {
  std::vector<RoutePoint> points;
  const int rows = table.count < 0 ? 0 : table.count > kRouteLegRows ? kRouteLegRows : table.count;
  std::string airway;
  for (int i = 0; i < rows; ++i) {
    const RouteLeg& r = table.rows[i];
    // A row with an empty group continues the group above it.
    if (r.group[0]) airway = field(r.group, sizeof r.group);
    RoutePoint pt;
    pt.name = field(r.point, sizeof r.point);
    pt.airway = airway;
    const GeoDegrees g = shown_to_degrees(p, r.north, r.east);
    pt.latitude = g.latitude;
    pt.longitude = g.longitude;
    pt.frequency = r.frequency;
    pt.course = r.course;
    pt.length = r.length;
    pt.range = r.range;
    pt.north = r.north;
    pt.east = r.east;
    points.push_back(std::move(pt));
  }
  return points;
}

std::string route_string(const std::vector<RoutePoint>& points) {
  if (points.empty()) return {};
  std::string s = points.front().name;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::string& way = points[i].airway;
    // Stay on a named airway while the next leg follows it; direct legs name every point.
    if (!way.empty() && i + 1 < points.size() && points[i + 1].airway == way) continue;
    s += " " + (way.empty() ? std::string("DCT") : way) + " " + points[i].name;
  }
  return s;
}

}  // namespace zav
