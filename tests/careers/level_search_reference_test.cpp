// The level search against the frozen copy of the plain per-level computation it replaced:
// every figure of every level, the best and last plan and the too-long verdict, byte for byte,
// on a large random set of trips.
#include "careers/level_search_reference.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace zav {
namespace {

bool same(const FlightPlanResult& a, const FlightPlanResult& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A trip drawn from the whole range of every field the arithmetic reads: types just outside
// the table, every distance and course, payloads from none to wild, winds at any height.
FlightPlanRequest random_request(std::mt19937& rng) {
  auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.aircraft_type = std::int16_t(pick(-1, 5));
  switch (pick(0, 3)) {
    case 0: req.distance = std::uint16_t(pick(0, 400)); break;
    case 1: req.distance = std::uint16_t(pick(0, 6000)); break;
    default: req.distance = std::uint16_t(pick(0, 65535)); break;
  }
  req.course = std::int16_t(pick(0, 9) == 0 ? pick(-32768, 32767) : pick(0, 359));
  switch (pick(0, 4)) {
    case 0: req.payload_lb = std::int32_t(pick(INT32_MIN, INT32_MAX)); break;
    case 1: req.payload_lb = 0; break;
    default: req.payload_lb = std::int32_t(pick(0, 400000)); break;
  }
  std::memcpy(req.departure_text, "KAB X", 6);
  std::memcpy(req.destination_text, "LCD", 4);
  for (WindLayer& w : req.route_weather.wind) {
    if (pick(0, 3) == 0) continue;  // a layer left empty
    w.direction = std::uint16_t(pick(0, 65535));
    w.speed = std::int16_t(pick(0, 5) == 0 ? pick(-32768, 32767) : pick(0, 200));
    w.lower = std::uint16_t(pick(0, 12000));
    w.upper = std::uint16_t(pick(0, 5) == 0 ? pick(0, 65535) : w.lower + pick(0, 6000));
  }
  return req;
}

TEST(LevelSearchReference, EveryFigureOfEveryLevelIsTheSameOnRandomTrips) {
  std::mt19937 rng(29);
  int searched = 0;
  for (int n = 0; n < 8000; ++n) {
    const FlightPlanRequest req = random_request(rng);
    SCOPED_TRACE(testing::Message() << "trip " << n << " type " << +req.aircraft_type
                                    << " distance " << +req.distance << " course " << +req.course
                                    << " payload " << +req.payload_lb);
    const auto want = reference::search_best_level(req);
    const auto got = search_best_level(req);
    ASSERT_EQ(want.has_value(), got.has_value());
    if (want) {
      ++searched;
      ASSERT_TRUE(same(want->best, got->best));
      ASSERT_TRUE(same(want->last, got->last));
    }
    ASSERT_EQ(reference::plan_too_long(req), plan_too_long(req));
    for (bool limit300 : {false, true}) {
      const std::vector<FlightPlanResult> all = plans_for_all_levels(req, limit300);
      const int top = reference::highest_level(req.aircraft_type);
      ASSERT_EQ(all.size(), top == 0 ? 0u : std::size_t((top - lowest_level) / level_step + 1));
      for (std::size_t i = 0; i < all.size(); ++i) {
        FlightPlanResult want_plan;
        reference::compute_flight_plan(req, int(lowest_level + level_step * i), limit300, want_plan);
        ASSERT_TRUE(same(want_plan, all[i])) << "level " << +all[i].level;
      }
    }
    // One level alone, with its cruise minutes, valid or not (FL95, FL380 and one past the top).
    for (int level : {95, 100, 180, 190, 380, reference::highest_level(req.aircraft_type) + 10}) {
      for (bool limit300 : {false, true}) {
        FlightPlanResult want_plan, got_plan;
        long want_min = -1, got_min = -1;
        const auto wt = reference::compute_flight_plan(req, level, limit300, want_plan, &want_min);
        const auto gt = compute_flight_plan(req, level, limit300, got_plan, &got_min);
        ASSERT_EQ(wt, gt) << "level " << level;
        ASSERT_EQ(want_min, got_min) << "level " << level;
        ASSERT_TRUE(same(want_plan, got_plan)) << "level " << level;
      }
    }
  }
  EXPECT_GT(searched, 5000);  // most trips are of a real type
}

// The truncation the plans rely on, against the language's own conversion: each side of every
// whole number near zero, the 32-bit limits and one past them, NaN and infinities.
TEST(LevelSearchReference, TruncationMatchesTheConversionItReplaces) {
  std::vector<long double> xs = {0.0L, -0.0L, 0.5L, -0.5L, 0.9999999999L, -0.9999999999L,
                                 1.0L, -1.0L, 2147483646.999L, 2147483647.0L, 2147483648.0L,
                                 -2147483647.999L, -2147483648.0L, -2147483649.0L, 1e300L, -1e300L,
                                 std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity(),
                                 std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::denorm_min(),
                                 std::numeric_limits<long double>::min()};
  for (int i = -70000; i <= 70000; ++i) {
    xs.push_back(i);
    xs.push_back(std::nextafter(static_cast<long double>(i), 1e9L));
    xs.push_back(std::nextafter(static_cast<long double>(i), -1e9L));
  }
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> wide(-3e9, 3e9);
  for (int i = 0; i < 200000; ++i) xs.push_back(static_cast<long double>(wide(rng)) / 7.0L);
  for (long double x : xs) ASSERT_EQ(reference::trunc32(x), zav::trunc32(x)) << double(x);
}

}  // namespace
}  // namespace zav
