// Setting up a planned flight from the options and the directory.
#include "tool/flight_setup.hpp"

#include <cstdio>
#include <iostream>

#include "careers/aircraft_performance.hpp"
#include "common/cp437.hpp"
#include "common/shown_name.hpp"
#include "network/airport_line.hpp"
#include "network/route_list.hpp"
#include "simdata/scenery.hpp"
#include "navlog/navlog_text.hpp"
#include "tool/commands.hpp"

namespace zavtool {

// Turns the parsed options into a flight with its route, plan and navigation log. plan_flight
// checks the options, has route_pair load and accept the route, joins it to the airports, plans
// the levels and fuel over those legs and then logs the same legs. One request record is filled on
// the way and handed from step to step, so the order matters. Failures leave as exceptions
// carrying the exit status, and no half-filled flight is returned.
void command_failed(const std::string& command, const std::string& what, int status) {
  std::cerr << "zavtool " << command << ": " << what << "\n";
  throw CLI::RuntimeError(status);
}

// The equal-airports test comes before the test for a missing route, so that naming one airport
// twice is reported as a usage error and not as "no route". Warnings are printed last, only for a
// route that passed all the checks.
LoadedRoute route_pair(const std::string& command, const std::string& dir,
                       const std::string& departure, const std::string& destination) {
  LoadedRoute p = load_route(command, dir, departure, destination);
  if (p.departure == p.destination)
    usage_error(command, "departure and destination are the same airport");
  if (p.built.result.source == zav::RouteSource::none)
    command_failed(command, "no route between " + p.departure_code + " and " + p.destination_code,
                   1);
  if (const int status = route_failure(command, p)) throw CLI::RuntimeError(status);
  print_route_warnings(command, p);
  return p;
}

// CLI11 keeps references to the fields of `o` and writes them while parsing, so `o` must outlive
// the parse. Ranges are not checked here but in plan_flight.
void add_flight_options(CLI::App* cmd, FlightOptions& o) {
  cmd->add_option("DEP", o.departure, "departure airport: code or index")->required();
  cmd->add_option("DEST", o.destination, "destination airport: code or index")->required();
  cmd->add_option("--type", o.type, "Aircraft type: B737, B767, B747, A320 or S360")->required();
  cmd->add_option("--payload", o.payload, "Payload, lb")->required();
  cmd->add_option("--level", o.level,
                  "Cruise level (FL); without it the level needing the least fuel");
  cmd->add_flag("--limit300", o.limit300, "Fly at most 300 knots up to FL180");
  cmd->add_option("--wind", o.winds,
                  "En-route wind layer DIR/SPEED/LOW-HIGH: from DIR degrees, SPEED knots, between "
                  "LOW and HIGH feet; up to three, a later matching layer wins");
  cmd->add_option("--dir", o.dir, "simulator directory (default: the current one)");
}

PlannedFlight plan_flight(const std::string& command, const FlightOptions& o) {
  // The option checks stand before route_pair, so a bad type, payload, level or wind is reported
  // without reading the directory.
  const int type = zav::aircraft_type_by_name(o.type.c_str());
  if (type < 0)
    usage_error(command, "unknown aircraft type '" + o.type + "' (B737, B767, B747, A320, S360)");
  if (o.payload < 0 || o.payload > 1000000) usage_error(command, "--payload must be 0-1000000 lb");
  // Level 0 means that --level was not given; it skips the check and is passed on to
  // navigation_plan as it is.
  if (o.level != 0 && !zav::valid_level(type, o.level))
    usage_error(command, "FL" + std::to_string(o.level) + " is not a cruise level of the " +
                             o.type + " (FL100 to FL" + std::to_string(zav::highest_level(type)) +
                             " in steps of 10)");
  // This limit must come before the loop below, which uses the position of an option as the index
  // into the request's wind array.
  if (o.winds.size() > 3) usage_error(command, "at most three --wind layers");
  PlannedFlight f;
  zav::FlightPlanRequest& req = f.request;
  req.aircraft_type = std::int16_t(type);
  req.payload_lb = std::int32_t(o.payload);
  for (std::size_t i = 0; i < o.winds.size(); ++i) {
    std::string error;
    const auto layer = parse_wind(o.winds[i], error);
    if (!layer) usage_error(command, error);
    req.route_weather.wind[i] = *layer;
  }

  f.pair = route_pair(command, o.dir, o.departure, o.destination);
  // `res` and `table` refer into `f.pair`, so they are good only while `f` keeps that route.
  const zav::RouteListResult& res = f.pair.built.result;
  const zav::RouteLegTable& table = *f.pair.built.table;
  req.departure = std::uint16_t(f.pair.departure);
  req.destination = std::uint16_t(f.pair.destination);
  req.course = std::int16_t(res.course);
  // At most five characters are copied, and snprintf ends the text with a zero within the size of
  // the field.
  std::snprintf(req.departure_text, sizeof req.departure_text, "%.5s", res.departure_text.c_str());
  std::snprintf(req.destination_text, sizeof req.destination_text, "%.5s",
                res.destination_text.c_str());

  f.flown = zav::flown_route(table, *f.pair.airports, f.pair.departure, f.pair.destination);
  const auto plan = zav::navigation_plan(f.flown.legs(), req, o.level, o.limit300);
  if (!plan) usage_error(command, "no plan for this type and level");
  f.plan = *plan;
  // The distance is known only after planning, and must be set before navigation_log receives the
  // request.
  req.distance = plan->distance;
  zav::SceneryLookup scenery(o.dir);
  std::string unreadable;  // a variation from a file that cannot be read is unknown, not 0
  f.log = zav::navigation_log(f.flown.legs(), f.flown.added, req, *plan, [&](int e, int n) {
    const double v = scenery.lookup_variation(e, n);
    // The lookup is called during the logging and has only a number to return, so the first
    // unreadable file is remembered here and reported after the log is built.
    if (unreadable.empty()) unreadable = scenery.unreadable();
    return v;
  });
  if (!unreadable.empty())
    command_failed(command,
                   "cannot read " + zav::shown_name(unreadable) +
                       ": the magnetic variation, and so the magnetic courses, are unknown",
                   1);
  if (f.log.refused)
    command_failed(command,
                   zav::cp437_to_utf8(zav::navlog_refusal_text(*f.log.refused, zav::NavLogWords{})),
                   1);
  return f;
}

}  // namespace zavtool
