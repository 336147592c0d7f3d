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

// One calm plan per type, worked by hand from the performance rows. "a hair below" marks a
// product of an integer and the double 1/3600, 1/60 or 0.001 that lands just under the integer
// it would be in exact arithmetic, and so truncates to the one below.
//
// B767, 1,500 nm, 50,000 lb, FL350: X1 = 2 x 5300 x (1500/455 + 1) = 42,400; TOW = 272,400;
//   S1 = trunc(272,400 x 200 / 275,000) = 198, T1 = 3; phase 1 = trunc(2 x 13,000 x 198 / 3600)
//   (1430, a hair below: 1429) + 6000 / 120 = 1,479; phase 2 = 2 x 7 x 4800 / 60 = 1,120;
//   CM = 250/20 + 2 = 14.5; CF = trunc(26,000 x 0.65) = 16,899 (a hair below); phase 3 =
//   trunc(16,899 x 14.5 / 60) = 4,083; DM = 300/25 = 12, phase 5 = 2400 x 12 / 60 = 479 (a hair
//   below); D0 = 83 + 78 + 94.25 = 255.25; cruise (1500 - 255.25) / (466/60) = 160.27 min = 2:40;
//   MW = 251,200, FF = sqrt(251,200 / 275,000) = 0.955748; flow 5300 x FF = 5065.47 shown 5065,
//   phase 4 = trunc(2 x 5065.47 x 160.27 / 60) = 27,061; approach 2 x 4800 / 6 = 1,600; final
//   2 x 6000 / 12 = 1,000; reserve 10,600; total 47,422 lb; 3 + 7 + 14 + 12 + 160 + 15 = 3:31.
// B747, 3,000 nm, 100,000 lb, FL370: X1 = 4 x 5115 x 7 = 143,220; TOW = 623,220; S1 =
//   trunc(239.7) = 239, T1 = 3; phase 1 = 3824 (a hair below: 3823) + 10,400 / 120 = 3,909;
//   phase 2 = 4 x 7 x 4200 / 60 = 1,960; CM = 13.5 + 3 = 16.5; CF = trunc(57,600 x 0.63) =
//   36,287 (a hair below); phase 3 = trunc(36,287 x 16.5 / 60) = 9,978; DM = 12.8, phase 5 =
//   4800 x 12.8 / 60 = 1,023 (a hair below); D0 = 83 + 85.33 + 110 = 278.33; cruise
//   2721.67 / 8 = 340.21 min = 5:40; flow 4870 + 245 x 120 x 0.01 = 5164, FF =
//   sqrt(551,610 / 650,000) = 0.921212, shown 4757, phase 4 = trunc(4 x 4757.137 x 340.21 / 60)
//   = 107,894; approach 2,800; final 2,000; reserve 20,450; total 150,014 lb; time 6:33.
// A320, 800 nm, 30,000 lb, FL310: X1 = 2 x 2500 x 2 = 10,000; TOW = 125,000; S1 = 85, T1 = 1;
//   phase 1 = trunc(354.17) + 13,800 / 120 = 469; phase 2 = 2 x 9 x 2700 / 60 = 810; CM = 11.5;
//   CF = trunc(15,000 x 0.69) = 10,349 (a hair below); phase 3 = trunc(1983.56) = 1,983; DM =
//   10.4, phase 5 = 1200 x 10.4 / 60 = 207 (a hair below); true airspeed 439 (the first place
//   after the 2-knot steps); D0 = 83 + 67.6 + 74.75 = 225.35; cruise 574.65 / (439/60) = 78.54
//   min = 1:18; flow 3500 - 1000 x 60 x 0.01 = 2900, FF = sqrt(120,000 / 132,000) = 0.953463,
//   shown 2765, phase 4 = trunc(2 x 2765.04 x 78.54 / 60) = 7,238; approach 900; final
//   2 x 2300 / 12 = 383; reserve 5,000; total 16,990 lb; time 2:04.
// S360, 300 nm, 5,000 lb, FL150: X1 = 2 x 670 x 2 = 2,680; TOW = 24,680; S1 = 148, T1 = 2;
//   phase 1 = 74 (a hair below: 73) + 600 / 120 = 78; phase 2 = 2 x 8 x 900 / 60 = 240; CM =
//   5 + 5 = 10; CF = trunc(1800 x 0.85) = 1,529 (a hair below); phase 3 = trunc(254.83) = 254;
//   DM = 10, phase 5 = trunc(66.67) = 66; the fixed distance is 50: D0 = 50 + 25 + 25 = 100;
//   cruise 200 / (170/60) = 70.59 min = 1:10; FL150 takes the integer flow 670, FF =
//   sqrt(23,340 / 20,000) = 1.080278, shown 723, phase 4 = trunc(670 x 2 x FF x 70.59) / 60 =
//   1,703; approach 2 x 900 / 6 = 300; final 2 x 600 / 12 = 100; reserve 1,200; total 3,941 lb;
//   time 1:55.
TEST(FlightPlan, WorkedPlanOfEveryOtherType) {
  struct Case {
    int type, distance, payload, level;
    std::int32_t fuel[flight_phases], total;
    std::int16_t flow[flight_phases];
    int minutes[flight_phases];  // phase 4 in minutes
    int total_minutes, true_airspeed;
  } cases[] = {
      // clang-format off
      {1, 1500, 50000, 350, {1479, 1120, 4083, 27061, 479, 1600, 1000}, 47422,
       {16000, 4800, 13000, 5065, 1200, 4800, 6000}, {3, 7, 14, 160, 12, 10, 5}, 211, 466},
      {2, 3000, 100000, 370, {3909, 1960, 9978, 107894, 1023, 2800, 2000}, 150014,
       {17000, 4200, 14400, 4757, 1200, 4200, 6000}, {3, 7, 16, 340, 12, 10, 5}, 393, 480},
      {3, 800, 30000, 310, {469, 810, 1983, 7238, 207, 900, 383}, 16990,
       {14400, 2700, 7500, 2765, 600, 2700, 2300}, {1, 9, 11, 78, 10, 10, 5}, 124, 439},
      {4, 300, 5000, 150, {78, 240, 254, 1703, 66, 300, 100}, 3941,
       {1200, 900, 900, 723, 200, 900, 600}, {2, 8, 10, 70, 10, 10, 5}, 115, 170},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(aircraft_performance(c.type)->name);
    FlightPlanResult r;
    const auto total = compute_flight_plan(c.type, c.distance, 0, c.payload, c.level, calm(), r,
                                           "ABC", "XYZ", false);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, c.total);
    EXPECT_EQ(+r.total_fuel, c.total);
    EXPECT_EQ(+r.reserve_fuel, aircraft_performance(c.type)->reserve_fuel);
    for (int i = 0; i < flight_phases; ++i) {
      EXPECT_EQ(+r.fuel[i], c.fuel[i]) << "phase " << i + 1;
      EXPECT_EQ(+r.flow[i], c.flow[i]) << "phase " << i + 1;
      EXPECT_EQ(r.time[i].hours * 60 + r.time[i].minutes, c.minutes[i]) << "phase " << i + 1;
      EXPECT_LT(+r.time[i].minutes, 60);
    }
    EXPECT_EQ(r.total_time.hours * 60 + r.total_time.minutes, c.total_minutes);
    EXPECT_LT(+r.total_time.minutes, 60);
    EXPECT_EQ(+r.true_airspeed, c.true_airspeed);
    EXPECT_EQ(+r.ground_speed, c.true_airspeed);
    EXPECT_STREQ(r.aircraft_name, aircraft_performance(c.type)->name);
  }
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
