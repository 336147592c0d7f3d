// The flight of the commands that plan one along a route (navlog, briefing, profile): the
// airports and route of a simulator directory, the plan at a level and its navigation log, with
// their options spelled once.
#pragma once
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "careers/flight_plan.hpp"
#include "navlog/navigation_log.hpp"
#include "network/route_points.hpp"
#include "simdata/airport_table.hpp"
#include "tool/options.hpp"
#include "tool/route_load.hpp"

namespace zavtool {

// The route between two airports of a directory for the command `command`, as load_route
// reads it. A bad airport or the same airport twice is a usage error (status 2); no route or an
// unusable route ends the command with its message and status 1; warnings are said on standard
// error.
LoadedRoute route_pair(const std::string& command, const std::string& dir,
                       const std::string& departure, const std::string& destination);

struct FlightOptions {
  std::string departure, destination;
  std::string dir = ".";
  std::string type;
  long payload = -1;
  int level = 0;
  bool limit300 = false;
  std::vector<std::string> winds;
};
// DEP DEST --type --payload --level --limit300 --wind --dir.
void add_flight_options(CLI::App* cmd, FlightOptions& o);

struct PlannedFlight {
  LoadedRoute pair;
  zav::FlownRoute flown;  // the route list's table from airport to airport
  zav::FlightPlanRequest request{};
  zav::FlightPlanResult plan{};
  zav::NavigationLog log;
};
// The flight of `o`, planned and logged along the route from airport to airport; bad options are
// usage errors of `command`, a leg that cannot be flown in its wind ends it with status 1.
PlannedFlight plan_flight(const std::string& command, const FlightOptions& o);

// Ends the command with "zavtool COMMAND: what" on standard error and `status`.
[[noreturn]] void command_failed(const std::string& command, const std::string& what, int status);

}  // namespace zavtool
