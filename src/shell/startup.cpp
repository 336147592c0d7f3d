// Start-up: the working copies, the node table and the marker probe.
#include "shell/startup.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zav {

bool make_routes_working_copy(Session& s) {
  s.routes_bin = DosFile::open(s.dir, "routes.bin", OpenMode::readwrite);
  s.routes_bak = DosFile::open(s.dir, "routes.bak", OpenMode::create);
  if (!s.routes_bin || !s.routes_bak) return false;
  auto bytes = s.routes_bin->read_up_to(kRouteBytes);
  s.routes_bak->write_all(bytes.data(), bytes.size());  // a short copy is not reported
  s.routes_bin->seek(0);
  s.routes_bak->seek(0);
  return true;
}

int open_working_files(Session& s, ShellUi& ui) {
  load_airport_table(s.airports, s.dir);

  s.career_zav = DosFile::open(s.dir, "career.zav", OpenMode::readwrite);
  if (s.career_zav) s.career_bak = DosFile::open(s.dir, "career.bak", OpenMode::create);
  if (!s.career_zav || !s.career_bak) {
    ui.error(1, "CAREER.ZAV");
    return kStatusNoDataFile;
  }
  s.career_zav->seek(2);
  auto career = s.career_zav->read_up_to(kCareerBytes);
  if (s.career_bak->write(career.data(), career.size()) != long(career.size())) {
    ui.error(1, "CAREER.ZAV");
    return kStatusNoDataFile;
  }

  load_projection_parameters(s.projection, s.dir);

  if (!make_routes_working_copy(s)) {
    ui.error(1, "ROUTES.BIN");
    return kStatusNoDataFile;
  }

  s.nodes_bin = DosFile::open(s.dir, "nodes.bin", OpenMode::readwrite);
  if (!s.nodes_bin) {
    ui.error(1, "NODES.BIN");
    return kStatusNoDataFile;
  }
  s.nodes = node_table_from_image(s.nodes_bin->read_up_to(sizeof(NodeRecord) * NodeTable::capacity));
  s.nodes_bin->seek(0);
  return 0;
}

void open_simulator_data(Session& s, ShellUi& ui, Screens& screens) {
  if (screens.open_simulator_tables(s) != 0) {
    ui.error(15);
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
