// zavtool export-route: the route between two airports, as the route list shows it, for other
// tools: GPX 1.1, CSV, JSON or the one-line route string, with latitude and longitude from the
// projection of the installed scenery area.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/cp437.hpp"
#include "briefing/markup.hpp"
#include "network/route_points.hpp"
#include "simdata/airport_transfer.hpp"
#include "tool/commands.hpp"
#include "tool/frequency_text.hpp"
#include "tool/output_file.hpp"
#include "tool/route_load.hpp"

namespace zavtool {
namespace {

// An empty output stands for standard output: run_export turns it into "-". The format has no
// default, as --format is required.
struct ExportOptions {
  std::string departure, destination;
  std::string dir = ".";
  std::string format;
  std::string output;
};

// What a route's points are, for the formats that say so.
const char* point_type(const zav::RoutePoint& p, bool airport_end) {
  // The airport test comes first, so an end point that also has a frequency is still given as
  // "airport".
  if (airport_end) return "airport";
  return p.frequency ? "aid" : "waypoint";
}

// Fixed notation with seven decimals, so 47.5 becomes "47.5000000". It never switches to an
// exponent, however small the value.
std::string degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7f", v);
  return buf;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csv_field(const std::string& s) {
  // A plain field goes out unchanged. A field holding A,"B" comes out as "A,""B""": one pair of
  // quotes around it, and each inner quote twice.
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Holds the route by reference, so the LoadedRoute must outlive it; the points are its own. Point
// names and airways stay in CP437 until the methods below convert them, and the formatters take
// text only through those methods.
struct Export {
  const LoadedRoute& route;
  std::vector<zav::RoutePoint> points;
  // The route's first and last points are the airports when they carry their codes.
  bool airport_end(std::size_t i) const {
    // The index 0 test returns at once, so a list of one point is compared with the departure code
    // only.
    if (i == 0) return name(i) == route.departure_code;  // both UTF-8
    if (i + 1 == points.size()) return name(i) == route.destination_code;
    return false;
  }
  // Every point but the last starts a leg, whatever its length.
  bool leg_from(std::size_t i) const { return i + 1 < points.size(); }
  // The index is not checked here; callers loop up to points.size().
  std::string name(std::size_t i) const { return zav::cp437_to_utf8(points[i].name); }
  std::string airway(std::size_t i) const { return zav::cp437_to_utf8(points[i].airway); }
  std::string title() const { return route.departure_code + " - " + route.destination_code; }
  std::string line() const { return zav::cp437_to_utf8(zav::route_string(points)); }
};

// Builds the whole document as one string. Text that comes from the route passes through
// markup_escape, as a raw & or < in a name would break the XML.
std::string as_gpx(const Export& e) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"zavtool\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  s += "  <metadata>\n    <name>" + zav::markup_escape(e.title()) + "</name>\n  </metadata>\n";
  s += "  <rte>\n    <name>" + zav::markup_escape(e.title()) + "</name>\n";
  // The route's description is the one-line route string, the same that the text format prints.
  s += "    <desc>" + zav::markup_escape(e.line()) + "</desc>\n";
  for (std::size_t i = 0; i < e.points.size(); ++i) {
    const zav::RoutePoint& p = e.points[i];
    s += "    <rtept lat=\"" + degrees(p.latitude) + "\" lon=\"" + degrees(p.longitude) + "\">\n";
    s += "      <name>" + zav::markup_escape(e.name(i)) + "</name>\n";
    // A frequency of 0 means that the point has none, and the comment element is then left out
    // rather than written empty.
    if (p.frequency) s += "      <cmt>" + frequency_text(p.frequency) + " MHz</cmt>\n";
    if (!p.airway.empty()) s += "      <desc>" + zav::markup_escape(e.airway(i)) + "</desc>\n";
    // The std::string is needed: point_type returns a plain char pointer, and two char pointers
    // cannot be joined with +.
    s += std::string("      <type>") + point_type(p, e.airport_end(i)) + "</type>\n";
    s += "    </rtept>\n";
  }
  return s + "  </rte>\n</gpx>\n";
}

// Rows end in CR LF. A value that does not apply leaves its field empty but keeps its comma, so
// each row has the seven columns of the heading. The last point starts no leg, so its course and
// length are empty.
std::string as_csv(const Export& e) {
  std::string s = "name,airway,latitude,longitude,frequency,course,length\r\n";
  for (std::size_t i = 0; i < e.points.size(); ++i) {
    const zav::RoutePoint& p = e.points[i];
    s += csv_field(e.name(i)) + "," + csv_field(e.airway(i)) + "," + degrees(p.latitude) + "," +
         degrees(p.longitude) + "," + (p.frequency ? frequency_text(p.frequency) : "") + "," +
         (e.leg_from(i) ? std::to_string(p.course) : "") + "," +
         (e.leg_from(i) ? std::to_string(p.length) : "") + "\r\n";
  }
  return s;
}

std::string as_json(const Export& e) {
  const zav::RouteListResult& res = e.route.built.result;
  nlohmann::json j;
  j["departure"] = {{"index", e.route.departure}, {"code", e.route.departure_code}};
  j["destination"] = {{"index", e.route.destination}, {"code", e.route.destination_code}};
  // Two words are enough here, because run_export stops before this call when the source is none.
  j["source"] = res.source == zav::RouteSource::stored ? "stored" : "computed";
  j["route"] = e.line();
  // The distance is summed from the exported points and not taken from the route list's result.
  long distance = 0;
  for (const zav::RoutePoint& p : e.points) distance += p.length;
  j["distance"] = distance;
  // Set to an array explicitly, so that a route without points gives [] and not null.
  j["points"] = nlohmann::json::array();
  for (std::size_t i = 0; i < e.points.size(); ++i) {
    const zav::RoutePoint& p = e.points[i];
    // Both arguments are worked out before the call, so frequency_mhz and frequency_shown also run
    // for a frequency of 0; only their result is then dropped for null.
    const auto or_null = [](bool has, const nlohmann::json& v) {
      return has ? v : nlohmann::json();
    };
    j["points"].push_back({{"name", e.name(i)},
                           {"type", point_type(p, e.airport_end(i))},
                           {"airway", or_null(!p.airway.empty(), e.airway(i))},
                           {"added", p.added},
                           {"latitude", std::round(p.latitude * 1e7) / 1e7},
                           {"longitude", std::round(p.longitude * 1e7) / 1e7},
                           {"frequency", or_null(p.frequency, frequency_mhz(p.frequency))},
                           {"frequency_shown", or_null(p.frequency, frequency_shown(p.frequency))},
                           {"course", or_null(e.leg_from(i), p.course)},
                           {"length", or_null(e.leg_from(i), p.length)},
                           {"range", or_null(p.range, p.range)},
                           {"north", p.north},
                           {"east", p.east}});
  }
  j["warnings"] = e.route.warnings;
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int run_export(const ExportOptions& o) {
  const std::string output = o.output.empty() ? "-" : o.output;
  check_output("export-route", "--output", output, o.dir);
  const LoadedRoute loaded = load_route("export-route", o.dir, o.departure, o.destination);
  // The indexes are compared and not the typed arguments, so one airport given once by code and
  // once by index is still caught.
  if (loaded.departure == loaded.destination)
    usage_error("export-route", "departure and destination are the same airport");
  if (const int rc = route_failure("export-route", loaded)) return rc;
  if (loaded.built.result.source == zav::RouteSource::none) {
    // Messages go to standard error, since standard output may be carrying the export itself.
    std::cerr << "zavtool export-route: no route between " << loaded.departure_code << " and "
              << loaded.destination_code << "\n";
    return 1;
  }
  print_route_warnings("export-route", loaded);
  const zav::ProjectionParameters p = load_projection("export-route", o.dir);
  // The table and the airports are dereferenced without a test, so this has to stay after
  // route_failure and the check for a route with no source.
  const zav::FlownRoute flown =
      zav::flown_route(*loaded.built.table, *loaded.airports, loaded.departure, loaded.destination);
  const Export e{loaded, zav::route_points(flown, p)};
  // The option check admits four formats only, so what is left after the first three is text. The
  // string is complete before write_output is called, so an exception while formatting comes
  // before any writing.
  const std::string text = o.format == "gpx"    ? as_gpx(e)
                           : o.format == "csv"  ? as_csv(e)
                           : o.format == "json" ? as_json(e)
                                                : e.line() + "\n";
  write_output("export-route", output, text);
  return 0;
}

}  // namespace

// The callback runs after this function has returned. Its copy of the shared pointer keeps the
// options alive, and the parser writes into them by reference.
void register_export_route(CLI::App& app) {
  auto opts = std::make_shared<ExportOptions>();
  auto* cmd = app.add_subcommand(
      "export-route", "Export the route between two airports as GPX, CSV, JSON or a route string");
  cmd->add_option("DEP", opts->departure, "departure airport: code or index")->required();
  cmd->add_option("DEST", opts->destination, "destination airport: code or index")->required();
  cmd->add_option("--format", opts->format, "gpx, csv, json or text")
      ->required()
      ->check(CLI::IsMember({"gpx", "csv", "json", "text"}));
  cmd->add_option("--output", opts->output, "file to write, - for standard output (the default)");
  add_quiet_flag(cmd);
  cmd->add_option("--dir", opts->dir, "simulator directory (default: the current one)");
  cmd->callback([opts] {
    // A status of 0 returns normally; any other leaves as an exception that carries it as the exit
    // code.
    if (const int rc = run_export(*opts)) throw CLI::RuntimeError(rc);
  });
}

}  // namespace zavtool
