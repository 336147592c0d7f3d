// Route points from the route list's table, taken from airport to airport and placed by the
// projection of the scenery area.
#include "network/route_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "network/airport_line.hpp"
#include "network/units.hpp"
#include "simdata/projection.hpp"

namespace zav {

namespace {

std::string field(const char* s, std::size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::span<const RouteLeg> table_rows(const RouteLegTable& table) {
  const int rows = std::clamp<int>(table.count, 0, kRouteLegRows);
  return {table.rows, std::size_t(rows)};
}

long double grid_distance(const RouteLeg& a, int north, int east) {
  const long double dn = (long double)a.north - north, de = (long double)a.east - east;
  return std::sqrt(dn * dn + de * de);
}

// Whole miles between a row and a position, rounded as the route list rounds its legs.
int miles_between(const RouteLeg& a, int north, int east) {
  return trunc_to_int(grid_distance(a, north, east) * (long double)kMilesPerGridUnit + 0.5L);
}

// The true course from `a` to a position: the grid bearing with the pole correction at `a`, as
// the route search gives its legs; 0 for two points at one place.
int course_between(const RouteLeg& a, int north, int east) {
  const long double d = grid_distance(a, north, east);
  if (d <= 0) return 0;
  long double c = acos_degrees(((long double)north - a.north) / d);
  if (east < a.east) c = 360 - c;
  int t = trunc_to_int(c + pole_correction(int(a.north) - kPositionBias, int(a.east) - kPositionBias));
  t %= 360;
  return t < 0 ? t + 360 : t;
}

RouteLeg airport_row(const AirportLinePosition& a) {
  RouteLeg r{};
  std::memcpy(r.point, a.name, sizeof r.point);
  r.point[5] = 0;
  for (int k = 4; k >= 0 && r.point[k] == ' '; --k) r.point[k] = 0;
  r.north = std::uint16_t(a.north);
  r.east = std::uint16_t(a.east);
  return r;
}

// Whether the row is the airport itself: its name and, within a mile, its place.
bool is_airport(const RouteLeg& r, const AirportLinePosition& a) {
  return field(r.point, sizeof r.point) == field(a.name, 5) && miles_between(r, a.north, a.east) == 0;
}

}  // namespace

FlownRoute flown_route(const RouteLegTable& table, const AirportTable& airports, int departure,
                       int destination) {
  FlownRoute f;
  const std::span<const RouteLeg> rows = table_rows(table);
  f.rows.assign(rows.begin(), rows.end());
  f.added.assign(f.rows.size(), false);
  if (f.rows.empty()) return f;
  const auto dep = airport_line_position(airports, departure);
  const auto dst = airport_line_position(airports, destination);
  if (dep && !is_airport(f.rows.front(), *dep)) {
    RouteLeg a = airport_row(*dep);
    const RouteLeg& first = f.rows.front();
    a.course = std::int16_t(course_between(a, first.north, first.east));
    a.length = std::int16_t(miles_between(a, first.north, first.east));
    f.departure_gap = a.length;
    f.rows.insert(f.rows.begin(), a);
    f.added.insert(f.added.begin(), true);
  }
  if (dst && !is_airport(f.rows.back(), *dst)) {
    RouteLeg& last = f.rows.back();
    last.course = std::int16_t(course_between(last, dst->north, dst->east));
    last.length = std::int16_t(miles_between(last, dst->north, dst->east));
    f.destination_gap = last.length;
    f.added.back() = true;
    f.rows.push_back(airport_row(*dst));
    f.added.push_back(false);
  }
  for (std::size_t i = 0; i + 1 < f.rows.size(); ++i) f.total += std::max<int>(0, f.rows[i].length);
  return f;
}

std::string leg_airway(std::span<const RouteLeg> rows, const std::vector<bool>& added, int i) {
  if (i < 0 || std::size_t(i) >= rows.size()) return {};
  if (std::size_t(i) < added.size() && added[std::size_t(i)]) return {};
  for (int k = i; k >= 0; --k) {
    // An added leg above ends the group: the route's own groups start after it.
    if (std::size_t(k) < added.size() && added[std::size_t(k)]) break;
    if (rows[std::size_t(k)].group[0]) return field(rows[std::size_t(k)].group, sizeof rows[0].group);
  }
  return {};
}

std::vector<RoutePoint> route_points(std::span<const RouteLeg> rows, const std::vector<bool>& added,
                                     const ProjectionParameters& p) {
  std::vector<RoutePoint> points;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteLeg& r = rows[i];
    RoutePoint pt;
    pt.name = field(r.point, sizeof r.point);
    if (i > 0) {
      pt.airway = leg_airway(rows, added, int(i) - 1);
      pt.added = i - 1 < added.size() && added[i - 1];
    } else {
      pt.added = !added.empty() && added[0];
    }
    const GeoDegrees g = shown_to_geographic_degrees(p, r.north, r.east);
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

std::vector<RoutePoint> route_points(const FlownRoute& route, const ProjectionParameters& p) {
  return route_points(route.legs(), route.added, p);
}

std::vector<RoutePoint> route_points(const RouteLegTable& table, const ProjectionParameters& p) {
  return route_points(table_rows(table), {}, p);
}

std::string route_speed_level(int true_airspeed, int level) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "N%04dF%03d", std::clamp(true_airspeed, 0, 9999),
                std::clamp(level, 0, 999));
  return buf;
}

std::string route_string(const std::vector<RoutePoint>& points, const std::string& speed_level) {
  if (points.empty()) return {};
  auto group = [](const std::string& way) {
    return way.empty() || way == "DIRECT" ? std::string("DCT") : way;
  };
  std::string s = points.front().name;
  if (!speed_level.empty()) s += " " + speed_level;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::string way = group(points[i].airway);
    // A run of legs on one named group is written once, with the point where it is left.
    if (way != "DCT" && i + 1 < points.size() && group(points[i + 1].airway) == way) continue;
    s += " " + way + " " + points[i].name;
  }
  return s;
}

}  // namespace zav
