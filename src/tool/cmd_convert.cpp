// zavtool convert: a grid position to latitude/longitude and back, with the projection of the
// simulator directory.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "simdata/airport_table.hpp"
#include "simdata/geo_text.hpp"
#include "simdata/projection.hpp"
#include "tool/commands.hpp"
#include "tool/projection_load.hpp"

namespace zavtool {
namespace {

// Converts one position given on the command line and prints it in the other form. The callback
// first runs take_named, which folds the named halves into the two-element lists, and then
// run_convert, which picks the direction by whether the grid list is filled. That order matters:
// run_convert never looks at the named options and relies on exactly one list being filled. Grid
// values are handled as 16.16 fixed point, latitudes as signed angles.
struct ConvertArgs {
  std::vector<double> grid;  // NORTH EAST
  std::vector<std::string> geo;  // LAT LON
  std::optional<double> north, east;
  std::optional<std::string> lat, lon;
  std::string dir = ".";
};

// --north/--east stand for --grid, --lat/--lon for --geo; both halves or neither.
void take_named(ConvertArgs& a) {
  if (a.north.has_value() != a.east.has_value()) usage_error("convert", "--north and --east go together");
  if (a.lat.has_value() != a.lon.has_value()) usage_error("convert", "--lat and --lon go together");
  const bool named_grid = a.north.has_value(), named_geo = a.lat.has_value();
  // Counts the four ways to give a position: no option gives 0, --grid together with --lat/--lon
  // gives 2, and both are refused.
  if (int(!a.grid.empty()) + int(!a.geo.empty()) + int(named_grid) + int(named_geo) != 1)
    usage_error("convert", "give one position: --grid NORTH EAST, --north N --east E, --geo LAT LON or --lat LAT --lon LON");
  if (named_grid) a.grid = {*a.north, *a.east};
  if (named_geo) a.geo = {*a.lat, *a.lon};
}

// Drops the sign from all three parts, since the text form shows it as the N or S letter instead.
zav::GeoAngle positive(zav::GeoAngle a) {
  return {std::int16_t(std::abs(a.degrees)), std::int16_t(std::abs(a.minutes)),
          std::int16_t(std::abs(a.sub_minute))};
}

int run_convert(const ConvertArgs& a) {
  const zav::ProjectionParameters p = load_projection("convert", a.dir);
  if (!a.grid.empty()) {
    // Shown values (grid + 16384), as the forms show them.
    const double north = a.grid[0], east = a.grid[1];
    // The bound keeps the product below within 32 bits: 32768 * 65536 would be 2^31, one past the
    // largest int32. Written as a negated range test, it refuses NaN too.
    if (!(north >= 0 && north < 32768 && east >= 0 && east < 32768))
      usage_error("convert", "NORTH and EAST are shown values from 0 to 32767");
    // A shown 16384.5 becomes 1073774592.
    const zav::GridPoint g{std::int32_t(north * 65536), std::int32_t(east * 65536)};
    zav::GeoAngle lat, lon;
    const char h = zav::grid_to_geographic(p, lat, lon, g);
    // The sign may sit in any part: half a degree south has degrees 0 and minutes -30, so testing
    // degrees alone would print it as N.
    const bool south = lat.degrees < 0 || lat.minutes < 0 || lat.sub_minute < 0;
    std::printf("%s %s\n", zav::format_geo_text(positive(lat), south ? 'S' : 'N').c_str(),
                zav::format_geo_text(lon, h).c_str());
    return 0;
  }
  const auto lat = zav::parse_geo_text(a.geo[0], false);
  const auto lon = zav::parse_geo_text(a.geo[1], true);
  if (!lat || !lon)
    usage_error("convert",
                "give LAT and LON as degrees, minutes and seconds with N/S and E/W, for example "
                "40:14:20.5N 87:49:3E");
  zav::GeoAngle la = lat->angle;
  // All three parts are negated together, the reverse of what positive does on output.
  if (lat->hemisphere == 'S') la = {std::int16_t(-la.degrees), std::int16_t(-la.minutes), std::int16_t(-la.sub_minute)};
  const auto g = zav::geographic_to_grid_checked(p, lon->hemisphere, la, lon->angle);
  if (!g)
    usage_error("convert", a.geo[0] + " " + a.geo[1] +
                               " lies outside the simulator's grid (shown values -32768 to 32767)");
  std::printf("%.4f %.4f\n", g->north / 65536.0, g->east / 65536.0);
  return 0;
}

}  // namespace

void register_convert(CLI::App& app) {
  // Shared with the callback, because the options write into these fields when the command line is
  // parsed, after this function has returned.
  auto args = std::make_shared<ConvertArgs>();
  auto* cmd = app.add_subcommand("convert", "Convert a grid position to latitude/longitude or back");
  // Requiring two values is what lets run_convert read elements 0 and 1 without a size check.
  cmd->add_option("--grid", args->grid, "NORTH EAST as shown (grid + 16384)")->expected(2);
  cmd->add_option("--north", args->north, "north as shown (grid + 16384), with --east");
  cmd->add_option("--east", args->east, "east as shown (grid + 16384), with --north");
  cmd->add_option("--geo", args->geo, "LAT LON, e.g. 40:14:20.5N 87:49:3E")->expected(2);
  cmd->add_option("--lat", args->lat, "latitude, e.g. 40:14:20.5N, with --lon");
  cmd->add_option("--lon", args->lon, "longitude, e.g. 87:49:3E, with --lat");
  cmd->add_option("--dir", args->dir, "simulator directory (scenery.dat, latlon.bin)");
  cmd->callback([args] {
    take_named(*args);
    const int rc = run_convert(*args);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace zavtool
