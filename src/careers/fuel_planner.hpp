// The fuel-planning screen's logic: the search for the level that needs the least fuel, and
// the level and speed-limit steps the user makes on the plan shown.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "careers/flight_plan.hpp"

namespace zav {

// Action codes of the planning screen.
inline constexpr int plan_action_leave = 0;
inline constexpr int plan_action_limit_on = 14;
inline constexpr int plan_action_limit_off = 15;
inline constexpr int plan_action_level_up = 20;
inline constexpr int plan_action_level_down = 21;

struct LevelSearch {
  FlightPlanResult best;  // the least total fuel; the lowest such level wins a tie
  FlightPlanResult last;  // the plan of the highest level, computed last
};

// Plans every level of the request's type with the speed limit off. nullopt when the type lies
// outside 0-4.
std::optional<LevelSearch> search_best_level(const FlightPlanRequest& req);

// True when the cruise of some level of the trip (with the 300-knot limit on or off) takes more
// minutes than a plan's time holds: such a trip is refused, never shown with a wrapped time.
bool plan_too_long(const FlightPlanRequest& req);
// The same for a request that asks for one setting of the limit: the levels with the limit off
// (the best level is chosen with it off) and, when `limit300` is on, with it on as well.
bool plan_too_long(const FlightPlanRequest& req, bool limit300);

// The plans of every level of the type, lowest first (empty for a type outside 0-4).
std::vector<FlightPlanResult> plans_for_all_levels(const FlightPlanRequest& req, bool limit300);

// What the "fuel" screen shows and steps.
struct FuelPlanState {
  FlightPlanRequest request;
  int level = 0;          // shown level
  bool limit300 = false;  // speed-limit switch
  FlightPlanResult shown;
};

// The state when the screen opens: the best level's plan, the switch on when the highest
// level's true airspeed is 300 knots or less. nullopt when the type lies outside 0-4.
std::optional<FuelPlanState> start_fuel_plan(const FlightPlanRequest& req);

struct FuelPlanStep {
  bool keep_running;  // the action is one of the screen's own (20, 21, 14, 15)
  bool changed;       // the level or the switch changed: `shown` was recomputed, redraw
};
// Applies one action code to the state.
FuelPlanStep fuel_plan_action(FuelPlanState& state, int action);

}  // namespace zav
