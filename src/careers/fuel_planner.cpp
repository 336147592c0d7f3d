// Level search and stepping of the fuel-planning screen.
#include "careers/fuel_planner.hpp"

#include <limits>

#include "careers/aircraft_performance.hpp"

namespace zav {

// The climb from the lowest level upward matters: s.last is overwritten on each pass, so it ends
// as the plan of the highest level.
std::optional<LevelSearch> search_best_level(const FlightPlanRequest& req) {
  const TripPlan trip(req);
  const int top = trip.highest_level();
  if (top == 0) return std::nullopt;
  LevelSearch s{};
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  for (int f = lowest_level; f <= top; f += level_step) {
    // A level without a total falls back to best, which is not less than itself, so it is passed
    // over. The strict comparison keeps the lower level on a tie.
    const std::int32_t total = trip.plan(f, false, s.last).value_or(best);
    if (total < best) {
      best = total;
      s.best = s.last;
    }
  }
  return s;
}

namespace {

bool too_long_with(const TripPlan& trip, bool limit300) {
  const int top = trip.highest_level();
  for (int f = lowest_level; top != 0 && f <= top; f += level_step) {
    FlightPlanResult r;
    long minutes = 0;
    // The minutes are compared as a long of their own, not through the time kept in r.
    if (trip.plan(f, limit300, r, &minutes) && minutes > kCruiseMinutesMax) return true;
  }
  return false;
}

}  // namespace

bool plan_too_long(const FlightPlanRequest& req) {
  const TripPlan trip(req);
  // Both settings are checked because fuel_plan_action can flip the switch later.
  return too_long_with(trip, false) || too_long_with(trip, true);
}

bool plan_too_long(const FlightPlanRequest& req, bool limit300) {
  const TripPlan trip(req);
  return too_long_with(trip, false) || (limit300 && too_long_with(trip, true));
}

std::vector<FlightPlanResult> plans_for_all_levels(const FlightPlanRequest& req, bool limit300) {
  std::vector<FlightPlanResult> out;
  const TripPlan trip(req);
  const int top = trip.highest_level();
  for (int f = lowest_level; top != 0 && f <= top; f += level_step) {
    FlightPlanResult r;
    trip.plan(f, limit300, r);
    // Pushed whether or not plan gives a total, so element i belongs to lowest_level + i *
    // level_step.
    out.push_back(r);
  }
  return out;
}

std::optional<FuelPlanState> start_fuel_plan(const FlightPlanRequest& req) {
  std::optional<LevelSearch> s = search_best_level(req);
  if (!s) return std::nullopt;
  FuelPlanState st;
  st.request = req;
  st.shown = s->best;
  st.level = s->best.level;
  // Judged by the highest level's plan, not the shown one; exactly 300 turns the switch on.
  st.limit300 = s->last.true_airspeed <= 300;
  return st;
}

FuelPlanStep fuel_plan_action(FuelPlanState& st, int action) {
  const int top = highest_level(st.request.aircraft_type);
  int level = st.level;
  bool limit = st.limit300;
  switch (action) {
    case plan_action_level_down:
      if (level >= lowest_level + level_step) level -= level_step;
      break;
    case plan_action_level_up:
      if (level < top) level += level_step;
      break;
    case plan_action_limit_on:
      limit = true;
      break;
    case plan_action_limit_off:
      limit = false;
      break;
    default:
      // Any other code, plan_action_leave included, leaves the state untouched and ends the
      // caller's loop.
      return {false, false};
  }
  // A step at either end of the range, or a switch already set that way, needs no new plan and no
  // redraw.
  if (level == st.level && limit == st.limit300) return {true, false};
  st.level = level;
  st.limit300 = limit;
  compute_flight_plan(st.request, level, limit, st.shown);
  return {true, true};
}

}  // namespace zav
