// zavtool navlog: the navigation log of a flight between two airports of a simulator directory,
// along the route the route list shows, with the plan's fuel and times; text, JSON or CSV.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "careers/aircraft_performance.hpp"
#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "navlog/navigation_log.hpp"
#include "network/airport_line.hpp"
#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/scenery.hpp"
#include "tool/commands.hpp"
#include "tool/frequency_text.hpp"
#include "tool/options.hpp"

namespace zavtool {
namespace {

struct NavlogOptions {
  std::string departure, destination;
  std::string dir = ".";
  std::string type;
  long payload = -1;
  int level = 0;
  bool limit300 = false;
  std::vector<std::string> winds;
  bool json = false;
  bool csv = false;
};

[[noreturn]] void fail(const std::string& what, int status = 2) {
  std::cerr << "zavtool navlog: " << what << "\n";
  throw CLI::RuntimeError(status);
}

std::string hm(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

std::string point(const std::string& name, zav::NavPoint kind) {
  switch (kind) {
    case zav::NavPoint::top_of_climb:
      return "TOC";
    case zav::NavPoint::top_of_descent:
      return "TOD";
    default:
      return zav::cp437_to_utf8(name);  // as the screen shows it
  }
}

std::string frequency(std::uint16_t f) {
  return f == 0 ? "" : frequency_text(f);
}

std::string wind(const zav::NavLogRow& r) {
  if (r.wind_speed == 0) return "calm";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d/%d", r.wind_from, r.wind_speed);
  return buf;
}

nlohmann::json row_json(const zav::NavLogRow& r) {
  return {{"from", point(r.from, r.from_kind)},
          {"to", point(r.to, r.to_kind)},
          {"airway", zav::cp437_to_utf8(r.airway)},
          {"frequency", r.frequency ? frequency_mhz(r.frequency) : nlohmann::json(nullptr)},
          {"frequency_shown", r.frequency ? frequency_shown(r.frequency) : nlohmann::json(nullptr)},
          {"true_course", r.true_course},
          {"variation", r.variation},
          {"magnetic_course", r.magnetic_course},
          {"level", r.level},
          {"wind_from", r.wind_speed ? nlohmann::json(r.wind_from) : nlohmann::json(nullptr)},
          {"wind_speed", r.wind_speed},
          {"correction", r.correction},
          {"heading", r.heading},
          {"true_airspeed", r.airspeed},
          {"ground_speed", r.ground_speed},
          {"distance", r.distance},
          {"minutes", r.minutes},
          {"elapsed_minutes", r.elapsed},
          {"fuel_used", r.fuel_used},
          {"fuel_remaining", r.fuel_remaining}};
}

void print_text(const zav::NavigationLog& log, const zav::FlightPlanResult& plan,
                const std::string& dep, const std::string& dst) {
  std::printf("%s - %s  %s  FL%d  %d nm  block fuel %d lb  block time %s\n\n", dep.c_str(),
              dst.c_str(), std::string(zav::fixed_text(plan.aircraft_name)).c_str(), plan.level,
              log.distance, log.fuel_start, hm(log.minutes).c_str());
  std::printf("%-5s %-5s %-7s %6s %3s %3s %-7s %3s %3s %3s %4s %5s %5s %6s\n", "From", "To",
              "Airway", "Freq", "TC", "MC", "Wind", "WCA", "HDG", "GS", "Dist", "Time", "Total",
              "Fuel");
  for (const zav::NavLogRow& r : log.rows)
    std::printf("%-5s %-5s %-7s %6s %03d %03d %-7s %+3d %03d %3d %4d %5s %5s %6d\n",
                point(r.from, r.from_kind).c_str(), point(r.to, r.to_kind).c_str(),
                zav::cp437_to_utf8(r.airway).c_str(), frequency(r.frequency).c_str(), r.true_course,
                r.magnetic_course, wind(r).c_str(), r.correction, r.heading, r.ground_speed,
                r.distance, hm(r.minutes).c_str(), hm(r.elapsed).c_str(), r.fuel_remaining);
  std::printf("\nTotal %d nm  %s  fuel used %d lb  remaining %d lb (reserve)\n", log.distance,
              hm(log.minutes).c_str(), log.fuel_burn, log.fuel_end);
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string csv(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

void print_csv(const zav::NavigationLog& log) {
  std::printf(
      "from,to,airway,frequency,true_course,variation,magnetic_course,level,wind_from,wind_speed,"
      "correction,heading,true_airspeed,ground_speed,distance,minutes,elapsed_minutes,fuel_used,"
      "fuel_remaining\n");
  for (const zav::NavLogRow& r : log.rows)
    std::printf("%s,%s,%s,%s,%d,%.1f,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n",
                csv(point(r.from, r.from_kind)).c_str(), csv(point(r.to, r.to_kind)).c_str(),
                csv(zav::cp437_to_utf8(r.airway)).c_str(), frequency(r.frequency).c_str(),
                r.true_course, r.variation, r.magnetic_course, r.level,
                r.wind_speed ? std::to_string(r.wind_from).c_str() : "", r.wind_speed, r.correction,
                r.heading, r.airspeed, r.ground_speed, r.distance, r.minutes, r.elapsed,
                r.fuel_used, r.fuel_remaining);
}

void run(const NavlogOptions& o) {
  if (o.json && o.csv) fail("--json and --csv exclude each other");
  const int type = zav::aircraft_type_by_name(o.type.c_str());
  if (type < 0) fail("unknown aircraft type '" + o.type + "' (B737, B767, B747, A320, S360)");
  if (o.payload < 0 || o.payload > 1000000) fail("--payload must be 0-1000000 lb");
  if (o.level != 0 && !zav::valid_level(type, o.level))
    fail("FL" + std::to_string(o.level) + " is not a cruise level of the " + o.type +
         " (FL100 to FL" + std::to_string(zav::highest_level(type)) + " in steps of 10)");
  if (o.winds.size() > 3) fail("at most three --wind layers");

  auto airports = std::make_unique<zav::AirportTable>();
  zav::load_airport_table(*airports, o.dir);
  if (airports->empty()) fail("no airport database (AIRPORT.ZAV) in " + o.dir, 1);
  const auto dep = find_airport(*airports, o.departure);
  const auto dst = find_airport(*airports, o.destination);
  if (!dep || !dst) fail("unknown airport \"" + (dep ? o.destination : o.departure) + "\"");
  if (*dep == *dst) fail("departure and destination are the same airport");

  zav::FlightPlanRequest req{};
  req.departure = std::uint16_t(*dep);
  req.destination = std::uint16_t(*dst);
  req.aircraft_type = std::int16_t(type);
  req.payload_lb = std::int32_t(o.payload);
  for (std::size_t i = 0; i < o.winds.size(); ++i) {
    std::string error;
    const auto layer = parse_wind(o.winds[i], error);
    if (!layer) fail(error);
    req.route_weather.wind[i] = *layer;
  }

  const DirectoryRoute built = build_directory_route(o.dir, *dep, *dst, *airports);
  const zav::RouteListResult& res = built.result;
  const zav::RouteLegTable* table = built.table.get();
  const std::string dep_code = zav::cp437_to_utf8(zav::airport_line_prefix(*airports, *dep, 3));
  const std::string dst_code = zav::cp437_to_utf8(zav::airport_line_prefix(*airports, *dst, 3));
  if (res.source == zav::RouteSource::none)
    fail("no route between " + dep_code + " and " + dst_code, 1);
  if (res.source == zav::RouteSource::computed && res.compute_result != zav::kRouteComputeOk)
    fail("an airport's line has no position", 1);
  req.course = std::int16_t(res.course);
  std::snprintf(req.departure_text, sizeof req.departure_text, "%.5s", res.departure_text.c_str());
  std::snprintf(req.destination_text, sizeof req.destination_text, "%.5s",
                res.destination_text.c_str());

  const auto plan = zav::navigation_plan(*table, req, o.level, o.limit300);
  if (!plan) fail("no plan for this type and level");
  req.distance = plan->distance;
  zav::SceneryLookup scenery(o.dir);
  const zav::NavigationLog log = zav::navigation_log(
      *table, req, *plan, [&](int e, int n) { return scenery.lookup_variation(e, n); });

  if (o.json) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : log.rows) rows.push_back(row_json(r));
    const nlohmann::json j = {
        {"departure", {{"index", *dep}, {"code", dep_code}}},
        {"destination", {{"index", *dst}, {"code", dst_code}}},
        {"type", std::string(zav::fixed_text(plan->aircraft_name))},
        {"payload", +req.payload_lb},  // a copy: the packed field cannot be bound
        {"level", plan->level},
        {"limit300", o.limit300},
        {"top_of_climb_nm", log.profile.top_of_climb},
        {"top_of_descent_nm", log.profile.top_of_descent},
        {"rows", rows},
        {"distance", log.distance},
        {"total_minutes", log.minutes},
        {"total_time", hm(log.minutes)},
        {"fuel_start", log.fuel_start},
        {"fuel_used", log.fuel_burn},
        {"fuel_remaining", log.fuel_end}};
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else if (o.csv) {
    print_csv(log);
  } else {
    print_text(log, *plan, dep_code, dst_code);
  }
}

}  // namespace

void register_navlog(CLI::App& app) {
  auto opts = std::make_shared<NavlogOptions>();
  auto* cmd = app.add_subcommand(
      "navlog", "Navigation log of a flight: heading, ground speed, time and fuel per leg");
  cmd->add_option("DEP", opts->departure, "departure airport: code or index")->required();
  cmd->add_option("DEST", opts->destination, "destination airport: code or index")->required();
  cmd->add_option("--type", opts->type, "Aircraft type: B737, B767, B747, A320 or S360")
      ->required();
  cmd->add_option("--payload", opts->payload, "Payload, lb")->required();
  cmd->add_option("--level", opts->level,
                  "Cruise level (FL); without it the level needing the least fuel");
  cmd->add_flag("--limit300", opts->limit300, "Fly at most 300 knots up to FL180");
  cmd->add_option("--wind", opts->winds,
                  "En-route wind layer DIR/SPEED/LOW-HIGH: from DIR degrees, SPEED knots, between "
                  "LOW and HIGH feet; up to three, a later matching layer wins");
  cmd->add_option("--dir", opts->dir, "simulator directory (default: the current one)");
  cmd->add_flag("--json", opts->json, "print JSON");
  cmd->add_flag("--csv", opts->csv, "print CSV, one line per leg");
  cmd->callback([opts] { run(*opts); });
}

}  // namespace zavtool
