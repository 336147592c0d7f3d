// A route's points with latitude and longitude: the rows of the route table as a list that maps
// and exports take, each position converted with the projection of the installed scenery area.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/route_leg_table.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// Decimal degrees as the coordinate form shows them (degrees, minutes and 1/256 second);
// south and west negative.
struct GeoDegrees {
  double latitude = 0;
  double longitude = 0;
};

// A biased grid position (grid + 16384) as latitude and longitude.
GeoDegrees grid_to_degrees(const ProjectionParameters& p, int north_shown, int east_shown);

// Latitude and longitude as a biased grid position, fractions kept; nullopt when the position
// lies outside what the grid holds.
struct GridShown {
  double north = 0;
  double east = 0;
};
std::optional<GridShown> degrees_to_grid(const ProjectionParameters& p, GeoDegrees at);

struct RouteGeoPoint {
  int row = 0;                  // in the route table
  std::string name;             // CP437, without trailing blanks
  std::string airway;           // the group the point belongs to (a row continues the one above)
  std::uint16_t frequency = 0;  // as shown, 0 when none
  int course = 0;               // of the leg starting here; 0 on the last point
  int length = 0;               // nm of that leg; 0 on the last point
  int range = 0;                // nm, 0 when none
  int north = 0, east = 0;      // grid + 16384
  bool placed = false;          // false for a point the node table lacks (position 0)
  GeoDegrees position;          // meaningful only when placed
};

// Every row of the route, in route order.
std::vector<RouteGeoPoint> route_geo_points(const RouteLegTable& route,
                                            const ProjectionParameters& p);

}  // namespace zav
