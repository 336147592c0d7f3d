// The fuel-planning screen ("fuel"): the plan of the level that needs the least fuel, stepped
// by the user, then offered for printing.
#pragma once
#include <string_view>

#include "careers/flight_plan.hpp"

namespace zav {

// Runs the screen on the kit and returns the cruise level shown when it was left. A request
// whose aircraft type lies outside 0-4 shows message 200, plans nothing and returns 0. On
// leaving, the shown plan is offered for printing to `print_destination`. The view key opens
// the comparison of every type and level for the same trip. `limit300`, when given, receives
// the speed-limit switch of the plan shown last. A trip whose cruise would take longer than a
// plan's time holds shows message 366 and plans nothing. `distance_doubtful` (the route left out
// legs) is said before the plan is shown.
int plan_fuel(const FlightPlanRequest& req, std::string_view print_destination, bool form_feed,
              bool* limit300 = nullptr, bool distance_doubtful = false);

}  // namespace zav
