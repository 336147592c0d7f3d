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
#include "careers/plan_comparison.hpp"
#include "careers/units.hpp"
#include "tool/commands.hpp"
#include "tool/flight_setup.hpp"
#include "tool/options.hpp"

namespace zavtool {
namespace {

// Distance and payload start at -1, a value make_request refuses. A level of 0 means that none was
// given, so "--level 0" acts just like leaving the option out.
struct PlanOptions {
  std::string type;
  int distance = -1;
  long payload = -1;
  int course = 0;
  int level = 0;
  bool limit300 = false;
  std::vector<std::string> winds;
  bool json = false;
  bool compare = false;
  std::string dir;  // taken as every command takes it; the plan reads no file
};

// The index is the phase number used by the flow, fuel and time arrays of a plan, so the order
// here must follow theirs.
constexpr const char* phase_names[zav::flight_phases] = {"take-off", "departure", "climb", "cruise",
                                                         "descent",  "approach",  "final"};
// The error text in make_request spells this number out, so the two change together. It also fits
// the 32-bit payload field it is cast to.
constexpr long max_payload = 1000000;

// Declared noreturn, which is what lets the callers below use a value straight after the test that
// would have failed.
[[noreturn]] void fail(const std::string& what) {
  usage_error("plan", what);
}

// Turns a layer that cannot be parsed into a usage error. The zavtool:: qualifier is needed:
// inside this function the plain name finds only this one-argument wrapper.
zav::WindLayer parse_wind(const std::string& text) {
  std::string error;
  const auto layer = zavtool::parse_wind(text, error);
  if (!layer) fail(error);
  return *layer;
}

// Checks the options one after another and reports the first that is wrong. The cruise level is
// checked here but is not part of the request: callers pass it, like the 300-knot limit, beside
// it.
zav::FlightPlanRequest make_request(const PlanOptions& o) {
  zav::FlightPlanRequest req;
  // Has to come before the assignments. It leaves the wind layers that were not given, and any
  // field not set below, at zero.
  std::memset(&req, 0, sizeof req);
  if (o.compare && (o.level != 0 || o.limit300))
    fail("--compare plans every type and level with the limit off: no --level or --limit300");
  // A comparison covers every type, so it may leave the type out; type 0 then only fills the
  // field, and run sets each type in turn on copies for its length check.
  if (o.type.empty() && !o.compare) fail("--type is required (B737, B767, B747, A320, S360)");
  const int type = o.type.empty() ? 0 : zav::aircraft_type_by_name(o.type.c_str());
  // A negative index marks an unknown name, so it is refused before the cast stores it.
  if (type < 0) fail("unknown aircraft type '" + o.type + "' (B737, B767, B747, A320, S360)");
  req.aircraft_type = std::int16_t(type);
  // The field has 16 bits without a sign. The test is made on the wider int, because 65536 would
  // become 0 in the cast.
  if (o.distance < 0 || o.distance > 65535) fail("--distance must be 0-65535 nautical miles");
  req.distance = std::uint16_t(o.distance);
  if (o.payload < 0 || o.payload > max_payload) fail("--payload must be 0-1000000 lb");
  req.payload_lb = std::int32_t(o.payload);
  // North is 0; 360 is refused and not folded back to it.
  if (o.course < 0 || o.course > 359) fail("--course must be 0-359 degrees");
  req.course = std::int16_t(o.course);
  // Must stay ahead of the loop, which uses the layer number as an index without a further check.
  // The layers keep the order of the command line, which matters because a later matching one
  // wins.
  if (o.winds.size() > 3) fail("at most three --wind layers");
  for (std::size_t i = 0; i < o.winds.size(); ++i)
    req.route_weather.wind[i] = parse_wind(o.winds[i]);
  // Which levels are valid depends on the type, so this needs the index found above. A comparison
  // never gets here with a level, as it was refused at the top.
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
// The same time as one number for programs that read the JSON: 2 hours 15 gives 135.
int minutes(const zav::FormTime& t) {
  return t.hours * 60 + t.minutes;
}

// The unary plus hands over a promoted copy, so the JSON constructor's reference does not have to
// bind to a field of the struct itself. One object is made per phase, in the order of phase_names.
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

// The reserve has fuel but no time, so its line ends one column early. The fields need no unary
// plus here, since printf takes its arguments by value.
void print_plan(const zav::FlightPlanResult& p) {
  std::printf("FL%d  true airspeed %d kt  ground speed %d kt\n\n", p.level, p.true_airspeed,
              p.ground_speed);
  std::printf("%-10s %9s %9s %7s\n", "phase", "flow lb/h", "fuel lb", "time");
  for (int i = 0; i < zav::flight_phases; ++i)
    std::printf("%-10s %9d %9d %7s\n", phase_names[i], p.flow[i], p.fuel[i], hm(p.time[i]).c_str());
  std::printf("%-10s %9s %9d\n", "reserve", "", p.reserve_fuel);
  std::printf("%-10s %9s %9d %7s\n", "total", "", p.total_fuel, hm(p.total_time).c_str());
}

// The counterpart of hm for a plain count of minutes, as the comparison cells hold it: 95 gives
// "1:35".
std::string minutes_text(int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", m / 60, m % 60);
  return buf;
}

// Every type against every level: total fuel and block time, the best level of each marked.
void run_compare(const PlanOptions& o, const zav::FlightPlanRequest& req) {
  // One call plans the whole grid, with cells indexed by type and then by level place; both output
  // forms below only read it.
  const zav::PlanComparison c = zav::compare_plans(req);
  if (o.json) {
    nlohmann::json types = nlohmann::json::array();
    for (int t = 0; t < zav::aircraft_type_count; ++t) {
      nlohmann::json levels = nlohmann::json::array();
      for (int k = 0; k < zav::level_places; ++k) {
        const zav::ComparisonCell& cell = c.cells[std::size_t(t)][std::size_t(k)];
        // A level the type cannot fly is left out of the JSON list, so a position in that list is
        // not the level place k. Readers go by the "level" member.
        if (!cell.flyable) continue;
        levels.push_back({{"level", zav::PlanComparison::level_of(k)},
                          {"total_fuel", cell.total_fuel},
                          {"block_time", minutes_text(cell.minutes)},
                          {"block_minutes", cell.minutes}});
      }
      types.push_back({{"type", zav::aircraft_performance(t)->name},
                       {"best_level", c.best_level[std::size_t(t)]},
                       {"levels", levels}});
    }
    const nlohmann::json j = {{"distance", +req.distance},
                              {"course", +req.course},
                              {"payload", +req.payload_lb},
                              {"types", types}};
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // The text table below is the other form, so the JSON must end here.
    return;
  }
  std::printf("%d nm  course %d  payload %d lb: total fuel (lb) and block time, * best level\n\n",
              req.distance, req.course, req.payload_lb);
  std::printf("%-5s", "level");
  for (int t = 0; t < zav::aircraft_type_count; ++t)
    std::printf(" %13s", zav::aircraft_performance(t)->name);
  std::printf("\n");
  for (int k = 0; k < zav::level_places; ++k) {
    const int level = zav::PlanComparison::level_of(k);
    // The line is collected in a string first, so that the blanks left by empty cells or by an
    // unmarked last cell can be cut off before printing.
    std::string line;
    char buf[32];
    std::snprintf(buf, sizeof buf, "FL%-3d", level);
    line = buf;
    for (int t = 0; t < zav::aircraft_type_count; ++t) {
      const zav::ComparisonCell& cell = c.cells[std::size_t(t)][std::size_t(k)];
      if (!cell.flyable) {
        // As wide as a filled cell: a space, 7 for the fuel, a space, 4 for the time and 1 for the
        // mark make 14. The heading's space and 13 characters give the same.
        line += std::string(14, ' ');
        continue;
      }
      std::snprintf(buf, sizeof buf, " %7d %4s%c", cell.total_fuel,
                    minutes_text(cell.minutes).c_str(),
                    c.best_level[std::size_t(t)] == level ? '*' : ' ');
      line += buf;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
  }
}

// A cruise longer than a plan's time holds is refused rather than printed wrapped: the work
// cannot be done (status 1).
void refuse_too_long(const zav::FlightPlanRequest& req) {
  // The calls in run are not followed by a return, so a refusal depends on command_failed not
  // coming back.
  command_failed("plan", "a flight of " + std::to_string(req.distance) +
                             " nm is too long to plan: its cruise would take more than " +
                             std::to_string(zav::kCruiseMinutesMax) + " minutes",
                 1);
}

// Works in two passes: first a cruise that is too long is refused, then the plans are computed and
// printed. No output is written before the first pass is over.
void run(const PlanOptions& o) {
  const zav::FlightPlanRequest req = make_request(o);
  if (o.compare) {
    for (int t = 0; t < zav::aircraft_type_count; ++t) {
      // Each type is tried on its own copy, and req stays as it was for run_compare. One type
      // whose cruise is too long refuses the whole comparison.
      zav::FlightPlanRequest each = req;
      each.aircraft_type = std::int16_t(t);
      if (zav::plan_too_long(each, o.limit300)) refuse_too_long(req);
    }
  } else if (o.level != 0) {
    // This plan is thrown away; only the cruise minutes handed back through the pointer count. A
    // cruise of exactly the maximum still passes.
    zav::FlightPlanResult r;
    long cruise = 0;
    zav::compute_flight_plan(req, o.level, o.limit300, r, &cruise);
    if (cruise > zav::kCruiseMinutesMax) refuse_too_long(req);
  } else if (zav::plan_too_long(req, o.limit300)) {  // only what the request asks for
    refuse_too_long(req);
  }
  if (o.compare) {
    run_compare(o, req);
    return;
  }
  zav::FlightPlanResult shown;
  // Stays empty when a level was given; the parts that print the list of levels are skipped by the
  // same test on the level.
  std::vector<zav::FlightPlanResult> all;
  int best_level = 0;
  if (o.level != 0) {
    zav::compute_flight_plan(req, o.level, o.limit300, shown);
  } else {
    // The best level is chosen with the limit off, as the planning screen chooses it.
    best_level = zav::search_best_level(req)->best.level;
    // Planned with the limit as asked for. The figures shown are therefore picked from this list
    // by level and not taken from the search, which ran with the limit off.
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
    // These two members exist only when no level was given, so a reader has to test for them.
    if (o.level == 0) {
      j["best_level"] = best_level;
      nlohmann::json levels = nlohmann::json::array();
      for (const auto& p : all)
        levels.push_back({{"level", +p.level},
                          {"true_airspeed", +p.true_airspeed},
                          {"ground_speed", +p.ground_speed},
                          {"total_fuel", +p.total_fuel},
                          {"total_time", hm(p.total_time)},
                          {"total_minutes", minutes(p.total_time)}});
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
  // The best level was printed in full above; here it appears once more among the others, marked
  // at the end of its line.
  if (o.level == 0) {
    std::printf("\n%-6s %4s %4s %9s %7s\n", "level", "TAS", "GS", "fuel lb", "time");
    for (const auto& p : all)
      std::printf("FL%-4d %4d %4d %9d %7s%s\n", p.level, p.true_airspeed, p.ground_speed,
                  p.total_fuel, hm(p.total_time).c_str(), p.level == best_level ? "  best" : "");
  }
}

}  // namespace

// --distance and --payload are required for a comparison too. --type is not marked as required,
// because --compare does without it; make_request enforces it in the other cases.
void register_plan(CLI::App& app) {
  auto opts = std::make_shared<PlanOptions>();
  CLI::App* cmd = app.add_subcommand(
      "plan", "Fuel and time of a flight: one cruise level, or every level and the best one");
  cmd->add_option("--type", opts->type, "Aircraft type: B737, B767, B747, A320 or S360");
  cmd->add_option("--distance", opts->distance, "Route distance, nautical miles")->required();
  cmd->add_option("--payload", opts->payload, "Payload, lb")->required();
  cmd->add_option("--course", opts->course, "Mean true course of the route, degrees (default 0)");
  cmd->add_option("--level", opts->level,
                  "Cruise level (FL); without it every level is planned and the best is shown");
  cmd->add_flag("--limit300", opts->limit300,
                "Fly at most 300 knots up to FL180 (the best level is still chosen without it)");
  // Collected in a vector, so the option can be repeated. The parser sets no upper bound of three;
  // make_request does.
  cmd->add_option("--wind", opts->winds,
                  "En-route wind layer DIR/SPEED/LOW-HIGH: from DIR degrees, SPEED knots, between "
                  "LOW and HIGH feet; up to three, a later matching layer wins");
  cmd->add_flag("--compare", opts->compare,
                "Every aircraft type against every level: total fuel and block time, the best "
                "level of each type marked (no --type needed)");
  cmd->add_flag("--json", opts->json, "Print JSON instead of text");
  cmd->add_option("--dir", opts->dir, "simulator directory (the plan reads none of its files)");
  // The callback shares ownership of the options, which would otherwise be gone by the time it
  // runs. Failures leave run as exceptions.
  cmd->callback([opts] { run(*opts); });
}

}  // namespace zavtool
