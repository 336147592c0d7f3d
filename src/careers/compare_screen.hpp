// The aircraft comparison screen ("compare"), opened from the fuel plan: every type against
// every level for the trip and payload of the plan.
#pragma once
#include <cstddef>
#include <cstdint>

#include "careers/flight_plan.hpp"
#include "careers/plan_comparison.hpp"

namespace zav {

#pragma pack(push, 1)
// One level of the "compare" table: the level and, per type, "fuel h:mm" with "*" on the best
// level, empty where the type cannot fly.
struct ComparisonFormRow {
  char level[6];
  char cells[aircraft_type_count][14];
};
struct ComparisonFormData {
  std::int16_t count;
  ComparisonFormRow rows[level_places];
};
#pragma pack(pop)
static_assert(sizeof(ComparisonFormRow) == 76);
static_assert(offsetof(ComparisonFormRow, cells) == 6);
static_assert(sizeof(ComparisonFormData) == 2 + level_places * 76);
static_assert(offsetof(ComparisonFormData, rows) == 2);

inline constexpr int comparison_title_message = 509;

void fill_comparison_form(ComparisonFormData& data, const PlanComparison& c);

// Shows the comparison of the request's trip until the user leaves.
void show_plan_comparison(const FlightPlanRequest& request);

}  // namespace zav
