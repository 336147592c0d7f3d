// The navigation log against the flight plan it comes from: leg times and fuel that add up to
// the plan's phases, the wind triangle, magnetic courses and the top of climb and descent.
#include "navlog/navigation_log.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "careers/units.hpp"
#include "navlog/navlog_text.hpp"
#include "route_fixture.hpp"

namespace zav {
namespace {

// B737 with 30,000 lb over 1,000 nm at FL330: the plan takes 22 minutes to the top of climb
// (1 + 9 + 12), cruises 103 and needs 26 from the top of descent (11 + 10 + 5).
struct NavLogTrip : ::testing::Test {
  std::unique_ptr<RouteLegTable> route = test::route_of({{"DEP", "J1", 0, 300},
                                                         {"AAA", "", 0, 400, 11450},
                                                         {"BBB", "J2", 0, 300},
                                                         {"DST", "", 0, 0, 11230}});
  FlightPlanRequest req{};
  FlightPlanResult plan{};

  void SetUp() override {
    std::memset(&req, 0, sizeof req);
    req.aircraft_type = 0;
    req.payload_lb = 30000;
  }
  NavigationLog log(int level = 330, const NavVariation& var = {}) {
    plan = *navigation_plan(*route, req, level, false);
    return navigation_log(*route, req, plan, var);
  }
  static int phase_minutes(const FlightPlanResult& p, int from, int to) {
    int m = 0;
    for (int i = from; i <= to; ++i) m += p.time[i].hours * 60 + p.time[i].minutes;
    return m;
  }
  static std::int32_t phase_fuel(const FlightPlanResult& p, int from, int to) {
    std::int32_t f = 0;
    for (int i = from; i <= to; ++i) f += p.fuel[i];
    return f;
  }
};

TEST_F(NavLogTrip, StillAirLegsShareThePlansPhasesToTheMinuteAndPound) {
  const NavigationLog l = log();
  ASSERT_EQ(plan.distance, 1000);
  ASSERT_EQ(plan.total_time.hours * 60 + plan.total_time.minutes, 151);

  struct Row {
    const char* from;
    NavPoint from_kind;
    const char* to;
    NavPoint to_kind;
    const char* airway;
    int distance, minutes, elapsed;
  };
  const Row want[] = {
      {"DEP", NavPoint::route, "", NavPoint::top_of_climb, "J1", 114, 22, 22},
      {"", NavPoint::top_of_climb, "AAA", NavPoint::route, "J1", 186, 25, 47},
      {"AAA", NavPoint::route, "BBB", NavPoint::route, "J2", 400, 54, 101},
      {"BBB", NavPoint::route, "", NavPoint::top_of_descent, "J2", 177, 24, 125},
      {"", NavPoint::top_of_descent, "DST", NavPoint::route, "J2", 123, 26, 151},
  };
  ASSERT_EQ(l.rows.size(), std::size(want));
  for (std::size_t i = 0; i < l.rows.size(); ++i) {
    const NavLogRow& r = l.rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.from, want[i].from);
    EXPECT_EQ(r.from_kind, want[i].from_kind);
    EXPECT_EQ(r.to, want[i].to);
    EXPECT_EQ(r.to_kind, want[i].to_kind);
    EXPECT_EQ(r.airway, want[i].airway);
    EXPECT_EQ(r.distance, want[i].distance);
    EXPECT_EQ(r.minutes, want[i].minutes);
    EXPECT_EQ(r.elapsed, want[i].elapsed);
    EXPECT_EQ(r.wind_speed, 0);
    EXPECT_EQ(r.correction, 0);
  }
  // Fuel left at the top of climb, the top of descent and the destination: the plan's phases.
  EXPECT_EQ(l.rows[0].fuel_remaining, plan.total_fuel - phase_fuel(plan, 0, 2));
  EXPECT_EQ(l.rows[3].fuel_remaining, plan.total_fuel - phase_fuel(plan, 0, 3));
  EXPECT_EQ(l.rows[4].fuel_remaining, plan.reserve_fuel);
  EXPECT_EQ(l.fuel_end, plan.reserve_fuel);
  EXPECT_EQ(l.fuel_burn, plan.total_fuel - plan.reserve_fuel);
  EXPECT_EQ(l.distance, 1000);
  EXPECT_EQ(l.minutes, 151);
  EXPECT_EQ(l.rows[1].frequency, 11450);  // the aid at the leg's end
  EXPECT_EQ(l.rows[0].frequency, 0);
  // Cruise at the plan's speeds; climb and descent at the type's climb and descent speed.
  EXPECT_EQ(l.rows[2].ground_speed, plan.ground_speed);
  EXPECT_EQ(l.rows[2].level, 330);
  EXPECT_EQ(l.rows[0].airspeed, 390);
}

TEST_F(NavLogTrip, TopOfClimbAndDescentLieWhereThePlansPhasesEnd) {
  // Climb: 33.2 nm of the 83 nm fixed distance (the first 10 of its 25 minutes) and 390 kt for
  // 12.5 minutes from FL100; descent: 49.8 nm and 390 kt for 11.2 minutes to FL50.
  const NavProfile p = navigation_profile(0, 330, 1000);
  EXPECT_NEAR(p.top_of_climb, 33.2 + 81.25, 1e-9);
  EXPECT_NEAR(p.top_of_descent, 1000 - 49.8 - 72.8, 1e-9);
  // S360 at FL150: 20 + 25 nm and 30 + 25 nm of its 50 nm fixed distance.
  const NavProfile s = navigation_profile(4, 150, 300);
  EXPECT_NEAR(s.top_of_climb, 45, 1e-9);
  EXPECT_NEAR(s.top_of_descent, 245, 1e-9);
  // Too short to cruise: both shrink in proportion and meet.
  const NavProfile c = navigation_profile(0, 330, 100);
  EXPECT_NEAR(c.top_of_climb, 100 * 114.45 / 237.05, 1e-9);
  EXPECT_NEAR(c.top_of_descent, c.top_of_climb, 1e-9);
}

TEST_F(NavLogTrip, ShortTripKeepsBothTopsAndThePlansTotals) {
  route = test::route_of({{"DEP", "J1", 90, 100}, {"DST", "", 0, 0}});
  const NavigationLog l = log();
  ASSERT_EQ(l.rows.size(), 3u);
  EXPECT_EQ(l.rows[0].to_kind, NavPoint::top_of_climb);
  EXPECT_EQ(l.rows[1].to_kind, NavPoint::top_of_descent);
  EXPECT_EQ(l.rows[1].distance, 0);
  EXPECT_EQ(l.rows[1].minutes, 0);
  EXPECT_EQ(l.minutes, plan.total_time.hours * 60 + plan.total_time.minutes);
  EXPECT_EQ(l.fuel_end, plan.reserve_fuel);
  EXPECT_EQ(l.distance, 100);
}

TEST(WindEffect, HeadTailAndCrosswinds) {
  struct Case {
    int course, airspeed, wind_from, wind_speed, correction, ground_speed;
  };
  const Case cases[] = {
      {0, 400, 0, 50, 0, 350},     // straight on the nose
      {0, 400, 180, 50, 0, 450},   // straight behind
      {0, 400, 90, 50, 7, 397},    // from the right: asin(50/400) = 7.18, 400 cos 7.18 = 396.9
      {90, 400, 0, 50, -7, 397},   // from the left
      {0, 200, 45, 40, 8, 170},    // asin(28.28/200) = 8.13; 198.0 - 28.3 = 169.7
      {350, 300, 350, 0, 0, 300},  // calm
      {0, 100, 90, 150, 90, 0},    // a crosswind stronger than the aircraft is fast
  };
  for (const Case& c : cases) {
    const WindEffect e = wind_effect(c.course, c.airspeed, c.wind_from, c.wind_speed);
    EXPECT_EQ(e.correction, c.correction) << c.course << " " << c.wind_from;
    EXPECT_EQ(e.ground_speed, c.ground_speed) << c.course << " " << c.wind_from;
  }
}

TEST_F(NavLogTrip, CruiseWindOfTheLayerAtTheLegsLevel) {
  // A 50-knot headwind between 9,000 and 11,000 m (FL330 is 10,060 m); nothing lower down.
  req.route_weather.wind[0] = {degrees_to_heading(0), 50, 9000, 11000};
  const NavigationLog l = log();
  ASSERT_EQ(l.rows.size(), 5u);
  EXPECT_EQ(plan.ground_speed, 392);
  EXPECT_EQ(l.rows[2].wind_speed, 50);
  EXPECT_EQ(l.rows[2].ground_speed, 392);  // the plan's cruise ground speed
  EXPECT_EQ(l.rows[0].wind_speed, 0);      // climbing through FL165: below the layer
  EXPECT_EQ(l.minutes, plan.total_time.hours * 60 + plan.total_time.minutes);
  EXPECT_EQ(l.fuel_end, plan.reserve_fuel);

  // From the right on a leg of its own the correction turns the heading into the wind.
  req.route_weather.wind[0] = {degrees_to_heading(90), 50, 9000, 11000};
  const NavigationLog x = log();
  EXPECT_EQ(x.rows[2].correction, 6);  // asin(50/442) = 6.5, rounded
  EXPECT_EQ(x.rows[2].heading, 6);
  EXPECT_EQ(x.rows[2].ground_speed, 439);
}

TEST_F(NavLogTrip, MagneticCourseIsTrueCourseLessVariationAtTheMidpoint) {
  // Variation 4 degrees east up to 2,000 grid units north of the first point, 3 west beyond.
  std::vector<int> norths;
  const NavVariation var = [&](int, int north) {
    norths.push_back(north);
    return north < 16384 + 1000 + 2000 ? 4.0 : -3.0;
  };
  const NavigationLog l = log(330, var);
  ASSERT_EQ(l.rows.size(), 5u);
  EXPECT_EQ(l.rows[0].magnetic_course, 356);  // midpoint 57 nm out: 409 units
  EXPECT_EQ(l.rows[0].heading, 356);
  EXPECT_EQ(l.rows[2].magnetic_course, 3);  // midpoint 500 nm out
  EXPECT_DOUBLE_EQ(l.rows[2].variation, -3.0);
  EXPECT_NEAR(norths[0], 16384 + 1000 + 57.2 * 7.145579, 1.5);
}

TEST(NavigationLog, NothingForARouteWithoutLegsOrAPlanWithoutAType) {
  auto one = test::route_of({{"DEP", "", 0, 0}});
  FlightPlanRequest req{};
  FlightPlanResult plan{};
  EXPECT_TRUE(navigation_log(*one, req, plan, {}).rows.empty());
  auto two = test::route_of({{"DEP", "", 0, 100}, {"DST", "", 0, 0}});
  req.aircraft_type = 7;
  EXPECT_TRUE(navigation_log(*two, req, plan, {}).rows.empty());
  EXPECT_FALSE(navigation_plan(*two, req, 0, false));
  req.aircraft_type = 4;
  EXPECT_FALSE(navigation_plan(*two, req, 330, false));  // above the S360's ceiling
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

TEST(NavLogText, CellsFitTheirColumnsWithoutCuttingValues) {
  NavLogRow r;
  r.from_kind = NavPoint::top_of_descent;
  r.to = "ZYM";
  r.airway = "UL607";
  r.frequency = 11290;
  r.true_course = 7;
  r.magnetic_course = 359;
  r.wind_from = 259;
  r.wind_speed = 120;
  r.correction = -12;
  r.heading = 5;
  r.ground_speed = 327;
  r.distance = 1234;
  r.minutes = 605;
  r.elapsed = 61;
  r.fuel_remaining = 123456;
  const auto cells = navlog_cells(r, NavLogWords{});
  EXPECT_EQ(navlog_line(cells),
            "TOD   ZYM   UL607   112.90 007 359 259/120 -12 005 327 1234 10:05  1:01 123456");
  r.wind_speed = 0;
  r.correction = 0;
  r.frequency = 0;
  EXPECT_EQ(navlog_cells(r, {"ToC", "ToD", "still"})[0], "ToD");
  EXPECT_EQ(navlog_cells(r, {"ToC", "ToD", "still"})[6], "still");
  EXPECT_EQ(navlog_cells(r, NavLogWords{})[7], " +0");
  EXPECT_EQ(navlog_cells(r, NavLogWords{})[3], "");
}

}  // namespace
}  // namespace zav
