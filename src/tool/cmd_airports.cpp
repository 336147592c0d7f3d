// zavtool airports [--json] [--dir DIR]: every airport of the database, in its order: index,
// code, name, shown position, whether it is one of the primary airports and whether the route
// network holds a stored route to or from it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "common/shown_name.hpp"
#include "network/route_file.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/sim_records.hpp"
#include "tool/commands.hpp"

namespace zavtool {
namespace {

// Builds one row per line of the airport database and prints the rows as a text table or as JSON.
// The callback hands the directory to airport_rows, which joins two sources: the airport table
// gives the texts and positions, the route file's index says whether a stored route touches the
// airport. The rows own their strings, so they outlive the table they were read from. They are
// complete before the first one is printed, so a file that cannot be read ends the command with no
// partial list.
struct AirportRow {
  int index = 0;
  std::string code, name;  // UTF-8
  std::optional<zav::AirportPosition> position;  // shown values (grid + 16384)
  bool primary = false;
  bool stored_routes = false;
};

// The message is already out when this throws: run_zavtool catches the RuntimeError, adds no text
// of its own and makes 1 the exit status.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "zavtool airports: " << why << "\n";
  throw CLI::RuntimeError(1);
}

// An index entry that points at a record: neither "no route" nor "compute one".
bool stored(std::span<const std::uint8_t> routes, int from, int to) {
  // An empty optional counts as not stored, and it has to be tested before the two marker values
  // are compared.
  const auto entry = zav::route_index_entry(routes, from, to);
  return entry && *entry != zav::kRouteNone && *entry != zav::kRouteCompute;
}

std::vector<AirportRow> airport_rows(const std::string& dir) {
  auto airports = std::make_unique<zav::AirportTable>();
  if (!zav::load_airport_table(*airports, dir))
    fail("cannot read AIRPORT.ZAV in full in " + zav::shown_name(dir));
  if (airports->empty()) fail("no airport database (AIRPORT.ZAV) in " + zav::shown_name(dir));
  const auto routes = zav::read_whole_file(dir, "routes.bin", zav::kRouteFileMax);
  if (!routes) {
    // A missing routes.bin is no error, the airports are then listed without stored routes. It
    // counts as missing only when the directory could be scanned and the name was not there;
    // otherwise the command fails rather than print a wrong "no".
    const zav::NameLookup l = zav::lookup_nocase(dir, "routes.bin");
    if (l.found || !l.scanned) fail("cannot read routes.bin in full in " + zav::shown_name(dir));
  }
  const std::span<const std::uint8_t> image =
      routes ? std::span<const std::uint8_t>(*routes) : std::span<const std::uint8_t>();
  std::vector<AirportRow> rows;
  for (int i = 0; i < airports->line_count(); ++i) {
    const std::string_view line = *airports->line(i);
    AirportRow r;
    r.index = i;
    r.code = zav::cp437_to_utf8(zav::airport_list_code(line));
    r.name = zav::cp437_to_utf8(zav::airport_name(line));  // "Corvalen (Central)"
    r.position = zav::airport_position(line);
    // Grid values become shown ones by adding 16384 to both axes: grid -16384 is shown as 0, grid
    // 1000 as 17384. A line without a position stays empty.
    if (r.position) {
      r.position->north += 16384;
      r.position->east += 16384;
    }
    r.primary = i < zav::primary_airport_count;
    // Both directions count, and the search ends at the first hit. For an airport that is not
    // primary the loop does not run, so its flag stays false.
    for (int j = 0; r.primary && j < zav::kRouteAirports && !r.stored_routes; ++j)
      r.stored_routes = stored(image, i, j) || stored(image, j, i);
    rows.push_back(std::move(r));
  }
  return rows;
}

nlohmann::json rows_json(const std::vector<AirportRow>& rows) {
  nlohmann::json all = nlohmann::json::array();
  for (const AirportRow& r : rows) {
    // The position keys start as null, so they are present even for an airport without a position.
    nlohmann::json a = {{"index", r.index}, {"code", r.code}, {"name", r.name},
                        {"north", nullptr}, {"east", nullptr}, {"primary", r.primary},
                        {"stored_routes", r.stored_routes}};
    if (r.position) {
      a["north"] = r.position->north;
      a["east"] = r.position->east;
    }
    all.push_back(std::move(a));
  }
  return {{"airports", all}};
}

void print_text(const std::vector<AirportRow>& rows) {
  std::printf("%5s %-4s %-24s %6s %6s %-7s %s\n", "index", "code", "name", "north", "east",
              "primary", "stored routes");
  for (const AirportRow& r : rows) {
    const std::string north = r.position ? std::to_string(r.position->north) : "-";
    const std::string east = r.position ? std::to_string(r.position->east) : "-";
    std::printf("%5d %-4s %-24s %6s %6s %-7s %s\n", r.index, zav::shown_name(r.code).c_str(),
                zav::shown_name(r.name).c_str(), north.c_str(), east.c_str(),
                r.primary ? "yes" : "no", r.stored_routes ? "yes" : "no");
  }
  std::printf("%zu airports\n", rows.size());
}

}  // namespace

void register_airports(CLI::App& app) {
  struct Options {
    std::string dir = ".";
    bool json = false;
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "airports", "every airport of the database: code, name, position, primary, stored routes");
  cmd->add_flag("--json", opt->json, "print JSON");
  cmd->add_option("--dir", opt->dir, "simulator directory (default: the current one)");
  cmd->callback([opt] {
    const std::vector<AirportRow> rows = airport_rows(opt->dir);
    // With the replace handler, a byte sequence that is not valid UTF-8 becomes a replacement
    // character; the default handler would throw in the middle of the command.
    if (opt->json)
      std::cout << rows_json(rows).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
    else
      print_text(rows);
  });
}

}  // namespace zavtool
