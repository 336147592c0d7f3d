// zavtool plan: fuel and time of a flight, for one cruise level or for every level with the
// best one, computed exactly as the fuel-planning screen does.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "careers/aircraft_performance.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/units.hpp"
#include "tool/commands.hpp"

namespace zavtool {
namespace {

struct PlanOptions {
  std::string type;
  int distance = -1;
  long payload = -1;
  int course = 0;
  int level = 0;
  bool limit300 = false;
  std::vector<std::string> winds;
  bool json = false;
};

constexpr const char* phase_names[zav::flight_phases] = {"take-off", "departure", "climb", "cruise",
                                                         "descent",  "approach",  "final"};
constexpr long max_payload = 1000000;

[[noreturn]] void fail(const std::string& what) {
  std::cerr << "zavtool plan: " << what << "\n";
  throw CLI::RuntimeError(2);
}

// "DIR/SPEED/LOW-HIGH": degrees the wind blows from, knots, a band of altitudes in feet.
zav::WindLayer parse_wind(const std::string& text) {
  int dir = 0, speed = 0, n = 0;
  long low = 0, high = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%ld-%ld%n", &dir, &speed, &low, &high, &n) != 4 ||
      std::size_t(n) != text.size())
    fail("--wind " + text + ": expected DIR/SPEED/LOW-HIGH, e.g. 270/50/20000-40000");
  if (dir < 0 || dir > 359) fail("--wind " + text + ": direction must be 0-359 degrees");
  if (speed < 0 || speed > 999) fail("--wind " + text + ": speed must be 0-999 knots");
  if (low < 0 || high > zav::max_altitude_feet || low > high)
    fail("--wind " + text + ": altitudes must satisfy 0 <= LOW <= HIGH <= 214955 feet");
  return {zav::degrees_to_heading(dir), std::int16_t(speed), zav::feet_to_metres(int(low)),
          zav::feet_to_metres(int(high))};
}

zav::FlightPlanRequest make_request(const PlanOptions& o) {
  zav::FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  const int type = zav::aircraft_type_by_name(o.type.c_str());
  if (type < 0) fail("unknown aircraft type '" + o.type + "' (B737, B767, B747, A320, S360)");
  req.aircraft_type = std::int16_t(type);
  if (o.distance < 0 || o.distance > 65535) fail("--distance must be 0-65535 nautical miles");
  req.distance = std::uint16_t(o.distance);
  if (o.payload < 0 || o.payload > max_payload) fail("--payload must be 0-1000000 lb");
  req.payload_lb = std::int32_t(o.payload);
  if (o.course < 0 || o.course > 359) fail("--course must be 0-359 degrees");
  req.course = std::int16_t(o.course);
  if (o.winds.size() > 3) fail("at most three --wind layers");
  for (std::size_t i = 0; i < o.winds.size(); ++i)
    req.route_weather.wind[i] = parse_wind(o.winds[i]);
  if (o.level != 0 && !zav::valid_level(type, o.level))
    fail("FL" + std::to_string(o.level) + " is not a cruise level of the " + o.type +
         " (FL100 to FL" + std::to_string(zav::highest_level(type)) + " in steps of 10)");
  return req;
}

std::string hm(const zav::FormTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", t.hours, t.minutes);
  return buf;
}
int minutes(const zav::FormTime& t) {
  return t.hours * 60 + t.minutes;
}

nlohmann::json plan_json(const zav::FlightPlanResult& p) {
  nlohmann::json phases = nlohmann::json::array();
  for (int i = 0; i < zav::flight_phases; ++i)
    phases.push_back({{"phase", phase_names[i]},
                      {"flow", +p.flow[i]},
                      {"fuel", +p.fuel[i]},
                      {"time", hm(p.time[i])},
                      {"minutes", minutes(p.time[i])}});
  return {{"level", +p.level},
          {"true_airspeed", +p.true_airspeed},
          {"ground_speed", +p.ground_speed},
          {"phases", phases},
          {"reserve_fuel", +p.reserve_fuel},
          {"total_fuel", +p.total_fuel},
          {"total_time", hm(p.total_time)},
          {"total_minutes", minutes(p.total_time)}};
}

void print_plan(const zav::FlightPlanResult& p) {
  std::printf("FL%d  true airspeed %d kt  ground speed %d kt\n\n", p.level, p.true_airspeed,
              p.ground_speed);
  std::printf("%-10s %9s %9s %7s\n", "phase", "flow lb/h", "fuel lb", "time");
  for (int i = 0; i < zav::flight_phases; ++i)
    std::printf("%-10s %9d %9d %7s\n", phase_names[i], p.flow[i], p.fuel[i], hm(p.time[i]).c_str());
  std::printf("%-10s %9s %9d\n", "reserve", "", p.reserve_fuel);
  std::printf("%-10s %9s %9d %7s\n", "total", "", p.total_fuel, hm(p.total_time).c_str());
}

void run(const PlanOptions& o) {
  const zav::FlightPlanRequest req = make_request(o);
  zav::FlightPlanResult shown;
  std::vector<zav::FlightPlanResult> all;
  int best_level = 0;
  if (o.level != 0) {
    zav::compute_flight_plan(req, o.level, o.limit300, shown);
  } else {
    // The best level is chosen with the limit off, as the planning screen chooses it.
    best_level = zav::search_best_level(req)->best.level;
    all = zav::plans_for_all_levels(req, o.limit300);
    for (const auto& p : all)
      if (p.level == best_level) shown = p;
  }

  if (o.json) {
    nlohmann::json j = {{"type", std::string(zav::fixed_text(shown.aircraft_name))},
                        {"distance", +req.distance},
                        {"course", +req.course},
                        {"payload", +req.payload_lb},
                        {"limit300", o.limit300},
                        {"plan", plan_json(shown)}};
    if (o.level == 0) {
      j["best_level"] = best_level;
      nlohmann::json levels = nlohmann::json::array();
      for (const auto& p : all)
        levels.push_back({{"level", +p.level},
                          {"true_airspeed", +p.true_airspeed},
                          {"ground_speed", +p.ground_speed},
                          {"total_fuel", +p.total_fuel},
                          {"total_time", hm(p.total_time)}});
      j["levels"] = levels;
    }
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return;
  }

  std::printf("%s  %d nm  course %d  payload %d lb  300-knot limit %s\n",
              std::string(zav::fixed_text(shown.aircraft_name)).c_str(), req.distance, req.course,
              req.payload_lb, o.limit300 ? "on" : "off");
  if (o.level == 0) std::printf("best level FL%d\n", best_level);
  std::printf("\n");
  print_plan(shown);
  if (o.level == 0) {
    std::printf("\n%-6s %4s %4s %9s %7s\n", "level", "TAS", "GS", "fuel lb", "time");
    for (const auto& p : all)
      std::printf("FL%-4d %4d %4d %9d %7s%s\n", p.level, p.true_airspeed, p.ground_speed,
                  p.total_fuel, hm(p.total_time).c_str(), p.level == best_level ? "  best" : "");
  }
}

}  // namespace

void register_plan(CLI::App& app) {
  auto opts = std::make_shared<PlanOptions>();
  CLI::App* cmd = app.add_subcommand(
      "plan", "Fuel and time of a flight: one cruise level, or every level and the best one");
  cmd->add_option("--type", opts->type, "Aircraft type: B737, B767, B747, A320 or S360")
      ->required();
  cmd->add_option("--distance", opts->distance, "Route distance, nautical miles")->required();
  cmd->add_option("--payload", opts->payload, "Payload, lb")->required();
  cmd->add_option("--course", opts->course, "Mean true course of the route, degrees (default 0)");
  cmd->add_option("--level", opts->level,
                  "Cruise level (FL); without it every level is planned and the best is shown");
  cmd->add_flag("--limit300", opts->limit300,
                "Fly at most 300 knots up to FL180 (the best level is still chosen without it)");
  cmd->add_option("--wind", opts->winds,
                  "En-route wind layer DIR/SPEED/LOW-HIGH: from DIR degrees, SPEED knots, between "
                  "LOW and HIGH feet; up to three, a later matching layer wins");
  cmd->add_flag("--json", opts->json, "Print JSON instead of text");
  cmd->callback([opts] { run(*opts); });
}

}  // namespace zavtool
