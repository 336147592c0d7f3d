// Conversion between the simulator's grid and latitude/longitude: a Lambert conformal conic
// projection with the constants of the installed scenery area.
#pragma once
#include <cstdint>
#include <optional>

#include "simdata/airport_table.hpp"

namespace zav {

// A geographic angle: degrees, minutes and a sub-minute part in 1/15360 minute (1/256 second).
struct GeoAngle {
  std::int16_t degrees = 0;
  std::int16_t minutes = 0;
  std::int16_t sub_minute = 0;
};

// A biased 32-bit coordinate: (grid value + 16384) x 65536.
struct GridPoint {
  std::int32_t north = 0;
  std::int32_t east = 0;
};

inline constexpr std::int32_t grid_bias_fixed = 16384 * 65536;

// Hemisphere 'E' or 'W' applies to the longitude; a latitude south of the equator has negative
// parts.
GridPoint geographic_to_grid(const ProjectionParameters& p, char hemisphere, GeoAngle latitude,
                             GeoAngle longitude);
// The same, or nullopt when the position lies outside what the 32-bit grid fields hold (it is
// then refused, never held at the edge).
std::optional<GridPoint> geographic_to_grid_checked(const ProjectionParameters& p, char hemisphere,
                                                    GeoAngle latitude, GeoAngle longitude);
// Returns the longitude's hemisphere, 'E' or 'W'; the longitude itself is then positive.
char grid_to_geographic(const ProjectionParameters& p, GeoAngle& latitude, GeoAngle& longitude,
                        GridPoint point);

// The same position as signed decimal degrees (north and east positive), before the split into
// degrees, minutes and 1/256 seconds: what maps and exports need to the micro-degree.
struct GeoDegrees {
  double latitude = 0;
  double longitude = 0;
};
GeoDegrees grid_to_degrees(const ProjectionParameters& p, GridPoint point);
// The same for a shown position (grid + 16384) as tables and screens hold it. Its 16.16 words
// wrap in 32 bits for shown values of 32768 and more, as the projection's own fields do; the
// projection takes the bias off in the same wrapping arithmetic, so every stored position comes
// out right.
GeoDegrees shown_to_degrees(const ProjectionParameters& p, int north, int east);

// The simulator's longitudes grow towards the west: a larger east grid value (further east, as
// the courses have it) gives a smaller longitude, and its 'E' hemisphere names what the rest of
// the world calls west. The coordinate form, zavtool convert and the simulator's files keep the
// simulator's own values; what goes outside the program (exports, maps, the briefing) uses the
// geographic convention, east positive, which is the simulator's longitude negated.
GeoDegrees shown_to_geographic_degrees(const ProjectionParameters& p, int north, int east);
// The grid position of a geographic latitude and longitude (east positive); nullopt outside what
// the grid fields hold.
std::optional<GridPoint> geographic_degrees_to_grid(const ProjectionParameters& p, GeoDegrees at);

// Seconds as the coordinate form shows them and the sub-minute part behind them.
std::int16_t seconds_to_sub_minute(float seconds);
float sub_minute_to_seconds(std::int16_t sub_minute);

}  // namespace zav
