// The five aircraft types side by side over every cruise level: the total fuel and block time of
// the same trip and payload, and the level each type needs the least fuel at.
#pragma once
#include <array>
#include <cstdint>

#include "careers/aircraft_performance.hpp"
#include "careers/flight_plan.hpp"

namespace zav {

struct ComparisonCell {
  bool flyable = false;  // the level is one the type can cruise at
  std::int32_t total_fuel = 0;
  int minutes = 0;  // block time
};

struct PlanComparison {
  // [type][place]: place 0 is FL100, in steps of 10 up to FL370.
  std::array<std::array<ComparisonCell, level_places>, aircraft_type_count> cells{};
  std::array<int, aircraft_type_count> best_level{};  // FL
  static int level_of(int place) { return lowest_level + place * level_step; }
};

// Plans the request's trip (distance, course, payload, route weather) for every type and level
// with the speed limit off, as the planning screen picks its best level; the request's own type
// does not matter.
PlanComparison compare_plans(const FlightPlanRequest& request);

}  // namespace zav
