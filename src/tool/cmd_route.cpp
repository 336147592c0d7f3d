// zavtool route: the route between two airports of a simulator directory, as the route list
// shows it (stored or computed), as text or JSON.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "network/airport_line.hpp"
#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "simdata/airport_table.hpp"
#include "tool/commands.hpp"
#include "tool/frequency_text.hpp"
#include "tool/options.hpp"
#include "tool/route_explain_out.hpp"
#include "tool/route_load.hpp"

namespace zavtool {
namespace {

// With explain set, json still applies: it is passed on and selects the form of the explanation.
struct RouteOptions {
  std::string departure, destination;
  std::string dir = ".";
  bool json = false;
  bool explain = false;
};

// A fixed-width name of the files without its trailing blanks, in UTF-8 as the screen shows it.
std::string trimmed(const char* s, std::size_t n) {
  // A field that fills its whole width has no closing zero, so the length is bounded by n. In a
  // field of five, "AB" and three blanks give "AB", and all blanks give an empty string. The
  // blanks go before the conversion, while a character is still one byte.
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return zav::cp437_to_utf8(t);
}

const char* source_name(zav::RouteSource s) {
  switch (s) {
    case zav::RouteSource::stored:
      return "stored";
    case zav::RouteSource::computed:
      return "computed";
    default:
      return "none";
  }
}

// Returns the exit status: 0 when a route was shown, and 1 when there is none, in both output
// forms.
int run_route(const RouteOptions& o) {
  // The explanation takes the raw arguments and returns its own status, so none of the checks
  // below apply to it.
  if (o.explain) return run_route_explain(o.dir, o.departure, o.destination, o.json);
  const LoadedRoute loaded = load_route("route", o.dir, o.departure, o.destination);
  // Compares the resolved indexes, so a code and an index that mean the same airport are caught.
  if (loaded.departure == loaded.destination)
    usage_error("route", "departure and destination are the same airport");
  if (const int rc = route_failure("route", loaded)) return rc;
  print_route_warnings("route", loaded);
  const zav::RouteListResult& res = loaded.built.result;
  // A plain pointer into what loaded owns, valid only as long as loaded is.
  const zav::RouteLegTable* table = loaded.built.table.get();
  const int dep = loaded.departure, dst = loaded.destination;
  const std::string& dep_code = loaded.departure_code;
  const std::string& dst_code = loaded.destination_code;
  const std::vector<std::string>& warnings = loaded.warnings;
  // With no route the count is 0 and the table is not touched, so the loops below simply do not
  // run.
  const int rows = res.source == zav::RouteSource::none ? 0 : table->count;

  if (o.json) {
    // The document is written even when there is no route: the source is then "none" and the rows
    // are an empty array.
    nlohmann::json j;
    j["departure"] = {{"index", dep}, {"code", dep_code}};
    j["destination"] = {{"index", dst}, {"code", dst_code}};
    j["source"] = source_name(res.source);
    j["reversed"] = res.reversed;
    j["complete"] = res.complete;
    j["rows"] = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) {
      const zav::RouteLeg& r = table->rows[i];
      nlohmann::json row;
      // sizeof gives the field's full width because r is a reference to the row and the field is
      // an array; on a char pointer it would give the pointer's size.
      row["group"] = trimmed(r.group, sizeof r.group);
      row["point"] = trimmed(r.point, sizeof r.point);
      row["frequency"] = r.frequency ? frequency_mhz(r.frequency) : nlohmann::json(nullptr);
      row["frequency_shown"] = r.frequency ? frequency_shown(r.frequency) : nlohmann::json(nullptr);
      // The test is on the length and not on the course, as 0 can be a real course. A row of
      // length 0 has null for both.
      row["course"] = r.length ? nlohmann::json(r.course) : nlohmann::json(nullptr);
      row["length"] = r.length ? nlohmann::json(r.length) : nlohmann::json(nullptr);
      row["range"] = r.range ? nlohmann::json(r.range) : nlohmann::json(nullptr);
      row["north"] = r.north;
      row["east"] = r.east;
      j["rows"].push_back(row);
    }
    j["distance"] = res.distance;
    j["mean_course"] = res.course;
    j["warnings"] = warnings;
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return res.source == zav::RouteSource::none ? 1 : 0;  // no route: the work cannot be done
  }

  if (res.source == zav::RouteSource::none) {
    std::cout << "No route between " << dep_code << " and " << dst_code << ".\n";
    return 1;
  }
  // The reversed note names the destination, since that is the end from which the stored route was
  // read.
  std::cout << dep_code << " - " << dst_code << ": " << source_name(res.source) << " route"
            << (res.reversed ? " (stored from " + dst_code + ")" : "") << "\n";
  if (!res.complete)
    std::cout << "The stored route could not be read whole; its readable rows follow.\n";
  // The widths match those of the row format below; both have to change together.
  std::printf("%-7s %-5s %7s %6s %6s %5s %6s %6s\n", "Group", "Point", "Freq", "Course", "Length",
              "Range", "North", "East");
  for (int i = 0; i < rows; ++i) {
    const zav::RouteLeg& r = table->rows[i];
    // Each buffer starts empty, so a value of 0 prints as blanks of the column's width and the
    // columns after it stay in line. North and east are printed even when they are 0.
    char freq[16] = "", course[16] = "", length[16] = "", range[16] = "";
    if (r.frequency) std::snprintf(freq, sizeof freq, "%s", frequency_text(r.frequency).c_str());
    if (r.length) {
      std::snprintf(course, sizeof course, "%d", r.course);
      std::snprintf(length, sizeof length, "%d", r.length);
    }
    if (r.range) std::snprintf(range, sizeof range, "%d", r.range);
    std::printf("%-7s %-5s %7s %6s %6s %5s %6d %6d\n", trimmed(r.group, sizeof r.group).c_str(),
                trimmed(r.point, sizeof r.point).c_str(), freq, course, length, range, r.north,
                r.east);
  }
  // Both figures come from the route list's result and are not summed from the rows printed above.
  std::printf("Total distance: %d nm\nMean course: %d\n", res.distance, res.course);
  return 0;
}

}  // namespace

// The callback holds the options through its own copy of the shared pointer, because it runs after
// this function has returned.
void register_route(CLI::App& app) {
  auto opts = std::make_shared<RouteOptions>();
  auto* cmd =
      app.add_subcommand("route", "Show the route between two airports (stored or computed)");
  cmd->add_option("DEP", opts->departure, "departure airport: code or index")->required();
  cmd->add_option("DEST", opts->destination, "destination airport: code or index")->required();
  cmd->add_option("--dir", opts->dir, "simulator directory (default: the current one)");
  cmd->add_flag("--json", opts->json, "print JSON");
  cmd->add_flag("--explain", opts->explain,
                "each leg's reception margin and the search's choice at each point, or why there "
                "is no route");
  cmd->callback([opts] {
    // Only a status other than 0 is thrown, so a shown route ends the command normally.
    if (const int rc = run_route(*opts)) throw CLI::RuntimeError(rc);
  });
}

}  // namespace zavtool
