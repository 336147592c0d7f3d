// The projection arithmetic in extended precision; the constants are double values, as the
// simulator loads them, so the truncated results match its own.
#include "simdata/projection.hpp"

#include <bit>
#include <climits>
#include <cmath>

#include "simdata/truncate.hpp"

namespace zav {
namespace {

using ld = long double;

ld angle_degrees(GeoAngle a) {
  return ld(a.degrees) + ld(a.minutes) * 0.016666666666666666 +
         ld(a.sub_minute) * 1.0850694444444444e-06;
}

GeoAngle split_angle(ld x) {
  x += 1.388888888888889e-06;
  GeoAngle a;
  const ld deg = std::trunc(x);
  a.degrees = trunc_i16(deg);
  const ld m = (x - deg) * 60;
  const ld min = std::trunc(m);
  a.minutes = trunc_i16(min);
  a.sub_minute = trunc_i16((m - min) * 15360);
  return a;
}

}  // namespace

namespace {

// The grid position of a latitude and longitude in 1/65536 grid units, before it is put into
// the 32-bit fields (it may lie outside them, or be NaN for a degenerate input).
struct RawGrid {
  ld north, east;
};

RawGrid raw_grid(const ProjectionParameters& p, char hemisphere, GeoAngle latitude,
                 GeoAngle longitude) {
  const ld lat = angle_degrees(latitude);
  ld lon = angle_degrees(longitude);
  if (hemisphere == 'W' || hemisphere == 'w') lon = -lon;
  const ld theta = (ld(p.reference_longitude) - lon) * ld(p.cone_constant_per_degree);
  const ld phi = lat * 0.0174532925;
  const ld psi = std::atan((std::sin(phi) / std::cos(phi)) * ld(p.latitude_factor));
  const ld a = (1.570796327 - psi) * 0.5L;
  const ld rho = ld(p.rho_scale) * std::exp(ld(p.cone_constant) * std::log(std::fabs(std::sin(a) / std::cos(a))));
  RawGrid g;
  g.east = ((rho * std::sin(theta)) * 0.00390625L + ld(p.east_offset_out) + 16384) * 65536 + 0.5L;
  g.north = ((ld(p.rho_origin) - rho * std::cos(theta)) * 0.00390625L + ld(p.north_offset_out) +
             16384) * 65536 + 0.5L;
  return g;
}

bool fits_i32(ld v) {
  return !std::isnan(v) && std::trunc(v) >= ld(INT32_MIN) && std::trunc(v) <= ld(INT32_MAX);
}

}  // namespace

GridPoint geographic_to_grid(const ProjectionParameters& p, char hemisphere, GeoAngle latitude,
                             GeoAngle longitude) {
  const RawGrid r = raw_grid(p, hemisphere, latitude, longitude);
  GridPoint g;
  g.east = trunc_i32(r.east);
  g.north = trunc_i32(r.north);
  return g;
}

std::optional<GridPoint> geographic_to_grid_checked(const ProjectionParameters& p, char hemisphere,
                                                    GeoAngle latitude, GeoAngle longitude) {
  const RawGrid r = raw_grid(p, hemisphere, latitude, longitude);
  if (!fits_i32(r.north) || !fits_i32(r.east)) return std::nullopt;
  return GridPoint{trunc_i32(r.north), trunc_i32(r.east)};
}

namespace {

// Latitude and signed longitude (east positive) of a biased grid point, in extended precision.
struct RawGeo {
  ld latitude, longitude;
};

RawGeo raw_geo(const ProjectionParameters& p, GridPoint point) {
  const std::int32_t dn = std::int32_t(std::uint32_t(point.north) - std::uint32_t(grid_bias_fixed));
  const std::int32_t de = std::int32_t(std::uint32_t(point.east) - std::uint32_t(grid_bias_fixed));
  const ld u = (ld(dn) * (1.0L / 65536) + ld(p.north_offset_in)) * -256 + ld(p.rho_origin);
  ld v = (ld(de) * (1.0L / 65536) + ld(p.east_offset_in)) * 256;
  // A zero v would make the division and logarithm below undefined; the simulator nudges it
  // to the tiny value its upper word 0x3800 gives.
  auto bits = std::bit_cast<std::uint64_t>(double(v));
  if ((bits >> 48) == 0) {
    bits |= std::uint64_t(0x3800) << 48;
    v = ld(std::bit_cast<double>(bits));
  }
  const ld theta = std::atan(v / u);
  const ld lon = theta / ld(p.cone_constant) * -57.29577711644763 + ld(p.reference_longitude);
  const ld psi = std::atan(std::exp(std::log(v / (ld(p.rho_scale) * std::sin(theta))) /
                                    ld(p.cone_constant))) * -2.0L + 1.570796327;
  const ld lat = std::atan(std::sin(psi) / (std::cos(psi) * ld(p.latitude_factor))) * 57.295779578552306;
  return {lat, lon};
}

}  // namespace

char grid_to_geographic(const ProjectionParameters& p, GeoAngle& latitude, GeoAngle& longitude,
                        GridPoint point) {
  const RawGeo g = raw_geo(p, point);
  ld lon = g.longitude;
  char hemisphere = 'E';
  if (lon < 0) {
    hemisphere = 'W';
    lon = -lon;
  }
  latitude = split_angle(g.latitude);
  longitude = split_angle(lon);
  return hemisphere;
}

GeoDegrees grid_to_degrees(const ProjectionParameters& p, GridPoint point) {
  const RawGeo g = raw_geo(p, point);
  return {double(g.latitude), double(g.longitude)};
}

GeoDegrees shown_to_degrees(const ProjectionParameters& p, int north, int east) {
  return grid_to_degrees(p, GridPoint{std::int32_t(std::uint32_t(north) << 16),
                                      std::int32_t(std::uint32_t(east) << 16)});
}

GeoDegrees shown_to_geographic_degrees(const ProjectionParameters& p, int north, int east) {
  GeoDegrees g = shown_to_degrees(p, north, east);
  g.longitude = -g.longitude;
  return g;
}

std::optional<GridPoint> geographic_degrees_to_grid(const ProjectionParameters& p, GeoDegrees at) {
  if (!(std::fabs(at.latitude) < 90 && std::fabs(at.longitude) <= 360)) return std::nullopt;
  // Whole 1/256 seconds, carried into the minutes and degrees.
  auto parts = [](ld x) {
    ld deg = std::floor(x);
    ld sub = std::round((x - deg) * 60 * 15360);
    if (sub >= 60 * 15360) {
      deg += 1;
      sub -= 60 * 15360;
    }
    const int s = int(sub);
    return GeoAngle{std::int16_t(deg), std::int16_t(s / 15360), std::int16_t(s % 15360)};
  };
  GeoAngle lat = parts(std::fabs(ld(at.latitude)));
  if (at.latitude < 0)
    lat = {std::int16_t(-lat.degrees), std::int16_t(-lat.minutes), std::int16_t(-lat.sub_minute)};
  // The simulator's longitude is the geographic one negated.
  return geographic_to_grid_checked(p, at.longitude > 0 ? 'W' : 'E', lat,
                                    parts(std::fabs(ld(at.longitude))));
}

std::int16_t seconds_to_sub_minute(float seconds) { return trunc_i16(ld(seconds) * 256); }
float sub_minute_to_seconds(std::int16_t sub_minute) { return float(sub_minute) / 256.0f; }

}  // namespace zav
