// Fuel and time of one cruise level against the planning figures pilots rely on.
#include "careers/flight_plan.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "careers/aircraft_performance.hpp"

namespace zav {
namespace {

constexpr int B737 = 0;

WeatherBlock calm() {
  WeatherBlock w;
  std::memset(&w, 0, sizeof w);
  return w;
}

WeatherBlock one_layer(int from_degrees, int speed, int lower_m = 0, int upper_m = 65535) {
  WeatherBlock w = calm();
  w.wind[0] = {std::uint16_t(from_degrees * 182), std::int16_t(speed), std::uint16_t(lower_m),
               std::uint16_t(upper_m)};
  return w;
}

FlightPlanResult plan(int level, const WeatherBlock& wx = calm(), int course = 0,
                      bool limit300 = false, int type = B737, int distance = 1000) {
  FlightPlanResult r;
  EXPECT_TRUE(
      compute_flight_plan(type, distance, course, 30000, level, wx, r, "ABCDE", "XYZ", limit300));
  return r;
}

TEST(FlightPlan, WorkedB737ThousandMilesAtFl330) {
  FlightPlanResult r;
  auto total = compute_flight_plan(B737, 1000, 0, 30000, 330, calm(), r, "ABCDE", "XYZW", false);
  ASSERT_TRUE(total);
  EXPECT_EQ(*total, +r.total_fuel);

  EXPECT_EQ(+r.fuel[0], 405);  // 339 + 66
  EXPECT_EQ(+r.flow[0], 10500);
  EXPECT_EQ(+r.time[0].minutes, 1);  // S1 = 94 seconds
  EXPECT_EQ(+r.fuel[1], 780);
  EXPECT_EQ(+r.time[1].minutes, 9);
  EXPECT_EQ(+r.fuel[2], 1814);  // climb flow 8,709, not 8,710
  EXPECT_EQ(+r.flow[2], 6500);
  EXPECT_EQ(+r.time[2].minutes, 12);
  EXPECT_EQ(+r.true_airspeed, 442);
  EXPECT_EQ(+r.ground_speed, 442);
  EXPECT_EQ(+r.flow[3], 2547);
  EXPECT_EQ(+r.time[3].hours, 1);
  EXPECT_EQ(+r.time[3].minutes, 43);
  EXPECT_EQ(+r.fuel[3], 8794);
  EXPECT_EQ(+r.time[4].minutes, 11);
  EXPECT_EQ(+r.fuel[4], 447);  // 2400 x 11.2 / 60 lands a hair below 448: 1/60 is a double
  EXPECT_EQ(+r.flow[4], 1200);
  EXPECT_EQ(+r.fuel[5], 866);
  EXPECT_EQ(+r.time[5].minutes, 10);
  EXPECT_EQ(+r.fuel[6], 416);
  EXPECT_EQ(+r.time[6].minutes, 5);
  EXPECT_EQ(+r.reserve_fuel, 5000);
  EXPECT_EQ(+r.total_time.hours, 2);
  EXPECT_EQ(+r.total_time.minutes, 31);
  EXPECT_EQ(+r.total_fuel, 18522);
  std::int32_t sum = r.reserve_fuel;
  for (int i = 0; i < flight_phases; ++i) sum += r.fuel[i];
  EXPECT_EQ(+r.total_fuel, sum);

  EXPECT_EQ(+r.distance, 1000);
  EXPECT_EQ(+r.level, 330);
  EXPECT_STREQ(r.departure_code, "ABC");
  EXPECT_STREQ(r.destination_code, "XYZ");
  EXPECT_STREQ(r.aircraft_name, "B737");
  for (int i = 0; i < flight_phases; ++i) EXPECT_EQ(+r.time[i].seconds, 0);
}

TEST(FlightPlan, WindComponentAlongTheCourse) {
  struct Case {
    int course, from, speed, ground_speed;
  } cases[] = {
      {0, 0, 50, 442 - 50},    // headwind
      {0, 180, 50, 442 + 49},  // tailwind: the cosine of 180 degrees lies just above -1
      {180, 0, 50, 442 + 49},
      {10, 350, 50, 442 - 46},  // a 340-degree difference counts like 20 degrees
      {90, 0, 50, 442},         // cos of 90 degrees truncates to no component
  };
  for (const Case& c : cases) {
    FlightPlanResult r = plan(330, one_layer(c.from, c.speed), c.course);
    EXPECT_EQ(+r.true_airspeed, 442);
    EXPECT_EQ(+r.ground_speed, c.ground_speed) << c.course << " " << c.from;
  }
}

TEST(FlightPlan, WindLayerChosenByCruiseAltitudeInMetres) {
  // FL330 is 10,060 m.
  EXPECT_EQ(+plan(330, one_layer(0, 50, 9000, 11000)).ground_speed, 392);
  EXPECT_EQ(+plan(330, one_layer(0, 50, 9000, 10000)).ground_speed, 442);
  EXPECT_EQ(+plan(330, one_layer(0, 50, 10060, 10060)).ground_speed, 392);
  EXPECT_EQ(+plan(330, one_layer(0, 50, 10061, 20000)).ground_speed, 442);

  // A later matching layer replaces an earlier one; a non-matching one changes nothing.
  WeatherBlock wx = one_layer(0, 50);
  wx.wind[1] = {0, 20, 0, 11000};
  wx.wind[2] = {0, 90, 0, 5000};
  EXPECT_EQ(+plan(330, wx).ground_speed, 422);
}

TEST(FlightPlan, SpeedLimitAppliesUpToFl180) {
  FlightPlanResult free180 = plan(180);
  FlightPlanResult limited180 = plan(180, calm(), 0, true);
  EXPECT_EQ(+free180.true_airspeed, 412);
  EXPECT_EQ(+limited180.true_airspeed, 300);
  EXPECT_EQ(+limited180.ground_speed, 300);
  // The cruise flow falls with the square of the speed ratio.
  const long double ratio = 300.0L / 412.0L;
  EXPECT_NEAR(limited180.flow[3], free180.flow[3] * ratio * ratio, 1.0);
  EXPECT_GT(limited180.time[3].hours * 60 + limited180.time[3].minutes,
            free180.time[3].hours * 60 + free180.time[3].minutes);

  FlightPlanResult free190 = plan(190);
  FlightPlanResult limited190 = plan(190, calm(), 0, true);
  EXPECT_EQ(+limited190.true_airspeed, 414);
  EXPECT_EQ(std::memcmp(&free190, &limited190, sizeof free190), 0);
}

TEST(FlightPlan, NoRouteYetMeansNoCruise) {
  FlightPlanResult r = plan(330, calm(), 0, false, B737, 0);
  EXPECT_EQ(+r.fuel[3], 0);
  EXPECT_EQ(+r.time[3].hours, 0);
  EXPECT_EQ(+r.time[3].minutes, 0);
  EXPECT_EQ(+r.distance, 0);
}

TEST(FlightPlan, GroundSpeedBelowSixtyKnotsCountsAsOneMilePerMinute) {
  // A 400-knot headwind leaves 42 knots: the cruise takes one minute per remaining mile.
  FlightPlanResult r = plan(330, one_layer(0, 400));
  EXPECT_EQ(+r.ground_speed, 42);
  const int cruise = r.time[3].hours * 60 + r.time[3].minutes;
  EXPECT_EQ(cruise, 762);  // 1000 - (83 + 72.8 + 81.25) miles
}

TEST(FlightPlan, LowLevelsUseTheIntegerFlows) {
  FlightPlanResult r100 = plan(100);
  EXPECT_EQ(+r100.true_airspeed, 250);
  EXPECT_EQ(+r100.time[2].minutes, 1);  // only the extra climb minute
  FlightPlanResult r120 = plan(120);
  EXPECT_EQ(+r120.true_airspeed, 400);
  EXPECT_LT(+r120.flow[3], 3800 + 20 * 30);
  EXPECT_GT(+r120.flow[3], 0);
}

TEST(FlightPlan, TypeOrLevelOutsideTheTablePlansNothing) {
  struct Case {
    int type, level;
  } cases[] = {{-1, 330},   {5, 330},    {255, 330}, {-32768, 100}, {B737, 90},
               {B737, 340}, {B737, 335}, {4, 160},   {2, 380}};
  for (const Case& c : cases) {
    FlightPlanResult r;
    std::memset(&r, 0xAA, sizeof r);
    EXPECT_FALSE(compute_flight_plan(c.type, 1000, 0, 30000, c.level, calm(), r, "A", "B", false))
        << c.type << " " << c.level;
    const FlightPlanResult zero{};
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
  }
  EXPECT_EQ(aircraft_performance(5), nullptr);
  EXPECT_EQ(aircraft_performance(-1), nullptr);
}

TEST(FlightPlan, EveryTypeAndLevelGivesASanePlan) {
  for (int type = 0; type < aircraft_type_count; ++type) {
    for (int f = lowest_level; f <= highest_level(type); f += level_step) {
      FlightPlanResult r = plan(f, calm(), 0, false, type, 2000);
      EXPECT_GT(+r.true_airspeed, 0) << type << " FL" << f;
      for (int i = 0; i < flight_phases; ++i) EXPECT_GE(+r.fuel[i], 0) << type << " FL" << f;
      EXPECT_EQ(+r.level, f);
    }
  }
}

TEST(FlightPlan, RequestFromAssignment) {
  CareerRecord rec{};
  rec.departure = 3;
  rec.destination = 17;
  rec.aircraft = 3;
  rec.payload_kg = 2000;
  rec.route_weather.wind[0].speed = 33;
  FlightPlanRequest req{};
  req.distance = 500;
  req.course = 90;
  std::memcpy(req.departure_text, "ABCDE", 6);
  request_from_assignment(rec, req);
  EXPECT_EQ(+req.departure, 3);
  EXPECT_EQ(+req.destination, 17);
  EXPECT_EQ(+req.aircraft_type, 2);
  EXPECT_EQ(+req.payload_lb, 4405);
  EXPECT_EQ(+req.distance, 0);
  EXPECT_EQ(+req.course, 0);
  EXPECT_EQ(+req.route_weather.wind[0].speed, 33);
  EXPECT_STREQ(req.departure_text, "ABCDE");

  rec.aircraft = 0;  // no valid type: planning must refuse it
  request_from_assignment(rec, req);
  FlightPlanResult r;
  EXPECT_FALSE(compute_flight_plan(req, 330, false, r));
}

}  // namespace
}  // namespace zav
