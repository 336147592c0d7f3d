// The navigation log of a planned flight: per leg of the route the course and heading to fly
// with the wind, the ground speed, the leg time and the fuel left at its end, with the top of
// climb and the top of descent as points of their own. Times and fuel are the flight plan's:
// the legs share out the plan's phases, so the log's totals are the plan's to the minute and
// the pound.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "careers/flight_plan.hpp"
#include "network/route_leg_table.hpp"

namespace zav {

// Magnetic variation in degrees (east positive) at a biased grid position; 0.0 when unknown.
using NavVariation = std::function<double(int east_shown, int north_shown)>;

// Where the flight leaves the climb and starts the descent, in nautical miles from the
// departure. The first ten minutes (take-off and low-level departure) take 10/25 of the plan's
// fixed distance, the last fifteen (approach and final) 15/25; the climb from FL100 and the
// descent to FL50 take the plan's climb and descent distances. A trip shorter than all of that
// shrinks every part in proportion, as the plan cuts its non-cruise distance to the trip.
struct NavProfile {
  double top_of_climb = 0;    // nm from the departure
  double top_of_descent = 0;  // nm from the departure
};
NavProfile navigation_profile(int type, int level, int distance);

// A wind and what it does to one leg flown at `airspeed` knots on true course `course`.
struct WindEffect {
  int correction = 0;    // wind-correction angle, degrees, positive to the right
  int ground_speed = 0;  // knots, rounded
  double exact_ground_speed = 0;
};
// `wind_from` in degrees; a crosswind the airspeed cannot hold gives a correction of 90 degrees.
WindEffect wind_effect(int course, int airspeed, int wind_from, int wind_speed);

enum class NavPoint { route, top_of_climb, top_of_descent };

struct NavLogRow {
  std::string from, to;  // point names; empty for a top of climb or descent
  NavPoint from_kind = NavPoint::route, to_kind = NavPoint::route;
  std::string airway;           // the group the leg belongs to
  std::uint16_t frequency = 0;  // of the aid at the leg's end, 0 when none
  int true_course = 0;
  int magnetic_course = 0;
  double variation = 0;  // at the leg's midpoint
  int level = 0;         // FL at the leg's midpoint (climb and descent taken as straight)
  int wind_from = 0, wind_speed = 0;  // the wind layer at that level; speed 0 when none
  int correction = 0;                 // wind-correction angle
  int heading = 0;                    // magnetic heading to fly
  int airspeed = 0;                   // true airspeed
  int ground_speed = 0;
  int distance = 0;                 // nm, whole (the shown legs add up to the trip)
  int minutes = 0;                  // leg time
  int elapsed = 0;                  // minutes from the start of the take-off to the leg's end
  std::int32_t fuel_used = 0;       // lb on the leg
  std::int32_t fuel_remaining = 0;  // lb at the leg's end
};

struct NavigationLog {
  std::vector<NavLogRow> rows;
  int distance = 0;             // nm
  int minutes = 0;              // equals the plan's total time
  std::int32_t fuel_start = 0;  // the plan's total fuel (trip and reserve)
  std::int32_t fuel_burn = 0;   // phases 1-7
  std::int32_t fuel_end = 0;    // what is left at the destination: the reserve
  NavProfile profile;
};

// The log of `plan` (made for this route: the plan's distance should be the table's total)
// along the route's rows. Winds are the request's en-route layers, chosen by the altitude of
// each leg as the plan chooses the cruise wind. An empty log for a route of fewer than two
// points or a plan of no known type.
NavigationLog navigation_log(const RouteLegTable& route, const FlightPlanRequest& request,
                             const FlightPlanResult& plan, const NavVariation& variation);

// The plan the log is made from: the request flown along this route (its distance the legs'
// total) at `level`, or at the level needing the least fuel when `level` is 0. nullopt when the
// type is not one of the five or the level is not one it can fly.
std::optional<FlightPlanResult> navigation_plan(const RouteLegTable& route,
                                                FlightPlanRequest request, int level,
                                                bool limit300);

}  // namespace zav
