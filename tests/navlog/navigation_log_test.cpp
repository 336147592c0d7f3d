// The navigation log against the flight plan it comes from: leg times and fuel that add up to
// the plan's phases, the wind triangle, magnetic courses and the top of climb and descent.
#include "navlog/navigation_log.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

// The wind triangle as the textbook draws it: the crosswind takes sqrt(TAS^2 - cross^2) of the
// airspeed along the track, the headwind takes its own part off that.
double textbook_ground_speed(double course, double tas, double wind_from, double wind_speed) {
  const double a = (wind_from - course) * 3.14159265358979323846 / 180;
  const double cross = wind_speed * std::sin(a), head = wind_speed * std::cos(a);
  return std::sqrt(tas * tas - cross * cross) - head;
}

TEST_F(NavLogTrip, StillAirLegsAtThePlansSpeedsWithTheTopsWhereThePlanPutsThem) {
  const NavigationLog l = log();
  ASSERT_EQ(+plan.distance, 1000);
  struct Row {
    const char* from;
    NavPoint from_kind;
    const char* to;
    NavPoint to_kind;
    const char* airway;
    int distance;
  };
  // The still-air profile: 114 nm to the top of climb, 123 nm from the top of descent.
  const Row want[] = {
      {"DEP", NavPoint::route, "", NavPoint::top_of_climb, "J1", 114},
      {"", NavPoint::top_of_climb, "AAA", NavPoint::route, "J1", 186},
      {"AAA", NavPoint::route, "BBB", NavPoint::route, "J1", 400},
      {"BBB", NavPoint::route, "", NavPoint::top_of_descent, "J2", 177},
      {"", NavPoint::top_of_descent, "DST", NavPoint::route, "J2", 123},
  };
  ASSERT_EQ(l.rows.size(), std::size(want));
  for (std::size_t i = 0; i < l.rows.size(); ++i) {
    const NavLogRow& r = l.rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.from, want[i].from);
    EXPECT_EQ(r.from_kind, want[i].from_kind);
    EXPECT_EQ(r.to, want[i].to);
    EXPECT_EQ(r.to_kind, want[i].to_kind);
    EXPECT_EQ(r.airway, want[i].airway);  // the group of the row the leg starts at
    EXPECT_EQ(r.distance, want[i].distance);
    EXPECT_EQ(r.wind_speed, 0);
    EXPECT_EQ(r.correction, 0);
  }
  // Climb and descent last the plan's minutes: 10 + 12.5 and 11.2 + 15.
  EXPECT_NEAR(l.rows[0].exact_minutes, 22.5, 0.01);
  EXPECT_NEAR(l.rows[4].exact_minutes, 26.2, 0.01);
  // Cruise at the plan's true airspeed: 763 nm at 442 kt.
  EXPECT_EQ(l.rows[2].ground_speed, 442);
  EXPECT_NEAR(l.rows[1].exact_minutes + l.rows[2].exact_minutes + l.rows[3].exact_minutes,
              763 * 60 / 442.0, 0.05);
  EXPECT_EQ(l.minutes, 152);  // 22.5 + 103.6 + 26.2; the planner truncates each phase: 151
  EXPECT_EQ(l.planner_minutes, 151);
  // Climb and descent burn the plan's fuel of those phases; the rest is the reserve.
  EXPECT_EQ(l.rows[0].fuel_used, phase_fuel(plan, 0, 2));
  EXPECT_EQ(l.rows[4].fuel_used, phase_fuel(plan, 4, 6));
  EXPECT_NEAR(l.rows[1].fuel_used + l.rows[2].fuel_used + l.rows[3].fuel_used, plan.fuel[3], 1);
  EXPECT_EQ(l.fuel_end, +plan.reserve_fuel);
  EXPECT_EQ(l.rows.back().fuel_remaining, +plan.reserve_fuel);
  EXPECT_EQ(l.fuel_start, l.fuel_burn + plan.reserve_fuel);
  EXPECT_EQ(l.distance, 1000);
  EXPECT_EQ(l.rows[1].frequency, 11450);  // the aid at the leg's end
  EXPECT_EQ(l.rows[0].frequency, 0);
  EXPECT_EQ(l.rows[0].airspeed, 305);  // 114.45 nm in 22.5 minutes
}

// Every row against the wind triangle, for winds from ahead, behind and across, on a route of
// groups with stored courses and on one of computed courses in all directions.
TEST_F(NavLogTrip, EveryLegsTimeIsItsLengthOverItsOwnGroundSpeed) {
  const auto stored = test::route_of({{"DEP", "J1", 10, 300},
                                      {"AAA", "", 80, 250, 11450},
                                      {"BBB", "J2", 350, 300},
                                      {"CCC", "", 20, 150},
                                      {"DST", "", 0, 0, 11230}});
  const auto computed = test::route_of({{"DEP", "", 95, 220},
                                        {"P1", "", 180, 310},
                                        {"P2", "", 270, 280},
                                        {"P3", "", 135, 190},
                                        {"DST", "", 0, 0}});
  struct Wind {
    const char* name;
    int from, speed;
  };
  const Wind winds[] = {{"head", 0, 80}, {"tail", 180, 90}, {"cross", 90, 120},
                        {"quartering", 300, 60}};
  for (const RouteLegTable* route : {stored.get(), computed.get()})
    for (const Wind& w : winds) {
      SCOPED_TRACE(w.name);
      req.route_weather.wind[0] = {degrees_to_heading(w.from), std::int16_t(w.speed), 0, 14000};
      const FlightPlanResult p = *navigation_plan(*route, req, 330, false);
      const NavigationLog l = navigation_log(*route, req, p, {});
      ASSERT_FALSE(l.refused);
      ASSERT_GE(l.rows.size(), 5u);
      int minutes = 0, distance = 0;
      std::int64_t fuel = 0;
      for (const NavLogRow& r : l.rows) {
        SCOPED_TRACE(r.from + "-" + r.to);
        EXPECT_EQ(r.wind_from, w.from);
        EXPECT_EQ(r.wind_speed, w.speed);
        const double gs = textbook_ground_speed(r.true_course, r.airspeed, w.from, w.speed);
        EXPECT_NEAR(r.ground_speed, gs, 1.0);
        EXPECT_NEAR(r.minutes, r.exact_distance / gs * 60, 1.0);
        const double wca = std::asin(w.speed * std::sin((w.from - r.true_course) * 3.14159265358979 / 180) /
                                     r.airspeed) * 180 / 3.14159265358979;
        EXPECT_NEAR(r.correction, wca, 1.0);
        minutes += r.minutes;
        distance += r.distance;
        fuel += r.fuel_used;
        EXPECT_EQ(r.elapsed, minutes);
        EXPECT_EQ(r.fuel_remaining, l.fuel_start - fuel);
      }
      EXPECT_EQ(l.minutes, minutes);
      EXPECT_EQ(l.distance, distance);
      EXPECT_EQ(l.fuel_burn, fuel);
      EXPECT_EQ(l.fuel_end, +p.reserve_fuel);
      // The planner's figures, and the note exactly when they differ from the log's.
      const int planner_minutes = p.total_time.hours * 60 + p.total_time.minutes;
      EXPECT_EQ(l.planner_minutes, planner_minutes);
      EXPECT_EQ(l.planner_fuel, +p.total_fuel);
      const bool differs = l.minutes != planner_minutes || l.fuel_start != p.total_fuel;
      EXPECT_EQ(l.differs_from_planner(), differs);
      EXPECT_EQ(navlog_planner_note(l).empty(), !differs);
      if (differs) {
        EXPECT_EQ(navlog_planner_note(l),
                  "Leg by leg " + navlog_hours_minutes(l.minutes) + ", " +
                      navlog_thousands(l.fuel_start) + " lb; fuel planner (one mean course) " +
                      navlog_hours_minutes(planner_minutes) + ", " +
                      navlog_thousands(p.total_fuel) + " lb");
      }
    }
}

TEST(NavLogNote, NoNoteWhenTheLogAgreesWithThePlanner) {
  NavigationLog l;
  l.rows.resize(1);
  l.minutes = l.planner_minutes = 151;
  l.fuel_start = l.planner_fuel = 14050;
  EXPECT_FALSE(l.differs_from_planner());
  EXPECT_EQ(navlog_planner_note(l), "");
  l.fuel_start = 14051;  // one pound is a difference
  EXPECT_EQ(navlog_planner_note(l),
            "Leg by leg 2:31, 14,051 lb; fuel planner (one mean course) 2:31, 14,050 lb");
}

// A crosswind the airspeed cannot hold, or a headwind that stops the aircraft, refuses the log;
// one knot less is flown, however slowly: below 60 kt the leg takes its real time, not the
// planner's one mile a minute.
TEST_F(NavLogTrip, ALegTheAircraftCannotFlyIsRefusedNamingLegAndWind) {
  // The climb ends on the second leg, so the cruise is flown on it alone.
  route = test::route_of({{"DEP", "J1", 0, 100}, {"AAA", "", 90, 600}, {"DST", "", 0, 0}});
  struct Case {
    int from, speed;
    bool flyable;
  };
  // At the cruise level alone (FL330 is 10,060 m), on the leg flown east at 442 kt.
  const Case cases[] = {{0, 442, false},  {0, 441, true},    // the crosswind at the airspeed
                        {90, 441, true},  {90, 442, false},  // a headwind to a standstill
                        {90, 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "/" + std::to_string(c.speed));
    req.route_weather.wind[0] = {degrees_to_heading(c.from), std::int16_t(c.speed), 10050, 10070};
    const NavigationLog l = log();
    EXPECT_EQ(!l.refused, c.flyable);
    if (!c.flyable) {
      EXPECT_TRUE(l.rows.empty());
      EXPECT_EQ(l.refused->from, "AAA");
      EXPECT_EQ(l.refused->to, "DST");
      EXPECT_EQ(l.refused->wind_speed, c.speed);
      EXPECT_EQ(navlog_refusal_text(*l.refused, NavLogWords{}),
                "the leg AAA - DST (true course 090, FL330, 442 kt) cannot be flown in the wind " +
                    std::string(c.from == 0 ? "000" : "090") + "/" + std::to_string(c.speed) +
                    (c.from == 0 ? ": the crosswind reaches the true airspeed"
                                 : ": the ground speed falls to zero or below"));
      continue;
    }
    ASSERT_EQ(l.rows.size(), 4u);
    const NavLogRow& slow = l.rows[2];  // the top of climb to the top of descent
    const double gs = textbook_ground_speed(90, 442, c.from, c.speed);
    ASSERT_LT(gs, 60);
    EXPECT_NEAR(slow.exact_minutes, slow.exact_distance / gs * 60, 1e-6);
    EXPECT_NEAR(slow.minutes, slow.exact_distance / gs * 60, 1.0);
  }
}

// Legs whose times end on half minutes: the rounded rows still add up to the total, and each
// stays within a minute of its own time.
TEST_F(NavLogTrip, RoundedRowsAddUpToTheTotalsOnADirectRoute) {
  for (int length : {201, 333, 487, 1000, 1499}) {
    SCOPED_TRACE(length);
    route = test::route_of({{"DEP", "", 45, length}, {"DST", "", 0, 0}});
    req.route_weather.wind[0] = {degrees_to_heading(250), 37, 0, 14000};
    const NavigationLog l = log();
    ASSERT_EQ(l.rows.size(), 3u);
    int minutes = 0, distance = 0;
    double exact = 0;
    for (const NavLogRow& r : l.rows) {
      minutes += r.minutes;
      distance += r.distance;
      exact += r.exact_minutes;
      EXPECT_NEAR(r.minutes, r.exact_minutes, 1.0);
    }
    EXPECT_EQ(minutes, l.minutes);
    EXPECT_EQ(distance, length);
    EXPECT_EQ(l.minutes, int(std::lround(exact)));
  }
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
  // Climb and descent shortened alike until they meet: less than the plan's full 48.7 minutes.
  EXPECT_NEAR(l.rows[0].exact_minutes / 22.5, l.rows[2].exact_minutes / 26.2, 1e-3);
  EXPECT_LT(l.minutes, 48);
  EXPECT_EQ(l.fuel_end, +plan.reserve_fuel);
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
  EXPECT_EQ(+plan.ground_speed, 392);
  EXPECT_EQ(l.rows[2].wind_speed, 50);
  EXPECT_EQ(l.rows[2].ground_speed, 392);  // the plan's cruise ground speed
  EXPECT_EQ(l.rows[0].wind_speed, 0);      // climbing through FL165: below the layer
  EXPECT_EQ(l.fuel_end, +plan.reserve_fuel);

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
            "TOD   ZYM   UL607  112.90 007 359 259/120 -12 005 327 1234 10:05  1:01 123456");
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
