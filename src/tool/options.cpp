// Airport and wind option values.
#include "tool/options.hpp"

#include <cctype>
#include <cstdio>

#include "careers/units.hpp"
#include "common/dosfile.hpp"
#include "network/airport_line.hpp"
#include "network/node_file.hpp"
#include "network/route_file.hpp"

namespace zavtool {

// Turns command line texts into airport indexes and wind layers, and reads a directory's node and
// route files to build the route between two airports. The two parsers give an empty optional for
// a bad value, while build_directory_route names a file it could not read in `unreadable`. An
// airport argument made of digits alone is taken as an index, anything else as a code compared
// without regard to case; the first match wins.
std::optional<int> find_airport(const zav::AirportTable& airports, const std::string& arg) {
  if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
    // Five digits give at most 99999, so std::stoi cannot overflow.
    if (arg.size() > 5) return std::nullopt;
    const int index = std::stoi(arg);
    if (!zav::airport_text_line(airports, index)) return std::nullopt;
    return index;
  }
  std::string want;
  for (char c : arg) want += char(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0;; ++i) {
    const auto line = zav::airport_text_line(airports, i);
    if (!line) return std::nullopt;
    std::string code = zav::airport_list_code(*line);
    for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!code.empty() && code == want) return i;
  }
}

std::optional<zav::WindLayer> parse_wind(const std::string& text, std::string& error) {
  int dir = 0, speed = 0, n = 0;
  long low = 0, high = 0;
  // %n is not counted in the result, so 4 means that all four numbers were read. It stores the
  // characters used: 270/50/20000-40000 gives 18, and one stray character after it makes the size
  // 19 and the text is refused.
  if (std::sscanf(text.c_str(), "%d/%d/%ld-%ld%n", &dir, &speed, &low, &high, &n) != 4 ||
      std::size_t(n) != text.size())
    error = "--wind " + text + ": expected DIR/SPEED/LOW-HIGH, e.g. 270/50/20000-40000";
  else if (dir < 0 || dir > 359)
    error = "--wind " + text + ": direction must be 0-359 degrees";
  else if (speed < 0 || speed > 999)
    error = "--wind " + text + ": speed must be 0-999 knots";
  else if (low < 0 || high > zav::max_altitude_feet || low > high)
    error = "--wind " + text + ": altitudes must satisfy 0 <= LOW <= HIGH <= 214955 feet";
  else
    return zav::WindLayer{zav::degrees_to_heading(dir), std::int16_t(speed),
                          zav::feet_to_metres(int(low)), zav::feet_to_metres(int(high))};
  return std::nullopt;
}

DirectoryRoute build_directory_route(const std::string& dir, int departure, int destination,
                                     const zav::AirportTable& airports, zav::SearchTrace* trace) {
  DirectoryRoute r;
  // A file counts as missing only when the directory could be scanned and the name was not there;
  // a failed scan is treated as unreadable. A missing file is no error: the build goes on with an
  // empty node table or no route image.
  const auto missing = [&](const char* name) {
    const zav::NameLookup l = zav::lookup_nocase(dir, name);
    return !l.found && l.scanned;
  };
  const auto read_nodes = zav::node_file_read(dir);
  if (!read_nodes && !missing("nodes.bin")) {
    r.unreadable = "nodes.bin";
    return r;
  }
  *r.nodes = read_nodes.value_or(zav::NodeTable{});
  const zav::NodeTable& nodes = *r.nodes;
  const auto routes = zav::read_whole_file(dir, "routes.bin", zav::kRouteFileMax);
  if (!routes && !missing("routes.bin")) {
    r.unreadable = "routes.bin";
    return r;
  }
  // The span only views the bytes held by `routes`, which must stay alive through the call below.
  std::optional<std::span<const std::uint8_t>> image;
  if (routes) image = std::span<const std::uint8_t>(*routes);
  r.result =
      zav::route_list_build(*r.table, image, departure, destination, nodes, airports, *r.path, trace);
  return r;
}

}  // namespace zavtool
