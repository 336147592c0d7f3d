// A route as a list of points with latitude and longitude: what exports, maps and briefings
// draw from the route list's table, each point with the airway it is reached by.
#pragma once
#include <string>
#include <vector>

#include "network/route_leg_table.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

struct RoutePoint {
  std::string name;         // as the files hold it (code page 437), trailing blanks dropped
  std::string airway;       // the group in effect at the point: the leg to it is flown on it
  double latitude = 0;      // degrees, north positive
  double longitude = 0;     // degrees, east positive
  int frequency = 0;        // as shown, 10 kHz units (11430 = 114.30 MHz); 0 when none
  int course = 0;           // degrees of the leg that starts here
  int length = 0;           // whole nautical miles of that leg; 0 on the last point
  int range = 0;            // reception range of the point's aid in nautical miles; 0 when none
  int north = 0, east = 0;  // shown grid position (grid + 16384)
};

// One point per row of `table`, in order, placed with the projection `p`.
std::vector<RoutePoint> route_points(const RouteLegTable& table, const ProjectionParameters& p);

// The one-line route: the first point, then for every later point the airway of the leg to it
// ("DCT" when none) and the point, a run of legs on one airway written once with the point where
// it is left: "XCV UL211 POSUV UL212 QMR". Empty for no points.
std::string route_string(const std::vector<RoutePoint>& points);

}  // namespace zav
