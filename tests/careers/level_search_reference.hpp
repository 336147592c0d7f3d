// A frozen copy of the fuel plan's arithmetic as it stood before the level search was prepared
// once per trip: one level computed from scratch, truncation by the language's conversion. The
// level search is checked against it figure by figure, and the level-search benchmark times it
// beside the search. Keep it unchanged.
#pragma once
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "careers/aircraft_performance.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/units.hpp"

namespace zav {
namespace reference {

using LD = long double;
// Each factor is rounded to double before it is widened, and that rounding error is part of the
// result. A product that is whole in exact arithmetic can land just under the integer and truncate
// one lower, so 1.0L / 60 would change some figures.
constexpr LD per_60 = static_cast<LD>(1.0 / 60.0);
constexpr LD per_3600 = static_cast<LD>(1.0 / 3600.0);
constexpr LD per_mille = static_cast<LD>(0.001);
constexpr LD per_cent = static_cast<LD>(0.01);
constexpr LD radians_per_degree = static_cast<LD>(0.01745329277777778);

// Converting an out-of-range or NaN value to an integer is undefined in C++, so NaN becomes 0 and
// large values stop at the 32-bit limits. The NaN test comes first because NaN fails both
// comparisons. Fractions drop toward zero: -49.9 gives -49.
inline std::int32_t trunc32(long double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

// Clearing all four bytes first guarantees the terminator, since at most three characters are
// written.
inline void copy_code(char (&dst)[4], std::string_view text) {
  std::memset(dst, 0, sizeof dst);
  for (std::size_t i = 0; i < 3 && i < text.size() && text[i] != '\0'; ++i) dst[i] = text[i];
}

inline FormTime minutes_only(int minutes) {
  return {0, std::int16_t(minutes), 0};
}

// Passing this check keeps the airspeed table index in range. With steps of 10 from FL100, FL335
// fails because 235 leaves a remainder of 5.
inline bool valid_level(int type, int level) {
  const AircraftPerformance* p = aircraft_performance(type);
  return p != nullptr && level >= lowest_level && level <= p->highest_level &&
         (level - lowest_level) % level_step == 0;
}

inline std::optional<std::int32_t> compute_flight_plan(int type, int distance, int course,
                                                std::int32_t payload_lb, int level,
                                                const WeatherBlock& route_weather,
                                                FlightPlanResult& out,
                                                std::string_view departure_text,
                                                std::string_view destination_text, bool limit300,
                                                long* cruise_minutes) {
  std::memset(&out, 0, sizeof out);
  if (!reference::valid_level(type, level)) return std::nullopt;
  const AircraftPerformance& p = *aircraft_performance(type);
  const int E = p.engines;
  const int b = distance;
  const int f = level;

  // The division is between integers, so fuel is estimated in whole hours plus one: 1500 / 455 + 1
  // is 4, not 4.3.
  const std::int32_t x1 = wrap32(std::int64_t(E) * p.flow_fl350 * (b / p.nominal_speed + 1));
  const std::int32_t tow = wrap32(std::int64_t(x1) + p.empty_weight + payload_lb);
  const std::int16_t s1 =
      std::int16_t(trunc32(static_cast<LD>(tow) * p.takeoff_seconds / p.reference_weight));
  const int t1 = s1 / 60;
  // The second term adds the extra take-off flow for 30 seconds, hence 120 rather than 3600.
  out.fuel[0] = wrap32(
      std::int64_t(trunc32(static_cast<LD>(std::int64_t(E) * p.climb_flow * s1) * per_3600)) +
      (p.takeoff_flow - p.climb_flow) * E / 120);
  out.flow[0] = std::int16_t(p.takeoff_flow);

  // Tops the take-off minutes up to ten, and gives zero if the take-off alone takes that long.
  const int t2 = 10 - t1 > 0 ? 10 - t1 : 0;
  out.fuel[1] = E * t2 * p.low_level_flow / 60;
  out.flow[1] = std::int16_t(p.low_level_flow);

  // Fuel and distance use the fractional minutes while the displayed time is truncated: 14.5
  // minutes burns fuel for 14.5 but shows 14.
  const LD cm = static_cast<LD>(f - 100) / p.climb_rate + p.extra_climb_minutes;
  const std::int32_t cf = trunc32(static_cast<LD>(E * p.climb_flow) * (1.0L - per_mille * f));
  const int climb_minutes = trunc32(cm);
  out.fuel[2] = trunc32(static_cast<LD>(cf) * cm * per_60);
  out.flow[2] = std::int16_t(p.climb_flow);

  int spd = p.true_airspeed[(f - lowest_level) / level_step];
  if (f <= 100 && spd > 250) spd = 250;
  LD sf = 1.0L;
  // Cruise flow scales with the square of the speed ratio. Cutting 412 knots to 300 gives about
  // 0.53.
  if (f <= 180 && limit300 && spd > 300) {
    const LD r = 300.0L / spd;
    sf = r * r;
    spd = 300;
  }
  out.true_airspeed = std::int16_t(spd);

  // Converts hundreds of feet to metres, the unit of the layer bounds: 330 gives 10060.
  const std::uint16_t alt = std::uint16_t(f * 10000 / 328);
  int wc = 0;
  // There is no break, so the last matching layer wins. Direction is where the wind blows from, so
  // a positive component is a headwind and is subtracted from the airspeed. Cosine is periodic, so
  // the difference needs no normalising.
  for (const WindLayer& w : route_weather.wind) {
    if (w.lower <= alt && alt <= w.upper) {
      const int diff = course - int(w.direction / 182);
      wc = trunc32(static_cast<LD>(w.speed) * std::cos(static_cast<LD>(diff) * radians_per_degree));
    }
  }
  const int gs = spd - wc;
  out.ground_speed = std::int16_t(gs);

  LD cd = static_cast<LD>(p.climb_descent_speed) * cm * per_60;
  if (cd < 0) cd = 0;

  const LD dm = static_cast<LD>(f - 50) / p.descent_rate;
  const int descent_minutes = trunc32(dm);
  out.fuel[4] = trunc32(static_cast<LD>(E * p.descent_flow) * dm * per_60);
  out.flow[4] = std::int16_t(p.descent_flow);
  LD dd = static_cast<LD>(p.climb_descent_speed) * dm * per_60;
  if (dd < 0) dd = 0;

  const int k = type == 4 ? 50 : 83;
  LD d0 = k + dd + cd;
  // On a trip shorter than climb plus descent the cruise shrinks to zero, but climb and descent
  // fuel stay in full.
  if (b < d0) d0 = b;
  // The floor of one mile per minute also keeps a headwind stronger than the airspeed from giving
  // a zero or negative divisor.
  LD g = static_cast<LD>(gs) * per_60;
  if (g < 1.0L) g = 1.0L;
  const std::int32_t mw = wrap32(std::int64_t(x1 / 2) + p.empty_weight + payload_lb);
  const LD ff = sf * std::sqrt(static_cast<LD>(mw) / p.reference_weight);
  const LD cmin = (b - d0) / g;
  const std::int16_t m = std::int16_t(trunc32(cmin));
  // Reported before the 16-bit narrowing that m undergoes, so plan_too_long can judge durations m
  // cannot hold.
  if (cruise_minutes) *cruise_minutes = cmin < LD(LONG_MAX) ? long(cmin) : LONG_MAX;

  if (f <= 150) {
    const int flow = f <= 100 ? p.low_level_flow : p.flow_fl150 + 20 * (150 - f);
    out.flow[3] = std::int16_t(trunc32(flow * ff));
    // Truncates before the integer division by 60, unlike the higher levels, which multiply by
    // per_60 and truncate once. Merging the two could shift results by a pound.
    out.fuel[3] = trunc32(static_cast<LD>(flow * E) * ff * cmin) / 60;
  } else {
    // Interpolates between the FL150, FL250 and FL350 flows and extrapolates above FL350: FL370
    // uses 120 hundredths of the last difference.
    const LD flow =
        f <= 250
            ? p.flow_fl250 + static_cast<LD>((p.flow_fl150 - p.flow_fl250) * (250 - f)) * per_cent
            : p.flow_fl250 + static_cast<LD>((p.flow_fl350 - p.flow_fl250) * (f - 250)) * per_cent;
    const LD ffl = flow * ff;
    out.flow[3] = std::int16_t(trunc32(ffl));
    out.fuel[3] = trunc32(E * ffl * cmin * per_60);
  }

  out.fuel[5] = E * p.low_level_flow / 6;
  out.flow[5] = std::int16_t(p.low_level_flow);
  out.fuel[6] = E * p.phase7_flow / 12;
  out.flow[6] = std::int16_t(p.phase7_flow);

  out.reserve_fuel = p.reserve_fuel;
  std::int64_t total = p.reserve_fuel;
  for (int i = 0; i < flight_phases; ++i) total += out.fuel[i];
  out.total_fuel = wrap32(total);

  out.time[0] = minutes_only(t1);
  out.time[1] = minutes_only(t2);
  out.time[2] = minutes_only(climb_minutes);
  out.time[3] = {std::int16_t(m / 60), std::int16_t(m % 60), 0};
  out.time[4] = minutes_only(descent_minutes);
  out.time[5] = minutes_only(10);
  out.time[6] = minutes_only(5);
  // Adds the already truncated phase minutes, so the total agrees with the phases shown.
  const int total_minutes = t1 + t2 + climb_minutes + descent_minutes + m + 10 + 5;
  out.total_time = {std::int16_t(total_minutes / 60), std::int16_t(total_minutes % 60), 0};

  out.distance = std::uint16_t(b);
  out.level = std::uint16_t(f);
  copy_code(out.departure_code, departure_text);
  copy_code(out.destination_code, destination_text);
  std::memcpy(out.aircraft_name, p.name, sizeof out.aircraft_name);
  return wrap32(total);
}

inline std::optional<std::int32_t> compute_flight_plan(const FlightPlanRequest& req, int level,
                                                bool limit300, FlightPlanResult& out,
                                                long* cruise_minutes = nullptr) {
  // The qualifier prevents argument-dependent lookup from also finding a zav function of the same
  // name through FlightPlanRequest.
  return reference::compute_flight_plan(req.aircraft_type, req.distance, req.course, req.payload_lb, level,
                             req.route_weather, out, fixed_text(req.departure_text),
                             fixed_text(req.destination_text), limit300, cruise_minutes);
}

inline int highest_level(int type) {
  const AircraftPerformance* p = aircraft_performance(type);
  return p ? p->highest_level : 0;
}

inline std::optional<LevelSearch> search_best_level(const FlightPlanRequest& req) {
  const int top = reference::highest_level(req.aircraft_type);
  if (top == 0) return std::nullopt;
  LevelSearch s{};
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  for (int f = lowest_level; f <= top; f += level_step) {
    const std::int32_t total = reference::compute_flight_plan(req, f, false, s.last).value_or(best);
    // The strict comparison keeps the lowest level on a tie. A refused plan yields best itself and
    // so cannot win. After the loop, s.last holds the highest level, whichever was best.
    if (total < best) {
      best = total;
      s.best = s.last;
    }
  }
  return s;
}

inline bool plan_too_long(const FlightPlanRequest& req) {
  const int top = reference::highest_level(req.aircraft_type);
  // Both speed settings are tried because the limit can lengthen the cruise at FL180 and below.
  // One overlong level is enough; an unknown type returns false.
  for (bool limit300 : {false, true})
    for (int f = lowest_level; top != 0 && f <= top; f += level_step) {
      FlightPlanResult r;
      long minutes = 0;
      if (reference::compute_flight_plan(req, f, limit300, r, &minutes) && minutes > kCruiseMinutesMax) return true;
    }
  return false;
}

}  // namespace reference
}  // namespace zav
