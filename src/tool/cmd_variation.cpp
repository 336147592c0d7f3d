// zavtool variation: the magnetic variation the scenery files give at a position.
#include <cstdio>
#include <optional>
#include <string>

#include "common/shown_name.hpp"
#include "simdata/scenery.hpp"
#include "tool/commands.hpp"

namespace zavtool {
namespace {

// Answers one position query: the callback settles which of two spellings gave the position, asks
// zav::SceneryLookup for the area's or a station's variation, and prints it with four decimals.
// Bad combinations of arguments leave through usage_error before the lookup is built.
struct VariationArgs {
  std::optional<int> east_arg, north_arg;  // EAST NORTH, the positional form
  std::optional<int> east, north;
  std::string station;
  std::string dir = ".";
};

// Texts for the numbers the lookup passes to show_error, which prints the number as well, so one
// that falls to the default can still be told apart.
const char* scenery_message(int n) {
  switch (n) {
    case 77: return "not enough memory for a scenery file";
    case 78: return "a scenery file is damaged (block outside its buffer or unknown instruction)";
    case 79: return "no magnetic variation found in the scenery files";
    case 80: return "no scenery file matches the path in SCENERY.DAT";
    case 81: return "SCENERY.DAT cannot be opened";
    default: return "scenery lookup failed";
  }
}

}  // namespace

void register_variation(CLI::App& app) {
  auto args = std::make_shared<VariationArgs>();
  auto* cmd = app.add_subcommand("variation", "Magnetic variation from the scenery files");
  // The range 0 to 32767 stands for grid -16384 to 16383. The value is passed to the lookup as
  // typed, with the offset still in it.
  cmd->add_option("EAST", args->east_arg, "east as shown (grid + 16384)")->check(CLI::Range(0, 32767));
  cmd->add_option("NORTH", args->north_arg, "north as shown (grid + 16384)")->check(CLI::Range(0, 32767));
  cmd->add_option("--east", args->east, "east as shown (grid + 16384)")->check(CLI::Range(0, 32767));
  cmd->add_option("--north", args->north, "north as shown (grid + 16384)")->check(CLI::Range(0, 32767));
  cmd->add_option("--station", args->station, "radio station name (up to 5 characters)")
      ->check([](const std::string& s) { return s.size() <= 5 ? std::string() : "at most 5 characters"; });
  cmd->add_option("--dir", args->dir, "simulator directory (scenery.dat)");
  cmd->callback([args] {
    // These test presence, not value, so a coordinate of 0 counts as given.
    const bool named = args->east || args->north, positional = args->east_arg || args->north_arg;
    // Equal means neither form or both were used: "100 --north 200" sets both flags and is
    // refused. Exactly one form remains after this.
    if (named == positional)
      usage_error("variation", "give the position once: EAST NORTH or --east E --north N");
    if (named && !(args->east && args->north)) usage_error("variation", "--east and --north go together");
    if (positional && !(args->east_arg && args->north_arg)) usage_error("variation", "NORTH is missing after EAST");
    // usage_error does not return, so both values of the chosen form are present here.
    const int east = named ? *args->east : *args->east_arg;
    const int north = named ? *args->north : *args->north_arg;
    zav::SceneryLookup lookup(args->dir);
    // Set before the lookup runs so that its reports reach standard error; the handler only prints
    // and does not end the command.
    lookup.show_error = [](int n) { std::fprintf(stderr, "zavtool variation: %s (%d)\n", scenery_message(n), n); };
    const double v = args->station.empty()
                         ? lookup.lookup_variation(east, north)
                         : lookup.lookup_station_variation(east, north, args->station);
    // Checked before printing, so an unreadable file gives status 1 and no number on standard
    // output.
    if (!lookup.unreadable().empty()) {
      std::fprintf(stderr, "zavtool variation: cannot read %s: the variation is unknown\n",
                   zav::shown_name(lookup.unreadable()).c_str());
      throw CLI::RuntimeError(1);
    }
    std::printf("%.4f\n", v);
  });
}

}  // namespace zavtool
