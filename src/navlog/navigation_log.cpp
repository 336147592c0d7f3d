// The navigation log: the route cut at the top of climb and descent, the wind triangle of each
// piece, and the plan's phase times and fuel shared out over the pieces.
#include "navlog/navigation_log.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "careers/aircraft_performance.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/units.hpp"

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

// One stretch of the route between two cuts (route points, top of climb, top of descent).
struct Piece {
  int leg = 0;       // row of the route table the piece lies on
  double start = 0;  // nm from the departure
  double end = 0;
  NavPoint from_kind = NavPoint::route, to_kind = NavPoint::route;
  int segment = 0;    // 0 departure and climb, 1 cruise, 2 descent and approach
  double weight = 0;  // its share of the segment's time: distance over ground speed
};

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
  WindEffect e;
  const double angle = (wind_from - course) * rad;
  const double cross = wind_speed * std::sin(angle), head = wind_speed * std::cos(angle);
  double wca = 0;
  if (airspeed <= 0 || std::fabs(cross) >= airspeed)
    wca = cross < 0 ? -90.0 : 90.0;
  else
    wca = std::asin(cross / airspeed) / rad;
  e.correction = int(std::lround(wca));
  e.exact_ground_speed = airspeed * std::cos(wca * rad) - head;
  e.ground_speed = int(std::lround(e.exact_ground_speed));
  return e;
}

std::optional<FlightPlanResult> navigation_plan(const RouteLegTable& route,
                                                FlightPlanRequest request, int level,
                                                bool limit300) {
  int total = 0;
  for (int i = 0; i + 1 < std::clamp<int>(route.count, 0, kRouteLegRows); ++i)
    total += std::max<int>(0, route.rows[i].length);
  request.distance = std::uint16_t(std::min(total, 65535));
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
  NavigationLog log;
  const int rows = std::clamp<int>(route.count, 0, kRouteLegRows);
  const AircraftPerformance* perf = aircraft_performance(request.aircraft_type);
  if (rows < 2 || !perf) return log;

  // Where each route point lies along the trip.
  std::vector<double> at(std::size_t(rows), 0.0);
  for (int i = 1; i < rows; ++i) at[i] = at[i - 1] + std::max<int>(0, route.rows[i - 1].length);
  const double trip = at[rows - 1];
  log.distance = int(trip);
  log.profile = navigation_profile(request.aircraft_type, plan.level, int(trip));
  const double toc = log.profile.top_of_climb, tod = log.profile.top_of_descent;

  // The pieces: every leg, cut where the climb ends and the descent starts.
  std::vector<Piece> pieces;
  for (int i = 0; i + 1 < rows; ++i) {
    std::vector<std::pair<double, NavPoint>> cuts;
    if (toc > at[i] && toc < at[i + 1]) cuts.push_back({toc, NavPoint::top_of_climb});
    if (tod > at[i] && tod < at[i + 1] && tod >= toc)
      cuts.push_back({tod, NavPoint::top_of_descent});
    double start = at[i];
    NavPoint from = pieces.empty() ? NavPoint::route : pieces.back().to_kind;
    for (std::size_t c = 0; c <= cuts.size(); ++c) {
      Piece p;
      p.leg = i;
      p.start = start;
      p.end = c < cuts.size() ? cuts[c].first : at[i + 1];
      p.from_kind = from;
      p.to_kind = c < cuts.size() ? cuts[c].second : NavPoint::route;
      pieces.push_back(p);
      start = p.end;
      from = p.to_kind;
    }
    // A top of climb or descent on a route point: the point stands for it.
  }

  const int phase_minutes[3] = {
      minutes_of(plan.time[0]) + minutes_of(plan.time[1]) + minutes_of(plan.time[2]),
      minutes_of(plan.time[3]),
      minutes_of(plan.time[4]) + minutes_of(plan.time[5]) + minutes_of(plan.time[6])};
  const std::int64_t phase_fuel[3] = {std::int64_t(plan.fuel[0]) + plan.fuel[1] + plan.fuel[2],
                                      plan.fuel[3],
                                      std::int64_t(plan.fuel[4]) + plan.fuel[5] + plan.fuel[6]};

  // Each piece's level, wind and wind triangle.
  auto level_at = [&](double x) {
    if (x < toc && toc > 0) return plan.level * x / toc;
    if (x > tod && trip > tod) return plan.level * (trip - x) / (trip - tod);
    return double(plan.level);
  };
  for (Piece& p : pieces) {
    const double mid = (p.start + p.end) / 2;
    p.segment = mid < toc ? 0 : mid > tod ? 2 : 1;
    const RouteLeg& a = route.rows[p.leg];
    const RouteLeg& b = route.rows[p.leg + 1];
    const double len = at[p.leg + 1] - at[p.leg];
    const double f = len > 0 ? (mid - at[p.leg]) / len : 0.0;

    NavLogRow r;
    r.from_kind = p.from_kind;
    r.to_kind = p.to_kind;
    if (p.from_kind == NavPoint::route) r.from = point_name(a);
    if (p.to_kind == NavPoint::route) r.to = point_name(b);
    for (int k = p.leg + 1; k >= 0; --k)
      if (route.rows[k].group[0]) {
        r.airway.assign(route.rows[k].group, strnlen(route.rows[k].group, sizeof a.group));
        break;
      }
    if (p.to_kind == NavPoint::route) r.frequency = b.frequency;
    r.true_course = norm360(a.course);
    const int east = int(std::lround(a.east + (double(b.east) - a.east) * f));
    const int north = int(std::lround(a.north + (double(b.north) - a.north) * f));
    r.variation = variation ? variation(east, north) : 0.0;
    r.magnetic_course = norm360(std::lround(r.true_course - r.variation));
    r.level = int(std::lround(level_at(mid)));
    r.airspeed = p.segment == 1 ? plan.true_airspeed : perf->climb_descent_speed;
    if (const WindLayer* w = wind_at(request.route_weather, r.level)) {
      r.wind_from = heading_to_degrees(w->direction);
      r.wind_speed = w->speed;
    }
    const WindEffect e = wind_effect(r.true_course, r.airspeed, r.wind_from, r.wind_speed);
    r.correction = e.correction;
    r.ground_speed = e.ground_speed;
    r.heading = norm360(std::lround(r.true_course + e.correction - r.variation));
    // Below 60 knots the plan counts one mile a minute; so does the share of the time.
    p.weight = (p.end - p.start) / std::max(60.0, e.exact_ground_speed);
    log.rows.push_back(r);
  }

  // The phases' time and fuel shared out in proportion to the weights; the running sums are
  // rounded, so the pieces add up to the phases exactly.
  double seg_weight[3] = {0, 0, 0};
  int last_of[3] = {-1, -1, -1};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    seg_weight[pieces[i].segment] += pieces[i].weight;
    last_of[pieces[i].segment] = int(i);
  }
  // A phase without a piece of its own (a trip too short to cruise) goes with the next piece.
  int carry_minutes = 0;
  std::int64_t carry_fuel = 0;
  double seg_done[3] = {0, 0, 0};
  int seg_minutes_done[3] = {0, 0, 0};
  std::int64_t seg_fuel_done[3] = {0, 0, 0};
  int elapsed = 0;
  std::int64_t used = 0;
  for (int s = 0; s < 3; ++s)
    if (last_of[s] < 0) {
      carry_minutes += phase_minutes[s];
      carry_fuel += phase_fuel[s];
    }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const int s = pieces[i].segment;
    seg_done[s] += pieces[i].weight;
    const bool last = int(i) == last_of[s];
    const double share = last ? 1.0 : seg_weight[s] > 0 ? seg_done[s] / seg_weight[s] : 0.0;
    const int m = int(std::lround(phase_minutes[s] * share)) - seg_minutes_done[s];
    const std::int64_t fu = std::llround(double(phase_fuel[s]) * share) - seg_fuel_done[s];
    seg_minutes_done[s] += m;
    seg_fuel_done[s] += fu;
    NavLogRow& r = log.rows[i];
    r.distance = int(std::lround(pieces[i].end)) - int(std::lround(pieces[i].start));
    r.minutes = m + (i == 0 ? carry_minutes : 0);
    r.fuel_used = wrap32(fu + (i == 0 ? carry_fuel : 0));
    elapsed += r.minutes;
    used += r.fuel_used;
    r.elapsed = elapsed;
    r.fuel_remaining = wrap32(std::int64_t(plan.total_fuel) - used);
  }
  log.minutes = elapsed;
  log.fuel_start = plan.total_fuel;
  log.fuel_burn = wrap32(used);
  log.fuel_end = wrap32(std::int64_t(plan.total_fuel) - used);
  return log;
}

}  // namespace zav
