// zavtool convert: a grid position to latitude/longitude and back, with the projection of the
// simulator directory.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "simdata/airport_table.hpp"
#include "simdata/geo_text.hpp"
#include "simdata/projection.hpp"
#include "tool/commands.hpp"

namespace zavtool {
namespace {

struct ConvertArgs {
  std::vector<double> grid;
  std::vector<std::string> geo;
  std::string dir = ".";
};

zav::GeoAngle positive(zav::GeoAngle a) {
  return {std::int16_t(std::abs(a.degrees)), std::int16_t(std::abs(a.minutes)),
          std::int16_t(std::abs(a.sub_minute))};
}

int run_convert(const ConvertArgs& a) {
  zav::ProjectionParameters p;
  zav::load_projection_parameters(p, a.dir);
  if (!a.grid.empty()) {
    // Shown values (grid + 16384), as the forms show them.
    const double north = a.grid[0], east = a.grid[1];
    if (!(north >= 0 && north < 32768 && east >= 0 && east < 32768)) {
      std::fprintf(stderr, "zavtool convert: NORTH and EAST are shown values from 0 to 32767\n");
      return 2;
    }
    const zav::GridPoint g{std::int32_t(north * 65536), std::int32_t(east * 65536)};
    zav::GeoAngle lat, lon;
    const char h = zav::grid_to_geographic(p, lat, lon, g);
    const bool south = lat.degrees < 0 || lat.minutes < 0 || lat.sub_minute < 0;
    std::printf("%s %s\n", zav::format_geo_text(positive(lat), south ? 'S' : 'N').c_str(),
                zav::format_geo_text(lon, h).c_str());
    return 0;
  }
  const auto lat = zav::parse_geo_text(a.geo[0], false);
  const auto lon = zav::parse_geo_text(a.geo[1], true);
  if (!lat || !lon) {
    std::fprintf(stderr,
                 "zavtool convert: give LAT and LON as degrees, minutes and seconds with N/S and "
                 "E/W, for example 40:14:20.5N 87:49:3E\n");
    return 2;
  }
  zav::GeoAngle la = lat->angle;
  if (lat->hemisphere == 'S') la = {std::int16_t(-la.degrees), std::int16_t(-la.minutes), std::int16_t(-la.sub_minute)};
  const zav::GridPoint g = zav::geographic_to_grid(p, lon->hemisphere, la, lon->angle);
  std::printf("%.4f %.4f\n", g.north / 65536.0, g.east / 65536.0);
  return 0;
}

}  // namespace

void register_convert(CLI::App& app) {
  auto args = std::make_shared<ConvertArgs>();
  auto* cmd = app.add_subcommand("convert", "Convert a grid position to latitude/longitude or back");
  auto* grid = cmd->add_option("--grid", args->grid, "NORTH EAST as shown (grid + 16384)")->expected(2);
  auto* geo = cmd->add_option("--geo", args->geo, "LAT LON, e.g. 40:14:20.5N 87:49:3E")->expected(2);
  grid->excludes(geo);
  cmd->add_option("--dir", args->dir, "simulator directory (scenery.dat, latlon.bin)");
  cmd->callback([cmd, grid, geo, args] {
    if (grid->count() == 0 && geo->count() == 0) throw CLI::RequiredError("--grid or --geo");
    (void)cmd;
    const int rc = run_convert(*args);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace zavtool
