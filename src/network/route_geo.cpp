// Route points through the projection. Angles go through the projection's own degree, minute
// and 1/256-second parts, so a position here reads exactly as the coordinate form shows it.
#include "network/route_geo.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "simdata/projection.hpp"

namespace zav {
namespace {

double decimal(GeoAngle a) {
  return a.degrees + a.minutes / 60.0 + a.sub_minute / (60.0 * 15360.0);
}

// A non-negative angle in degrees as its parts, the sub-minute part rounded to the nearest.
GeoAngle parts(double x) {
  GeoAngle a;
  double deg = std::floor(x);
  double sub = std::round((x - deg) * 60.0 * 15360.0);
  if (sub >= 60.0 * 15360.0) {
    deg += 1;
    sub -= 60.0 * 15360.0;
  }
  a.degrees = std::int16_t(deg);
  a.minutes = std::int16_t(int(sub) / 15360);
  a.sub_minute = std::int16_t(int(sub) % 15360);
  return a;
}

GeoAngle negated(GeoAngle a) {
  return {std::int16_t(-a.degrees), std::int16_t(-a.minutes), std::int16_t(-a.sub_minute)};
}

std::string trimmed(const char* s, std::size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

GeoDegrees grid_to_degrees(const ProjectionParameters& p, int north_shown, int east_shown) {
  // The fixed-point fields wrap as the 32-bit words do; the projection takes the bias off again.
  const GridPoint g{std::int32_t(std::uint32_t(north_shown) << 16),
                    std::int32_t(std::uint32_t(east_shown) << 16)};
  GeoAngle lat, lon;
  const char h = grid_to_geographic(p, lat, lon, g);
  return {decimal(lat), h == 'W' ? -decimal(lon) : decimal(lon)};
}

std::optional<GridShown> degrees_to_grid(const ProjectionParameters& p, GeoDegrees at) {
  if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude) ||
      std::fabs(at.latitude) >= 90 || std::fabs(at.longitude) > 360)
    return std::nullopt;
  const GeoAngle lat = at.latitude < 0 ? negated(parts(-at.latitude)) : parts(at.latitude);
  const GeoAngle lon = parts(std::fabs(at.longitude));
  const auto g = geographic_to_grid_checked(p, at.longitude < 0 ? 'W' : 'E', lat, lon);
  if (!g) return std::nullopt;
  return GridShown{g->north / 65536.0, g->east / 65536.0};
}

std::vector<RouteGeoPoint> route_geo_points(const RouteLegTable& route,
                                            const ProjectionParameters& p) {
  std::vector<RouteGeoPoint> points;
  std::string airway;
  const int rows = std::clamp<int>(route.count, 0, kRouteLegRows);
  for (int i = 0; i < rows; ++i) {
    const RouteLeg& r = route.rows[i];
    if (r.group[0]) airway = trimmed(r.group, sizeof r.group);
    RouteGeoPoint g;
    g.row = i;
    g.name = trimmed(r.point, sizeof r.point);
    g.airway = airway;
    g.frequency = r.frequency;
    g.course = i + 1 < rows ? r.course : 0;
    g.length = i + 1 < rows ? r.length : 0;
    g.range = r.range;
    g.north = r.north;
    g.east = r.east;
    g.placed = r.north != 0 || r.east != 0;
    if (g.placed) g.position = grid_to_degrees(p, r.north, r.east);
    points.push_back(std::move(g));
  }
  return points;
}

}  // namespace zav
