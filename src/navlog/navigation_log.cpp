// The navigation log: the route cut at the top of climb and descent, placed by the ground the
// aircraft covers in the wind, and every piece flown on its own course with its own wind.
#include "navlog/navigation_log.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "careers/aircraft_performance.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/units.hpp"
#include "network/route_points.hpp"

namespace zav {
namespace {

constexpr double rad = std::numbers::pi / 180.0;

int norm360(long v) {
  v %= 360;
  return int(v < 0 ? v + 360 : v);
}

int minutes_of(const FormTime& t) {
  return t.hours * 60 + t.minutes;
}

std::string point_name(const RouteLeg& r) {
  std::string s(r.point, strnlen(r.point, sizeof r.point));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The layer of the route weather at an altitude, as the plan picks its cruise wind: the last
// layer whose band holds the altitude in metres.
const WindLayer* wind_at(const WeatherBlock& w, int level) {
  const std::uint16_t alt = std::uint16_t(level * 10000 / 328);
  const WindLayer* found = nullptr;
  for (const WindLayer& l : w.wind)
    if (l.lower <= alt && alt <= l.upper) found = &l;
  return found;
}

// The wind triangle: correction angle in degrees and ground speed; `flyable` false when the
// crosswind reaches the airspeed or the ground speed is not above zero.
struct Triangle {
  double correction = 0;
  double ground_speed = 0;
  bool flyable = true;
};
Triangle triangle(double course, double airspeed, double wind_from, double wind_speed) {
  Triangle t;
  const double angle = (wind_from - course) * rad;
  const double cross = wind_speed * std::sin(angle), head = wind_speed * std::cos(angle);
  if (airspeed <= 0 || std::fabs(cross) >= airspeed) {
    t.correction = cross < 0 ? -90.0 : 90.0;
    t.ground_speed = -head;
    t.flyable = false;
    return t;
  }
  t.correction = std::asin(cross / airspeed) / rad;
  t.ground_speed = airspeed * std::cos(t.correction * rad) - head;
  t.flyable = t.ground_speed > 0;
  return t;
}

// One stretch of the route between two cuts (route points, top of climb, top of descent).
struct Piece {
  int leg = 0;       // row the piece's leg starts at
  double start = 0;  // nm from the departure
  double end = 0;
  NavPoint from_kind = NavPoint::route, to_kind = NavPoint::route;
  int segment = 0;  // 0 climb, 1 cruise, 2 descent
};

// The vertical profile of the flight as the plan has it, and the route it is flown along.
struct Flight {
  std::span<const RouteLeg> route;
  std::vector<double> at;  // each point's distance from the departure
  const WeatherBlock* weather = nullptr;
  int level = 0;
  double departure_minutes = 0, climb_minutes = 0;   // first ten minutes, FL100 to the level
  double descent_minutes = 0, approach_minutes = 15;  // the level to FL50, the last fifteen
  double climb_speed = 0, cruise_speed = 0, descent_speed = 0;  // true airspeeds, kt

  double trip() const { return at.back(); }
  // The leg under a point `x` nm out, flown towards the destination; `before` takes the leg that
  // ends at a route point rather than the one that starts there.
  int leg_at(double x, bool before) const {
    const int legs = int(route.size()) - 1;
    for (int i = 0; i < legs; ++i)
      if (before ? x <= at[std::size_t(i) + 1] : x < at[std::size_t(i) + 1]) return i;
    return legs - 1;
  }
  // FL `t` minutes after take-off (climb scaled by `s`) or `t` minutes before landing.
  double climb_level(double t, double s) const {
    t /= s;
    if (t < departure_minutes) return 100.0 * t / departure_minutes;
    return 100.0 + (level - 100) * std::min(1.0, (t - departure_minutes) / climb_minutes);
  }
  double descent_level(double t, double s) const {
    t /= s;
    if (t < approach_minutes) return 50.0 * t / approach_minutes;
    return 50.0 + (level - 50) * std::min(1.0, (t - approach_minutes) / descent_minutes);
  }
  Triangle at_level(int leg, double airspeed, double fl) const {
    const WindLayer* w = wind_at(*weather, int(std::lround(fl)));
    return triangle(route[std::size_t(leg)].course, airspeed,
                    w ? heading_to_degrees(w->direction) : 0, w ? w->speed : 0);
  }
};

// A climb or descent flown minute by minute: its track of (minutes, nm from the departure).
struct Track {
  std::vector<std::pair<double, double>> points;
  int unflyable_leg = -1;
  double unflyable_level = 0;
  double reach() const { return points.back().second; }
  // Minutes at a place on the track, by linear steps between its points.
  double minutes_at(double x) const {
    const bool rising = points.back().second >= points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
      const auto [t0, x0] = points[i - 1];
      const auto [t1, x1] = points[i];
      if (rising ? x > x1 : x < x1) continue;
      return x1 == x0 ? t0 : t0 + (t1 - t0) * (x - x0) / (x1 - x0);
    }
    return points.back().first;
  }
};

constexpr int kTrackSteps = 400;

// The climb from the departure, or (descending) the descent flown back from the destination,
// lasting `minutes` scaled by `s`.
Track fly(const Flight& f, bool descending, double s) {
  Track tr;
  const double total = s * (descending ? f.descent_minutes + f.approach_minutes
                                       : f.departure_minutes + f.climb_minutes);
  const double dt = total / kTrackSteps;
  double x = descending ? f.trip() : 0.0;
  tr.points.push_back({0.0, x});
  for (int k = 0; k < kTrackSteps; ++k) {
    const double t = (k + 0.5) * dt;
    const double fl = descending ? f.descent_level(t, s) : f.climb_level(t, s);
    const int leg = f.leg_at(x, descending);
    const Triangle g =
        f.at_level(leg, descending ? f.descent_speed : f.climb_speed, fl);
    if (!g.flyable && tr.unflyable_leg < 0) {
      tr.unflyable_leg = leg;
      tr.unflyable_level = fl;
    }
    const double step = std::max(g.ground_speed, 1.0) * dt / 60.0;
    x += descending ? -step : step;
    tr.points.push_back({(k + 1) * dt, x});
  }
  return tr;
}

NavRefusal refusal(const Flight& f, int leg, double airspeed, double fl) {
  NavRefusal r;
  r.from = point_name(f.route[std::size_t(leg)]);
  r.to = point_name(f.route[std::size_t(leg) + 1]);
  r.true_course = norm360(f.route[std::size_t(leg)].course);
  r.level = int(std::lround(fl));
  r.airspeed = int(std::lround(airspeed));
  if (const WindLayer* w = wind_at(*f.weather, r.level)) {
    r.wind_from = heading_to_degrees(w->direction);
    r.wind_speed = w->speed;
  }
  return r;
}

}  // namespace

NavProfile navigation_profile(int type, int level, int distance) {
  const AircraftPerformance* p = aircraft_performance(type);
  if (!p || distance <= 0) return {};
  const double cm = double(level - 100) / p->climb_rate + p->extra_climb_minutes;
  const double dm = double(level - 50) / p->descent_rate;
  const double cd = std::max(0.0, p->climb_descent_speed * cm / 60.0);
  const double dd = std::max(0.0, p->climb_descent_speed * dm / 60.0);
  const double fixed = type == 4 ? 50 : 83;
  const double climb = fixed * 10 / 25 + cd, descent = fixed * 15 / 25 + dd;
  const double scale = climb + descent > distance ? distance / (climb + descent) : 1.0;
  return {climb * scale, distance - descent * scale};
}

WindEffect wind_effect(int course, int airspeed, int wind_from, int wind_speed) {
  const Triangle t = triangle(course, airspeed, wind_from, wind_speed);
  WindEffect e;
  e.correction = int(std::lround(t.correction));
  e.exact_ground_speed = t.ground_speed;
  e.ground_speed = int(std::lround(e.exact_ground_speed));
  return e;
}

bool wind_flyable(int course, double airspeed, int wind_from, int wind_speed) {
  return triangle(course, airspeed, wind_from, wind_speed).flyable;
}

std::optional<FlightPlanResult> navigation_plan(const RouteLegTable& route,
                                                FlightPlanRequest request, int level,
                                                bool limit300) {
  return navigation_plan(
      std::span<const RouteLeg>(route.rows, std::size_t(std::clamp<int>(route.count, 0, kRouteLegRows))),
      request, level, limit300);
}

std::optional<FlightPlanResult> navigation_plan(std::span<const RouteLeg> route,
                                                FlightPlanRequest request, int level,
                                                bool limit300) {
  long total = 0;
  for (std::size_t i = 0; i + 1 < route.size(); ++i) total += std::max<int>(0, route[i].length);
  request.distance = std::uint16_t(std::min<long>(total, 65535));
  if (level == 0) {
    const auto best = search_best_level(request);
    if (!best) return std::nullopt;
    level = best->best.level;
  }
  FlightPlanResult plan;
  if (!compute_flight_plan(request, level, limit300, plan)) return std::nullopt;
  return plan;
}

NavigationLog navigation_log(const RouteLegTable& route, const FlightPlanRequest& request,
                             const FlightPlanResult& plan, const NavVariation& variation) {
  return navigation_log(
      std::span<const RouteLeg>(route.rows, std::size_t(std::clamp<int>(route.count, 0, kRouteLegRows))),
      {}, request, plan, variation);
}

NavigationLog navigation_log(std::span<const RouteLeg> route, const std::vector<bool>& added,
                             const FlightPlanRequest& request, const FlightPlanResult& plan,
                             const NavVariation& variation) {
  NavigationLog log;
  const int rows = int(route.size());
  const AircraftPerformance* perf = aircraft_performance(request.aircraft_type);
  if (rows < 2 || !perf) return log;
  log.planner_minutes = minutes_of(plan.total_time);
  log.planner_fuel = plan.total_fuel;

  Flight f;
  f.route = route;
  f.weather = &request.route_weather;
  f.level = plan.level;
  f.at.assign(std::size_t(rows), 0.0);
  for (int i = 1; i < rows; ++i)
    f.at[std::size_t(i)] = f.at[std::size_t(i) - 1] + std::max<int>(0, route[std::size_t(i) - 1].length);
  const double trip = f.trip();
  log.distance = int(trip);

  // The plan's profile: its phase minutes, and the still-air distances it gives them.
  const double fixed = request.aircraft_type == 4 ? 50 : 83;
  f.departure_minutes = std::max(1, minutes_of(plan.time[0]) + minutes_of(plan.time[1]));
  f.climb_minutes = double(plan.level - 100) / perf->climb_rate + perf->extra_climb_minutes;
  f.descent_minutes = double(plan.level - 50) / perf->descent_rate;
  const double climb_nm = fixed * 10 / 25 + perf->climb_descent_speed * f.climb_minutes / 60;
  const double descent_nm = fixed * 15 / 25 + perf->climb_descent_speed * f.descent_minutes / 60;
  const double climb_total = f.departure_minutes + f.climb_minutes;
  const double descent_total = f.descent_minutes + f.approach_minutes;
  f.climb_speed = climb_nm / climb_total * 60;
  f.descent_speed = descent_nm / descent_total * 60;
  f.cruise_speed = plan.true_airspeed;

  // Fuel flows, lb a minute: the plan's climb and descent phases over their minutes, its cruise
  // fuel over its cruise minutes (the cruise flow when it has none).
  const double climb_flow = (double(plan.fuel[0]) + plan.fuel[1] + plan.fuel[2]) / climb_total;
  const double descent_flow = (double(plan.fuel[4]) + plan.fuel[5] + plan.fuel[6]) / descent_total;
  const double plan_cruise_nm =
      plan.distance - std::min<double>(plan.distance, fixed + climb_nm - fixed * 10 / 25 +
                                                          descent_nm - fixed * 15 / 25);
  const double plan_cruise_min = plan_cruise_nm / std::max(1.0, plan.ground_speed / 60.0);
  const double cruise_flow = plan_cruise_min > 0 && plan.fuel[3] > 0
                                 ? plan.fuel[3] / plan_cruise_min
                                 : perf->engines * double(plan.flow[3]) / 60;

  // Top of climb and descent by the ground covered; a trip too short for both shortens the two
  // in proportion until they meet.
  double s = 1.0;
  Track climb = fly(f, false, s), descent = fly(f, true, s);
  if (climb.reach() > descent.reach()) {
    double lo = 0, hi = 1;
    for (int k = 0; k < 50; ++k) {
      s = (lo + hi) / 2;
      (fly(f, false, s).reach() > fly(f, true, s).reach() ? hi : lo) = s;
    }
    s = lo;
    climb = fly(f, false, s);
    descent = fly(f, true, s);
  }
  if (climb.unflyable_leg >= 0) {
    log.refused = refusal(f, climb.unflyable_leg, f.climb_speed, climb.unflyable_level);
    return log;
  }
  if (descent.unflyable_leg >= 0) {
    log.refused = refusal(f, descent.unflyable_leg, f.descent_speed, descent.unflyable_level);
    return log;
  }
  const double toc = std::clamp(climb.reach(), 0.0, trip);
  const double tod = std::clamp(descent.reach(), toc, trip);
  log.profile = {toc, tod};

  // The pieces: every leg, cut where the climb ends and the descent starts.
  std::vector<Piece> pieces;
  for (int i = 0; i + 1 < rows; ++i) {
    const double a = f.at[std::size_t(i)], b = f.at[std::size_t(i) + 1];
    std::vector<std::pair<double, NavPoint>> cuts;
    if (toc > a && toc < b) cuts.push_back({toc, NavPoint::top_of_climb});
    if (tod > a && tod < b) cuts.push_back({tod, NavPoint::top_of_descent});
    double start = a;
    NavPoint from = pieces.empty() ? NavPoint::route : pieces.back().to_kind;
    for (std::size_t c = 0; c <= cuts.size(); ++c) {
      Piece p;
      p.leg = i;
      p.start = start;
      p.end = c < cuts.size() ? cuts[c].first : b;
      p.from_kind = from;
      p.to_kind = c < cuts.size() ? cuts[c].second : NavPoint::route;
      const double mid = (p.start + p.end) / 2;
      p.segment = mid < toc ? 0 : mid > tod ? 2 : 1;
      pieces.push_back(p);
      start = p.end;
      from = p.to_kind;
    }
    // A top of climb or descent on a route point: the point stands for it.
  }

  double minutes_sum = 0, fuel_sum = 0;
  for (const Piece& p : pieces) {
    const RouteLeg& a = route[std::size_t(p.leg)];
    const RouteLeg& b = route[std::size_t(p.leg) + 1];
    const double len = p.end - p.start;
    const double leg_len = f.at[std::size_t(p.leg) + 1] - f.at[std::size_t(p.leg)];
    const double frac = leg_len > 0 ? ((p.start + p.end) / 2 - f.at[std::size_t(p.leg)]) / leg_len : 0.0;

    NavLogRow r;
    r.from_kind = p.from_kind;
    r.to_kind = p.to_kind;
    if (p.from_kind == NavPoint::route) r.from = point_name(a);
    if (p.to_kind == NavPoint::route) r.to = point_name(b);
    r.added = std::size_t(p.leg) < added.size() && added[std::size_t(p.leg)];
    r.airway = leg_airway(route, added, p.leg);
    if (p.to_kind == NavPoint::route) r.frequency = b.frequency;
    r.true_course = norm360(a.course);
    const int east = int(std::lround(a.east + (double(b.east) - a.east) * frac));
    const int north = int(std::lround(a.north + (double(b.north) - a.north) * frac));
    r.variation = variation ? variation(east, north) : 0.0;
    r.magnetic_course = norm360(std::lround(r.true_course - r.variation));

    double airspeed = f.cruise_speed, fl = plan.level, minutes = 0, flow = cruise_flow;
    if (p.segment == 0) {
      const double t0 = climb.minutes_at(p.start), t1 = climb.minutes_at(p.end);
      minutes = t1 - t0;
      fl = f.climb_level((t0 + t1) / 2, s);
      airspeed = f.climb_speed;
      flow = climb_flow;
    } else if (p.segment == 2) {
      const double t0 = descent.minutes_at(p.start), t1 = descent.minutes_at(p.end);
      minutes = t0 - t1;
      fl = f.descent_level((t0 + t1) / 2, s);
      airspeed = f.descent_speed;
      flow = descent_flow;
    }
    r.level = int(std::lround(fl));
    r.airspeed = int(std::lround(airspeed));
    if (const WindLayer* w = wind_at(request.route_weather, r.level)) {
      r.wind_from = heading_to_degrees(w->direction);
      r.wind_speed = w->speed;
    }
    const Triangle g = triangle(r.true_course, airspeed, r.wind_from, r.wind_speed);
    if (p.segment == 1) {
      if (!g.flyable) {
        log.refused = refusal(f, p.leg, airspeed, fl);
        log.rows.clear();
        return log;
      }
      minutes = len / g.ground_speed * 60;
      r.ground_speed = int(std::lround(g.ground_speed));
    } else {
      // Climb and descent keep their minutes; the ground speed is what they cover in them.
      r.ground_speed =
          int(std::lround(minutes > 0 && len > 0 ? len / minutes * 60 : g.ground_speed));
    }
    r.correction = int(std::lround(g.correction));
    r.heading = norm360(std::lround(r.true_course + g.correction - r.variation));
    r.exact_distance = len;
    r.exact_minutes = minutes;
    // Rounded as running sums, so the rows add up to the totals.
    r.distance = int(std::lround(p.end)) - int(std::lround(p.start));
    r.minutes = int(std::lround(minutes_sum + minutes)) - int(std::lround(minutes_sum));
    minutes_sum += minutes;
    const double fuel = minutes * flow;
    r.fuel_used = wrap32(std::llround(fuel_sum + fuel) - std::llround(fuel_sum));
    fuel_sum += fuel;
    r.elapsed = int(std::lround(minutes_sum));
    log.rows.push_back(r);
  }

  log.minutes = int(std::lround(minutes_sum));
  log.fuel_burn = wrap32(std::llround(fuel_sum));
  log.fuel_end = plan.reserve_fuel;
  log.fuel_start = wrap32(std::int64_t(log.fuel_burn) + plan.reserve_fuel);
  std::int64_t used = 0;
  for (NavLogRow& r : log.rows) {
    used += r.fuel_used;
    r.fuel_remaining = wrap32(std::int64_t(log.fuel_start) - used);
  }
  return log;
}

}  // namespace zav
