// zavtool navlog: the navigation log of a flight between two airports of a simulator directory,
// along the route the route list shows, with the plan's fuel and times; text, JSON or CSV.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/cp437.hpp"
#include "navlog/navigation_log.hpp"
#include "navlog/navlog_text.hpp"
#include "tool/commands.hpp"
#include "tool/flight_setup.hpp"
#include "tool/frequency_text.hpp"
#include "tool/options.hpp"

namespace zavtool {
namespace {

// With neither flag set the log is printed as text; run refuses both together.
struct NavlogOptions {
  FlightOptions flight;
  bool json = false;
  bool csv = false;
};

// Ends the command by throwing, so destructors on the way out still run. The status is 2 unless
// the caller gives another.
[[noreturn]] void fail(const std::string& what, int status = 2) {
  std::cerr << "zavtool navlog: " << what << "\n";
  throw CLI::RuntimeError(status);
}

// Hours are not padded and minutes are: 135 gives "2:15" and 5 gives "0:05". Expects a count of
// zero or more.
std::string hm(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// The two computed points get fixed labels whatever name the row holds; only other points show
// their own name.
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

// A frequency of 0 means none and gives an empty field, so callers need no test of their own.
std::string frequency(std::uint16_t f) {
  return f == 0 ? "" : frequency_text(f);
}

// Direction has three digits and speed is unpadded: from 50 degrees at 8 knots gives "050/8". With
// no speed the direction means nothing, so the word replaces both.
std::string wind(const zav::NavLogRow& r) {
  if (r.wind_speed == 0) return "calm";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d/%d", r.wind_from, r.wind_speed);
  return buf;
}

// A number at the precision the JSON document gives it, without the noise of binary fractions.
nlohmann::json rounded(double v, int decimals) {
  // With one decimal the scale is 10: 12.345 becomes 123.45, rounds to 123 and comes back as 12.3.
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

// For the text and CSV forms, where the word "added" takes the airway's place. The JSON row keeps
// the airway and the flag as separate members, so it does not use this.
std::string airway(const zav::NavLogRow& r) {
  return r.added ? std::string("added") : zav::cp437_to_utf8(r.airway);
}

// The nested braces become an object because each inner pair starts with a string. Values that do
// not apply are null: both frequency members when it is 0, and the wind's direction when its speed
// is 0, so that a calm is not read as a wind from north.
nlohmann::json row_json(const zav::NavLogRow& r) {
  return {{"from", point(r.from, r.from_kind)},
          {"to", point(r.to, r.to_kind)},
          {"airway", zav::cp437_to_utf8(r.airway)},
          {"added", r.added},
          {"frequency", r.frequency ? frequency_mhz(r.frequency) : nlohmann::json(nullptr)},
          {"frequency_shown", r.frequency ? frequency_shown(r.frequency) : nlohmann::json(nullptr)},
          {"true_course", r.true_course},
          {"variation", rounded(r.variation, 1)},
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

// Aircraft name and level come from the plan, and the other figures from the log. Printing reads
// both and changes neither.
void print_text(const zav::NavigationLog& log, const zav::FlightPlanResult& plan,
                const std::string& dep, const std::string& dst) {
  std::printf("%s - %s  %s  FL%d  %d nm  block fuel %d lb  block time %s\n\n", dep.c_str(),
              dst.c_str(), std::string(zav::fixed_text(plan.aircraft_name)).c_str(), plan.level,
              log.distance, log.fuel_start, hm(log.minutes).c_str());
  // These column widths repeat those of the row format below, so the two must be changed together.
  // Widths are minimums counted in bytes: a longer text is not cut but pushes the rest of its row
  // to the right.
  std::printf("%-5s %-5s %-7s %6s %3s %3s %-7s %3s %3s %3s %4s %5s %5s %6s\n", "From", "To",
              "Airway", "Freq", "TC", "MC", "Wind", "WCA", "HDG", "GS", "Dist", "Time", "Total",
              "Fuel");
  // Courses and headings are padded to three digits, and the wind correction always carries its
  // sign, so 4 prints as +4. The temporary strings behind c_str() live until the printf call has
  // finished.
  for (const zav::NavLogRow& r : log.rows)
    std::printf("%-5s %-5s %-7s %6s %03d %03d %-7s %+3d %03d %3d %4d %5s %5s %6d\n",
                point(r.from, r.from_kind).c_str(), point(r.to, r.to_kind).c_str(),
                airway(r).c_str(), frequency(r.frequency).c_str(), r.true_course,
                r.magnetic_course, wind(r).c_str(), r.correction, r.heading, r.ground_speed,
                r.distance, hm(r.minutes).c_str(), hm(r.elapsed).c_str(), r.fuel_remaining);
  std::printf("\nTotal %d nm  %s  fuel used %d lb  remaining %d lb (reserve)\n", log.distance,
              hm(log.minutes).c_str(), log.fuel_burn, log.fuel_end);
  // The note comes last and only when the log's figures differ from the planner's; otherwise the
  // output ends with the totals.
  if (log.differs_from_planner()) std::printf("%s\n", zav::navlog_planner_note(log).c_str());
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string csv(const std::string& s) {
  // Text without these characters is returned as it is, so ordinary codes stay unquoted.
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The heading names 19 columns and the row format has 19 fields in the same order; a new column
// needs a change in both and in the arguments. Only the text columns go through csv(), as the
// numbers cannot hold a comma. In a calm the direction is left empty and the speed is 0.
void print_csv(const zav::NavigationLog& log) {
  std::printf(
      "from,to,airway,frequency,true_course,variation,magnetic_course,level,wind_from,wind_speed,"
      "correction,heading,true_airspeed,ground_speed,distance,minutes,elapsed_minutes,fuel_used,"
      "fuel_remaining\n");
  for (const zav::NavLogRow& r : log.rows)
    std::printf("%s,%s,%s,%s,%d,%.1f,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n",
                csv(point(r.from, r.from_kind)).c_str(), csv(point(r.to, r.to_kind)).c_str(),
                csv(airway(r)).c_str(), frequency(r.frequency).c_str(),
                r.true_course, r.variation, r.magnetic_course, r.level,
                r.wind_speed ? std::to_string(r.wind_from).c_str() : "", r.wind_speed, r.correction,
                r.heading, r.airspeed, r.ground_speed, r.distance, r.minutes, r.elapsed,
                r.fuel_used, r.fuel_remaining);
}

void run(const NavlogOptions& o) {
  // Checked before plan_flight, so a contradictory command line is refused before any planning is
  // done.
  if (o.json && o.csv) fail("--json and --csv exclude each other");
  // The references below point into this object, so it must stay in scope until the output is
  // written.
  const PlannedFlight f = plan_flight("navlog", o.flight);
  const zav::NavigationLog& log = f.log;
  const zav::FlightPlanResult& plan = f.plan;
  const zav::FlightPlanRequest& req = f.request;
  const std::string& dep_code = f.pair.departure_code;
  const std::string& dst_code = f.pair.destination_code;

  if (o.json) {
    // Starts as an array, so a log without rows still gives [].
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : log.rows) rows.push_back(row_json(r));
    // The log's own totals stand at the top level and the planner's under "planner", so a reader
    // can compare them. The note is null when they agree, and its key is present either way.
    const nlohmann::json j = {
        {"departure", {{"index", f.pair.departure}, {"code", dep_code}}},
        {"destination", {{"index", f.pair.destination}, {"code", dst_code}}},
        {"type", std::string(zav::fixed_text(plan.aircraft_name))},
        {"payload", +req.payload_lb},  // a copy: the packed field cannot be bound
        {"level", plan.level},
        {"limit300", o.flight.limit300},
        {"top_of_climb_nm", rounded(log.profile.top_of_climb, 1)},
        {"top_of_descent_nm", rounded(log.profile.top_of_descent, 1)},
        {"rows", rows},
        {"distance", log.distance},
        {"total_minutes", log.minutes},
        {"total_time", hm(log.minutes)},
        {"fuel_start", log.fuel_start},
        {"fuel_used", log.fuel_burn},
        {"fuel_remaining", log.fuel_end},
        {"planner",
         {{"total_minutes", log.planner_minutes},
          {"total_time", hm(log.planner_minutes)},
          {"fuel_start", log.planner_fuel}}},
        {"planner_note", log.differs_from_planner() ? nlohmann::json(zav::navlog_planner_note(log))
                                                    : nlohmann::json(nullptr)}};
    // Bytes that are not valid UTF-8 are replaced, where the default handling would throw and lose
    // the whole document.
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else if (o.csv) {
    print_csv(log);
    // The CSV holds the legs only: the note goes beside it.
    if (log.differs_from_planner())
      std::cerr << "zavtool navlog: note: " << zav::navlog_planner_note(log) << "\n";
  } else {
    print_text(log, plan, dep_code, dst_code);
  }
}

}  // namespace

// The shared pointer is copied into the callback, which runs after this function has returned.
// Nothing is returned as a status here: a failure in run leaves as an exception.
void register_navlog(CLI::App& app) {
  auto opts = std::make_shared<NavlogOptions>();
  auto* cmd = app.add_subcommand(
      "navlog", "Navigation log of a flight: heading, ground speed, time and fuel per leg");
  add_flight_options(cmd, opts->flight);
  cmd->add_flag("--json", opts->json, "print JSON");
  cmd->add_flag("--csv", opts->csv, "print CSV, one line per leg");
  cmd->callback([opts] { run(*opts); });
}

}  // namespace zavtool
