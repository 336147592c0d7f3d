// The plan of one cruise level. The arithmetic reproduces the plans pilots have always been
// given: long double intermediates, the constants as doubles, divisions by 60 and 3600 as
// multiplications by their double reciprocals, truncation where a value becomes an integer.
#include "careers/flight_plan.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "careers/aircraft_performance.hpp"
#include "careers/units.hpp"

namespace zav {
namespace {

using LD = long double;
// Computes fuel, time and speeds for seven flight phases at one cruise level. A rough trip fuel
// first sets the weights; climb and descent then fix how much distance is left for cruise, so the
// phases must be worked out in that order. Weight, speed limit and wind adjust the cruise figures,
// and the phase fuels plus the reserve make the total. The reciprocals are rounded as doubles
// before widening, which affects results that are truncated later.
constexpr LD per_60 = static_cast<LD>(1.0 / 60.0);
constexpr LD per_3600 = static_cast<LD>(1.0 / 3600.0);
constexpr LD per_mille = static_cast<LD>(0.001);
constexpr LD per_cent = static_cast<LD>(0.01);
constexpr LD radians_per_degree = static_cast<LD>(0.01745329277777778);

// Copies at most three characters, so the fourth byte stays zero and shorter codes are
// zero-padded.
void copy_code(char (&dst)[4], std::string_view text) {
  std::memset(dst, 0, sizeof dst);
  for (std::size_t i = 0; i < 3 && i < text.size() && text[i] != '\0'; ++i) dst[i] = text[i];
}

FormTime minutes_only(int minutes) {
  return {0, std::int16_t(minutes), 0};
}

// The cosine of a whole number of degrees, as std::cos gives it. A trip is planned several
// times over with the same course and winds (the search, every level, the check for plans too
// long, each type of a comparison), and the cosine beyond a quarter turn takes the library's
// slow way, so the last few angles are kept.
LD cos_degrees(int degrees) {
  struct Kept {
    int degrees;
    bool set;
    LD value;
  };
  thread_local Kept kept[8]{};
  Kept& k = kept[static_cast<unsigned>(degrees) % std::size(kept)];
  if (!k.set || k.degrees != degrees)
    k = {degrees, true, std::cos(static_cast<LD>(degrees) * radians_per_degree)};
  return k.value;
}

}  // namespace

// What a level of a type gives whatever the trip: climb and descent, the distance they and the
// approach cover, the cruise speed with the 300-knot limit off and on, the cruise flow.
struct TripPlan::LevelFigures {
  int climb_minutes;
  std::int32_t climb_fuel;
  int descent_minutes;
  std::int32_t descent_fuel;
  LD fixed_distance;   // approach, descent and climb, nautical miles
  std::uint16_t alt;   // cruise altitude, metres
  int speed[2];        // true airspeed, the limit off and on
  LD speed_factor[2];  // the flow's factor for the speed, the limit off and on
  int low_flow;        // FL150 and below, lb per hour per engine
  LD high_flow;        // above FL150
};

namespace {

using LevelFigures = TripPlan::LevelFigures;

LevelFigures figures_of(const AircraftPerformance& p, int type, int f) {
  LevelFigures l{};
  const int E = p.engines;

  // Climb from FL100.
  const LD cm = static_cast<LD>(f - 100) / p.climb_rate + p.extra_climb_minutes;
  const std::int32_t cf = trunc32(static_cast<LD>(E * p.climb_flow) * (1.0L - per_mille * f));
  l.climb_minutes = trunc32(cm);
  l.climb_fuel = trunc32(static_cast<LD>(cf) * cm * per_60);

  // Cruise speed and the 300-knot limit below FL180.
  int spd = p.true_airspeed[(f - lowest_level) / level_step];
  if (f <= 100 && spd > 250) spd = 250;
  l.speed[0] = l.speed[1] = spd;
  l.speed_factor[0] = l.speed_factor[1] = 1.0L;
  if (f <= 180 && spd > 300) {
    const LD r = 300.0L / spd;
    l.speed_factor[1] = r * r;
    l.speed[1] = 300;
  }
  l.alt = std::uint16_t(f * 10000 / 328);

  LD cd = static_cast<LD>(p.climb_descent_speed) * cm * per_60;
  if (cd < 0) cd = 0;

  // Descent to FL50.
  const LD dm = static_cast<LD>(f - 50) / p.descent_rate;
  l.descent_minutes = trunc32(dm);
  l.descent_fuel = trunc32(static_cast<LD>(E * p.descent_flow) * dm * per_60);
  LD dd = static_cast<LD>(p.climb_descent_speed) * dm * per_60;
  if (dd < 0) dd = 0;

  const int k = type == 4 ? 50 : 83;
  l.fixed_distance = k + dd + cd;

  if (f <= 150) {
    l.low_flow = f <= 100 ? p.low_level_flow : p.flow_fl150 + 20 * (150 - f);
  } else {
    l.high_flow =
        f <= 250
            ? p.flow_fl250 + static_cast<LD>((p.flow_fl150 - p.flow_fl250) * (250 - f)) * per_cent
            : p.flow_fl250 + static_cast<LD>((p.flow_fl350 - p.flow_fl250) * (f - 250)) * per_cent;
  }
  return l;
}

using TypeLevels = std::array<LevelFigures, level_places>;

// Worked out once for every type, on first use.
const TypeLevels& levels_of(int type) {
  static const auto table = [] {
    std::array<TypeLevels, aircraft_type_count> t{};
    for (int type = 0; type < aircraft_type_count; ++type)
      for (int i = 0; i < level_places; ++i)
        t[type][i] = figures_of(*aircraft_performance(type), type, lowest_level + i * level_step);
    return t;
  }();
  return table[type];
}

}  // namespace

int highest_level(int type) {
  const AircraftPerformance* p = aircraft_performance(type);
  return p ? p->highest_level : 0;
}

// The step test also keeps (level - lowest_level) / level_step an exact index into the airspeed
// table.
bool valid_level(int type, int level) {
  const AircraftPerformance* p = aircraft_performance(type);
  return p != nullptr && level >= lowest_level && level <= p->highest_level &&
         (level - lowest_level) % level_step == 0;
}

TripPlan::TripPlan(int type, int distance, int course, std::int32_t payload_lb,
                   const WeatherBlock& route_weather, std::string_view departure_text,
                   std::string_view destination_text)
    : performance_(aircraft_performance(type)),
      distance_(distance),
      weight_factor_(0),
      layers_{} {
  std::memset(&fixed_, 0, sizeof fixed_);
  if (performance_ == nullptr) return;
  levels_ = levels_of(type).data();
  const AircraftPerformance& p = *performance_;
  const int E = p.engines;
  const int b = distance;
  FlightPlanResult& out = fixed_;

  // Take-off: the rough trip fuel only sets the take-off weight.
  const std::int32_t x1 = wrap32(std::int64_t(E) * p.flow_fl350 * (b / p.nominal_speed + 1));
  const std::int32_t tow = wrap32(std::int64_t(x1) + p.empty_weight + payload_lb);
  const std::int16_t s1 =
      std::int16_t(trunc32(static_cast<LD>(tow) * p.takeoff_seconds / p.reference_weight));
  const int t1 = s1 / 60;
  out.fuel[0] = wrap32(
      std::int64_t(trunc32(static_cast<LD>(std::int64_t(E) * p.climb_flow * s1) * per_3600)) +
      (p.takeoff_flow - p.climb_flow) * E / 120);
  out.flow[0] = std::int16_t(p.takeoff_flow);

  // Low-level departure completes the first ten minutes.
  const int t2 = 10 - t1 > 0 ? 10 - t1 : 0;
  out.fuel[1] = E * t2 * p.low_level_flow / 60;
  out.flow[1] = std::int16_t(p.low_level_flow);
  out.flow[2] = std::int16_t(p.climb_flow);
  out.flow[4] = std::int16_t(p.descent_flow);

  // The cruise flow scales with the square root of the mean weight.
  const std::int32_t mw = wrap32(std::int64_t(x1 / 2) + p.empty_weight + payload_lb);
  weight_factor_ = std::sqrt(static_cast<LD>(mw) / p.reference_weight);

  // Each layer's wind along the mean course; a level takes the last layer it lies in.
  for (std::size_t i = 0; i < std::size(layers_); ++i) {
    const WindLayer& w = route_weather.wind[i];
    const int diff = course - int(w.direction / 182);
    // A calm layer has no component whatever the angle: its cosine is not worked out.
    layers_[i] = {w.lower, w.upper,
                  w.speed == 0 ? 0 : trunc32(static_cast<LD>(w.speed) * cos_degrees(diff))};
  }

  // Approach and the final five minutes.
  out.fuel[5] = E * p.low_level_flow / 6;
  out.flow[5] = std::int16_t(p.low_level_flow);
  out.fuel[6] = E * p.phase7_flow / 12;
  out.flow[6] = std::int16_t(p.phase7_flow);
  out.reserve_fuel = p.reserve_fuel;

  out.time[0] = minutes_only(t1);
  out.time[1] = minutes_only(t2);
  out.time[5] = minutes_only(10);
  out.time[6] = minutes_only(5);
  out.distance = std::uint16_t(b);
  copy_code(out.departure_code, departure_text);
  copy_code(out.destination_code, destination_text);
  std::memcpy(out.aircraft_name, p.name, sizeof out.aircraft_name);
}

TripPlan::TripPlan(const FlightPlanRequest& req)
    : TripPlan(req.aircraft_type, req.distance, req.course, req.payload_lb, req.route_weather,
               fixed_text(req.departure_text), fixed_text(req.destination_text)) {}

std::optional<std::int32_t> TripPlan::not_planned(FlightPlanResult& out) {
  std::memset(&out, 0, sizeof out);
  return std::nullopt;
}

std::int32_t TripPlan::plan_level(int level, bool limit300, FlightPlanResult& out,
                                  long* cruise_minutes) const {
  const AircraftPerformance& p = *performance_;
  const LevelFigures& l = levels_[(level - lowest_level) / level_step];
  out = fixed_;
  const int E = p.engines;
  const int b = distance_;
  const int f = level;

  out.fuel[2] = l.climb_fuel;
  out.fuel[4] = l.descent_fuel;
  const int spd = l.speed[limit300];
  out.true_airspeed = std::int16_t(spd);

  // The wind of the layer at cruise altitude.
  int wc = 0;
  for (const Layer& w : layers_)
    if (w.lower <= l.alt && l.alt <= w.upper) wc = w.wind_component;
  const int gs = spd - wc;
  out.ground_speed = std::int16_t(gs);

  // Cruise covers what climb, descent and the fixed approach distance leave of the trip.
  LD d0 = l.fixed_distance;
  if (b < d0) d0 = b;
  LD g = static_cast<LD>(gs) * per_60;
  if (g < 1.0L) g = 1.0L;
  const LD ff = l.speed_factor[limit300] * weight_factor_;
  const LD cmin = (b - d0) / g;
  const std::int16_t m = std::int16_t(trunc32(cmin));
  if (cruise_minutes)
    *cruise_minutes = cmin < 2147483647.0L ? trunc32(cmin)
                      : cmin < LD(LONG_MAX) ? long(cmin)
                                            : LONG_MAX;

  if (f <= 150) {
    const int flow = l.low_flow;
    out.flow[3] = std::int16_t(trunc32(flow * ff));
    out.fuel[3] = trunc32(static_cast<LD>(flow * E) * ff * cmin) / 60;
  } else {
    const LD ffl = l.high_flow * ff;
    out.flow[3] = std::int16_t(trunc32(ffl));
    out.fuel[3] = trunc32(E * ffl * cmin * per_60);
  }

  std::int64_t total = p.reserve_fuel;
  for (int i = 0; i < flight_phases; ++i) total += out.fuel[i];
  out.total_fuel = wrap32(total);

  const int t1 = fixed_.time[0].minutes;
  const int t2 = fixed_.time[1].minutes;
  out.time[2] = minutes_only(l.climb_minutes);
  out.time[3] = {std::int16_t(m / 60), std::int16_t(m % 60), 0};
  out.time[4] = minutes_only(l.descent_minutes);
  const int total_minutes = t1 + t2 + l.climb_minutes + l.descent_minutes + m + 10 + 5;
  out.total_time = {std::int16_t(total_minutes / 60), std::int16_t(total_minutes % 60), 0};
  out.level = std::uint16_t(f);
  return wrap32(total);
}

std::optional<std::int32_t> compute_flight_plan(int type, int distance, int course,
                                                std::int32_t payload_lb, int level,
                                                const WeatherBlock& route_weather,
                                                FlightPlanResult& out,
                                                std::string_view departure_text,
                                                std::string_view destination_text, bool limit300,
                                                long* cruise_minutes) {
  if (!valid_level(type, level)) {
    std::memset(&out, 0, sizeof out);
    return std::nullopt;
  }
  return TripPlan(type, distance, course, payload_lb, route_weather, departure_text,
                  destination_text)
      .plan(level, limit300, out, cruise_minutes);
}

std::optional<std::int32_t> compute_flight_plan(const FlightPlanRequest& req, int level,
                                                bool limit300, FlightPlanResult& out,
                                                long* cruise_minutes) {
  return compute_flight_plan(req.aircraft_type, req.distance, req.course, req.payload_lb, level,
                             req.route_weather, out, fixed_text(req.departure_text),
                             fixed_text(req.destination_text), limit300, cruise_minutes);
}

void request_from_assignment(const CareerRecord& rec, FlightPlanRequest& req) {
  req.departure = rec.departure;
  req.destination = rec.destination;
  // The record counts aircraft from 1: a stored 1 becomes type 0, and a stored 0 becomes -1, which
  // the plan refuses.
  req.aircraft_type = std::int16_t(rec.aircraft - 1);
  req.payload_lb = kg_to_lb(rec.payload_kg);
  req.distance = 0;
  req.course = 0;
  req.route_weather = rec.route_weather;
}

}  // namespace zav
