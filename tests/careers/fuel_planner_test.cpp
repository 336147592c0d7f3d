// The level search and the steps of the fuel-planning screen.
#include "careers/fuel_planner.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "careers/aircraft_performance.hpp"

namespace zav {
namespace {

// Checks the search for the cruise level that burns the least fuel, and the screen state that
// starts from its result. Each test builds a request with no wind and course 0. The search tests
// compare the chosen plan with the list of plans for all levels, and the screen tests feed actions
// one at a time into a single state, checking the level, the switch, the plan shown and the two
// flags returned. Order matters there, because each action works on what the previous one left.
FlightPlanRequest request(int type, int distance, std::int32_t payload = 30000) {
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.aircraft_type = std::int16_t(type);
  req.distance = std::uint16_t(distance);
  req.payload_lb = payload;
  std::memcpy(req.departure_text, "ABC D", 6);
  std::memcpy(req.destination_text, "XYZ E", 6);
  return req;
}

// Padding bytes count too, so equal plans compare equal only if the planner leaves the same bytes
// in the gaps each time.
bool same(const FlightPlanResult& a, const FlightPlanResult& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LevelSearch, WorkedTripIsBestAtFl330) {
  auto s = search_best_level(request(0, 1000));
  ASSERT_TRUE(s);
  EXPECT_EQ(+s->best.level, 330);
  // The last plan is the one for the highest level, which for this type is also the best.
  EXPECT_EQ(+s->last.level, 330);
  EXPECT_STREQ(s->best.departure_code, "ABC");

  // The same every time.
  auto again = search_best_level(request(0, 1000));
  EXPECT_TRUE(same(s->best, again->best));
}

TEST(LevelSearch, LowestLevelWinsATie) {
  // On a 155-mile B737 trip FL180 and FL190 need the same 8,622 lb.
  FlightPlanRequest req = request(0, 155);
  auto all = plans_for_all_levels(req, false);
  // Levels run from 100 to 330 in steps of 10, which makes 24 plans. Index 8 is therefore 100 + 8
  // x 10 = 180.
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(+all[8].level, 180);
  EXPECT_EQ(+all[8].total_fuel, 8622);
  EXPECT_EQ(+all[9].total_fuel, 8622);
  auto s = search_best_level(req);
  // A search that replaced its best on equal fuel would end at FL190.
  EXPECT_EQ(+s->best.level, 180);
}

TEST(LevelSearch, BestIsTheMinimumOverAllLevels) {
  for (int type = 0; type < aircraft_type_count; ++type) {
    for (int distance : {0, 120, 700, 3000}) {
      FlightPlanRequest req = request(type, distance, type == 4 ? 3000 : 50000);
      auto all = plans_for_all_levels(req, false);
      ASSERT_EQ(int(all.size()), (highest_level(type) - 100) / 10 + 1);
      // Starts at the lowest level and moves on only for strictly less fuel, so ties resolve as in
      // the search.
      const FlightPlanResult* best = &all[0];
      for (const auto& p : all)
        if (p.total_fuel < best->total_fuel) best = &p;
      auto s = search_best_level(req);
      ASSERT_TRUE(s);
      EXPECT_TRUE(same(s->best, *best)) << type << " " << distance;
      EXPECT_TRUE(same(s->last, all.back()));
    }
  }
}

// The table covers types 0 to 4. A refusal is an empty optional from the first two calls and an
// empty list from the third.
TEST(LevelSearch, TypeOutsideTheTablePlansNothing) {
  for (int type : {-1, 5, 200}) {
    EXPECT_FALSE(search_best_level(request(type, 1000)));
    EXPECT_FALSE(start_fuel_plan(request(type, 1000)));
    EXPECT_TRUE(plans_for_all_levels(request(type, 1000), false).empty());
  }
}

// The plan at the highest level sets the switch: 442 knots is above 300 and leaves it off, 170 is
// below and turns it on.
TEST(FuelPlanScreen, StartsAtTheBestLevelWithTheSwitchFromTheTopSpeed) {
  auto st = start_fuel_plan(request(0, 1000));
  ASSERT_TRUE(st);
  EXPECT_EQ(st->level, 330);
  EXPECT_FALSE(st->limit300);  // 442 kt at the top
  auto slow = start_fuel_plan(request(4, 200, 3000));
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->limit300);  // 170 kt at FL150
}

TEST(FuelPlanScreen, SteppingUpAndBackShowsTheSamePlan) {
  auto st = start_fuel_plan(request(0, 1000));
  // A copy is needed because each step overwrites the shown plan in the state.
  const FlightPlanResult first = st->shown;

  auto step = fuel_plan_action(*st, plan_action_level_down);
  EXPECT_TRUE(step.keep_running);
  EXPECT_TRUE(step.changed);
  EXPECT_EQ(st->level, 320);
  EXPECT_EQ(+st->shown.level, 320);

  step = fuel_plan_action(*st, plan_action_level_up);
  EXPECT_TRUE(step.changed);
  EXPECT_TRUE(same(st->shown, first));
}

TEST(FuelPlanScreen, LevelStopsAtBothEnds) {
  auto st = start_fuel_plan(request(0, 1000));
  ASSERT_EQ(st->level, 330);
  const FlightPlanResult top = st->shown;
  auto step = fuel_plan_action(*st, plan_action_level_up);
  EXPECT_TRUE(step.keep_running);
  EXPECT_FALSE(step.changed);
  EXPECT_EQ(st->level, 330);
  EXPECT_TRUE(same(st->shown, top));

  // From 330 to 100 takes 23 steps, so the remaining seven must be absorbed at the bottom.
  for (int i = 0; i < 30; ++i) fuel_plan_action(*st, plan_action_level_down);
  EXPECT_EQ(st->level, 100);
  const FlightPlanResult bottom = st->shown;
  step = fuel_plan_action(*st, plan_action_level_down);
  EXPECT_FALSE(step.changed);
  EXPECT_EQ(st->level, 100);
  EXPECT_TRUE(same(st->shown, bottom));
}

TEST(FuelPlanScreen, SpeedLimitSwitch) {
  auto st = start_fuel_plan(request(0, 1000));
  while (st->level > 180) fuel_plan_action(*st, plan_action_level_down);
  // FL180 is the highest level at which the limit still applies, so the switch has a visible
  // effect here.
  EXPECT_EQ(+st->shown.true_airspeed, 412);

  auto step = fuel_plan_action(*st, plan_action_limit_on);
  EXPECT_TRUE(step.changed);
  EXPECT_TRUE(st->limit300);
  EXPECT_EQ(+st->shown.true_airspeed, 300);
  // Switching on what is already on reports no change.
  EXPECT_FALSE(fuel_plan_action(*st, plan_action_limit_on).changed);

  fuel_plan_action(*st, plan_action_level_up);  // FL190: no limit there
  EXPECT_EQ(+st->shown.true_airspeed, 414);
  // The switch survives a level where it has no effect, ready for the next step down.
  EXPECT_TRUE(st->limit300);

  step = fuel_plan_action(*st, plan_action_limit_off);
  // Changed follows the switch itself, since at FL190 the speed is 414 with or without the limit.
  EXPECT_TRUE(step.changed);
  EXPECT_FALSE(st->limit300);
}

TEST(FuelPlanScreen, AnyOtherActionLeaves) {
  auto st = start_fuel_plan(request(0, 1000));
  const FlightPlanResult shown = st->shown;
  // Leaving is the default for a number the screen doesn't handle, negative ones included, and it
  // must not touch the plan.
  for (int action : {plan_action_leave, 11, 12, 13, 16, 17, -1}) {
    auto step = fuel_plan_action(*st, action);
    EXPECT_FALSE(step.keep_running) << action;
    EXPECT_FALSE(step.changed);
  }
  EXPECT_TRUE(same(st->shown, shown));
}

}  // namespace
}  // namespace zav
