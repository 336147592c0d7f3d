// Start-up: the working copies, the node table and the marker probe.
#include "shell/startup.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/shown_name.hpp"

namespace zav {

bool make_routes_working_copy(Session& s) {
  s.routes_bin = DosFile::open(s.dir, "routes.bin", OpenMode::readwrite);
  s.routes_bak = DosFile::open(s.dir, "routes.bak", OpenMode::create);
  if (!s.routes_bin || !s.routes_bak) return false;
  // A working copy that is not all of "routes.bin" would be saved over it later.
  const auto bytes = s.routes_bin->read_up_to(kRouteBytes);
  if (!bytes || !s.routes_bak->write_all(bytes->data(), bytes->size())) return false;
  return s.routes_bin->seek(0) && s.routes_bak->seek(0);
}

namespace {
// A start that cannot go on takes back the working copies it made: they hold nothing the data
// files do not, and none is left behind for a run that never took place.
int fail_start(Session& s, ShellUi& ui, const char* file) {
  ui.error(1, file);
  const bool career_copy = s.career_bak.has_value(), routes_copy = s.routes_bak.has_value();
  s.career_bak.reset();
  s.routes_bak.reset();
  if (career_copy) delete_file(s.dir, "career.bak");
  if (routes_copy) delete_file(s.dir, "routes.bak");
  return kStatusNoDataFile;
}
}  // namespace

int open_working_files(Session& s, ShellUi& ui) {
  // A database that is there but cannot be read is not taken for a missing one.
  if (!load_airport_table(s.airports, s.dir)) return fail_start(s, ui, "AIRPORT.ZAV");

  // A failed read or copy ends the run as a missing file does: every later save of the career
  // would otherwise write what the working copy lacks over the real records.
  s.career_zav = DosFile::open(s.dir, "career.zav", OpenMode::readwrite);
  if (s.career_zav) s.career_bak = DosFile::open(s.dir, "career.bak", OpenMode::create);
  std::optional<std::vector<std::uint8_t>> career;
  if (s.career_zav && s.career_bak && s.career_zav->seek(2))
    career = s.career_zav->read_up_to(kCareerBytes);
  if (!career || !s.career_bak->write_all(career->data(), career->size()))
    return fail_start(s, ui, "CAREER.ZAV");

  // Kept for the conversion dialog, which says it in place of converting with other constants;
  // the reason on a line of its own, so the message fits the screen.
  std::string refused = shown_name(load_projection_parameters(s.projection, s.dir));
  if (const auto at = refused.find(" ("); at != std::string::npos) refused[at] = '\n';
  s.projection_refused = refused;

  if (!make_routes_working_copy(s)) return fail_start(s, ui, "ROUTES.BIN");

  s.nodes_bin = DosFile::open(s.dir, "nodes.bin", OpenMode::readwrite);
  const auto nodes =
      s.nodes_bin ? s.nodes_bin->read_up_to(sizeof(NodeRecord) * NodeTable::capacity) : std::nullopt;
  if (!nodes || !s.nodes_bin->seek(0)) return fail_start(s, ui, "NODES.BIN");
  s.nodes = node_table_from_image(*nodes);
  return 0;
}

std::pair<int, std::string> simulator_failure_message(const SimulatorTables& t, int result) {
  if (result == -2) return {kMessageUnknownBuild, ""};
  if (result == -1 && t.executable_open() && !t.foreign_open()) return {15, "FOREIGN.ZAV"};
  if (result == -1 && !t.executable_open() && !t.foreign_open()) return {15, "ZAV.EXE, FOREIGN.ZAV"};
  return {15, "ZAV.EXE"};
}

void open_simulator_data(Session& s, ShellUi& ui, Screens& screens) {
  if (const int result = screens.open_simulator_tables(s); result != 0) {
    const auto [message, arg] = simulator_failure_message(s.simulator, result);
    ui.error(message, arg);
    s.network_flags |= simulator_unusable;
  }

  if (!s.completed_saves.empty()) {
    std::string names;
    for (const auto& n : s.completed_saves) {
      std::string upper = n;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      names += (names.empty() ? "" : ", ") + upper;
    }
    ui.notice(message_save_completed, names);
  }

  if (DosFile::open(s.dir, "ZAVUTIL.BAK", OpenMode::read)) ui.notice(76);
}

}  // namespace zav
