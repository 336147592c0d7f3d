// The navigation log of a planned flight: per leg of the route the course and heading to fly
// with the wind, the ground speed, the leg time and the fuel left at its end, with the top of
// climb and the top of descent as points of their own. Every leg is flown on its own true course
// with the wind at its own level, so its time is its length over its own ground speed; the fuel
// planner's one mean course gives other figures, which the log keeps beside its own.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "careers/flight_plan.hpp"
#include "network/route_leg_table.hpp"

namespace zav {

// Magnetic variation in degrees (east positive) at a biased grid position; 0.0 when unknown.
using NavVariation = std::function<double(int east_shown, int north_shown)>;

// Where the flight leaves the climb and starts the descent in still air, in nautical miles from
// the departure. The first ten minutes (take-off and low-level departure) take 10/25 of the
// plan's fixed distance, the last fifteen (approach and final) 15/25; the climb from FL100 and
// the descent to FL50 take the plan's climb and descent distances. A trip shorter than all of
// that shrinks every part in proportion, as the plan cuts its non-cruise distance to the trip.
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
// Whether a leg can be flown at all in that wind: the crosswind stays below the airspeed and the
// ground speed above zero.
bool wind_flyable(int course, double airspeed, int wind_from, int wind_speed);

enum class NavPoint { route, top_of_climb, top_of_descent };

struct NavLogRow {
  std::string from, to;  // point names; empty for a top of climb or descent
  NavPoint from_kind = NavPoint::route, to_kind = NavPoint::route;
  bool added = false;           // a direct leg from or to an airport that the route leaves out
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
  double exact_distance = 0;        // nm, before rounding
  int minutes = 0;                  // leg time, rounded so that the legs add up to the total
  double exact_minutes = 0;         // the leg's length over its ground speed
  int elapsed = 0;                  // minutes from the start of the take-off to the leg's end
  std::int32_t fuel_used = 0;       // lb on the leg
  std::int32_t fuel_remaining = 0;  // lb at the leg's end
};

// A leg of the route that the aircraft cannot fly in its wind, named by its route points, with
// the level, airspeed and wind where it fails.
struct NavRefusal {
  std::string from, to;
  NavPoint from_kind = NavPoint::route, to_kind = NavPoint::route;
  int true_course = 0;
  int level = 0;
  int airspeed = 0;
  int wind_from = 0, wind_speed = 0;
};

struct NavigationLog {
  std::vector<NavLogRow> rows;  // empty when refused
  std::optional<NavRefusal> refused;
  int distance = 0;             // nm
  int minutes = 0;              // the sum of the legs' minutes
  std::int32_t fuel_start = 0;  // block fuel: what the legs burn and the reserve
  std::int32_t fuel_burn = 0;   // the sum of the legs' fuel
  std::int32_t fuel_end = 0;    // what is left at the destination: the reserve
  // The fuel planner's block time and fuel for the same flight (one mean course).
  int planner_minutes = 0;
  std::int32_t planner_fuel = 0;
  NavProfile profile;           // where the top of climb and descent lie with the wind
  bool differs_from_planner() const {
    return !refused && !rows.empty() && (minutes != planner_minutes || fuel_start != planner_fuel);
  }
};

// The log of `plan` (made for this route: the plan's distance should be the legs' total) along
// the route's rows. Winds are the request's en-route layers, chosen by the altitude of each leg
// as the plan chooses the cruise wind. The climb (the first ten minutes and the climb from FL100)
// and the descent (to FL50, then approach and final) last the plan's climb and descent minutes
// at the plan's still-air climb and descent speeds, so the top of climb and of descent lie
// where the ground covered in the wind puts them; their fuel flows are the plan's for those
// phases, the cruise flow the plan's cruise flow. Each leg's time is its length over its ground
// speed, and the totals are the sums of the legs. A leg whose crosswind reaches the airspeed or
// whose ground speed is not above zero refuses the whole log (no rows, `refused` set). An empty
// log for a route of fewer than two points or a plan of no known type.
NavigationLog navigation_log(const RouteLegTable& route, const FlightPlanRequest& request,
                             const FlightPlanResult& plan, const NavVariation& variation);
// The same along route rows of any number; `added[i]` marks the leg from row i as one added to
// take the route from or to its airport (missing entries: not added).
NavigationLog navigation_log(std::span<const RouteLeg> route, const std::vector<bool>& added,
                             const FlightPlanRequest& request, const FlightPlanResult& plan,
                             const NavVariation& variation);

// The plan the log is made from: the request flown along this route (its distance the legs'
// total) at `level`, or at the level needing the least fuel when `level` is 0. nullopt when the
// type is not one of the five or the level is not one it can fly.
std::optional<FlightPlanResult> navigation_plan(const RouteLegTable& route,
                                                FlightPlanRequest request, int level,
                                                bool limit300);
std::optional<FlightPlanResult> navigation_plan(std::span<const RouteLeg> route,
                                                FlightPlanRequest request, int level,
                                                bool limit300);

}  // namespace zav
