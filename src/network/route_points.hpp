// A route as it is flown and handed outside the program: from the departure airport to the
// destination airport (direct legs added where the route list's table starts or ends elsewhere),
// each leg with the route list's group, each point with latitude and longitude for exports,
// maps and briefings.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "network/route_leg_table.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// The route list's table taken from airport to airport. `added[i]` marks the leg from row i as a
// direct leg that the table leaves out: from the departure airport's position to the table's first
// point, or from its last point to the destination airport. Such a leg is added when the point
// is another point than the airport (another name, or a mile or more away).
struct FlownRoute {
  std::vector<RouteLeg> rows;
  std::vector<bool> added;        // per row: the leg starting there was added
  int departure_gap = -1;         // nm of the added leg from the departure; -1 when none
  int destination_gap = -1;       // nm of the added leg to the destination; -1 when none
  int total = 0;                  // nm, all legs
  std::span<const RouteLeg> legs() const { return rows; }
};
FlownRoute flown_route(const RouteLegTable& table, const AirportTable& airports, int departure,
                       int destination);

// The group of the leg that starts at row `i`, as the route list shows it: the group named on
// that row or the nearest one above it; empty for a leg added to reach an airport.
std::string leg_airway(std::span<const RouteLeg> rows, const std::vector<bool>& added, int i);

struct RoutePoint {
  std::string name;         // as the files hold it (code page 437), trailing blanks dropped
  std::string airway;       // the group of the leg to this point; empty on the first point
  bool added = false;       // the leg to this point, or from it on the first, was added
  double latitude = 0;      // degrees, north positive
  double longitude = 0;     // degrees, east positive (the geographic convention)
  int frequency = 0;        // as shown, 10 kHz units (11430 = 114.30 MHz); 0 when none
  int course = 0;           // degrees of the leg that starts here
  int length = 0;           // whole nautical miles of that leg; 0 on the last point
  int range = 0;            // reception range of the point's aid in nautical miles; 0 when none
  int north = 0, east = 0;  // shown grid position (grid + 16384)
};

// One point per row, in order, placed with the projection `p`.
std::vector<RoutePoint> route_points(std::span<const RouteLeg> rows, const std::vector<bool>& added,
                                     const ProjectionParameters& p);
std::vector<RoutePoint> route_points(const FlownRoute& route, const ProjectionParameters& p);
std::vector<RoutePoint> route_points(const RouteLegTable& table, const ProjectionParameters& p);

// A speed and level group of a route string: "N0442F330" for 442 kt at FL330.
std::string route_speed_level(int true_airspeed, int level);

// The route string in the style of a filed flight plan: the first point (the departure), the
// speed/level group when one is given, then for each run of legs on one group the group ("DCT"
// for a direct or added leg and for a group named "DIRECT") and the point where the run ends;
// the last point is the destination: "XCV N0442F330 DCT POSUV UL211 QMR". Empty for no points.
std::string route_string(const std::vector<RoutePoint>& points, const std::string& speed_level = {});

}  // namespace zav
