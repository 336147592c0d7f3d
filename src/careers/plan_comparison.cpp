// Every type over every level, through the planning screen's own level search.
#include "careers/plan_comparison.hpp"

#include "careers/fuel_planner.hpp"

namespace zav {

// Fills one row per aircraft type by planning a copy of the request with only the type replaced,
// then runs the level search for that type.
PlanComparison compare_plans(const FlightPlanRequest& request) {
  PlanComparison c;
  for (int type = 0; type < aircraft_type_count; ++type) {
    FlightPlanRequest req = request;
    req.aircraft_type = std::int16_t(type);
    for (const FlightPlanResult& p : plans_for_all_levels(req, false)) {
      // FL250 lands in place (250 - 100) / 10 = 15.
      ComparisonCell& cell =
          c.cells[std::size_t(type)][std::size_t((p.level - lowest_level) / level_step)];
      cell.flyable = true;
      cell.total_fuel = p.total_fuel;
      cell.minutes = p.total_time.hours * 60 + p.total_time.minutes;
    }
    // Without a best level the entry stays 0.
    if (const auto best = search_best_level(req))
      c.best_level[std::size_t(type)] = best->best.level;
  }
  return c;
}

}  // namespace zav
