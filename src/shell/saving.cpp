// Saving. Whole files are replaced through a temporary file, so a failed save leaves the
// previous file as it was and keeps its change flag for the exit notes.
#include "shell/saving.hpp"

#include <algorithm>

#include "common/safe_save.hpp"
#include "common/save_set.hpp"

namespace zav {
namespace {

// The bytes of an existing file from `from` on (kept when the program rewrites only its start).
// Empty when the file is missing or shorter; nullopt when it exists but cannot be read in full,
// since saving without them would cut the file short.
std::optional<std::vector<std::uint8_t>> tail_of(const Session& s, std::string_view name,
                                                 std::size_t from) {
  const NameLookup found = lookup_nocase(s.dir, name);
  if (!found.found) {
    if (!found.scanned) return std::nullopt;
    return std::vector<std::uint8_t>{};
  }
  auto all = read_whole_file(s.dir, found.found->filename().string());
  if (!all) return std::nullopt;
  if (all->size() <= from) return std::vector<std::uint8_t>{};
  return std::vector<std::uint8_t>(all->begin() + long(from), all->end());
}

void write_record(Session& s, ShellUi& ui) {
  s.shown_record = s.current_record;
  const long offset = long(s.current_record - 1) * kRecordSize;
  if (!s.career_bak || !s.career_bak->seek(offset) ||
      !s.career_bak->write_all(&s.record_buffer, sizeof s.record_buffer)) {
    ui.error(6, "CAREER.BAK");
    return;
  }
  s.career_flags = std::uint16_t((s.career_flags & ~record_edited) | career_changed);
  ui.notice(7, std::to_string(s.shown_record));
}

}  // namespace

void store_record(Session& s, ShellUi& ui) {
  if (s.career_flags & record_edited) write_record(s, ui);
}

void store_record_as(Session& s, ShellUi& ui, Screens& screens) {
  if (!(s.career_flags & record_edited)) return;
  const std::uint16_t before = s.current_record;
  const int code = screens.select_assignment(s, s.current_record);
  // Esc on the number prompt cancels the command: nothing is stored under any number.
  if (code == -2 || code == 2 || code == kAbandoned) {
    s.current_record = before;
    return;
  }
  s.current_record = std::uint16_t(std::clamp<int>(s.current_record, 1, kRecordCount));
  write_record(s, ui);
}

void save_career(Session& s, ShellUi& ui) {
  if (!(s.career_flags & career_changed)) return;
  // The header is never written: it is copied from the file being replaced (a file too short
  // to hold one gets a zero header), as is anything the file holds past the 96 records. A short
  // working copy is filled with zero bytes. Nothing is saved from a read that failed.
  std::vector<std::uint8_t> image(2 + kCareerBytes, 0);
  auto old = read_whole_file(s.dir, "career.zav", 2);
  if (old && old->size() == 2) std::copy(old->begin(), old->end(), image.begin());
  bool ok = old && s.career_bak && s.career_bak->seek(0);
  if (ok) ok = s.career_bak->read(image.data() + 2, kCareerBytes) >= 0;
  if (ok) {
    auto rest = tail_of(s, "career.zav", image.size());
    ok = rest.has_value();
    if (ok) image.insert(image.end(), rest->begin(), rest->end());
    ok = ok && bool(safe_save(s.dir, "career.zav", image));
  }
  if (!ok) {
    ui.error(6, "CAREER.ZAV");
    return;
  }
  s.career_zav = DosFile::open(s.dir, "career.zav", OpenMode::readwrite);
  s.career_flags &= ~career_changed;
  ui.notice(8, "CAREER.ZAV");
}

void save_pilot(Session& s, ShellUi& ui) {
  if (!(s.pilot_flags & pilot_changed)) return;
  const std::string car = s.pilot_name + ".CAR", log = s.pilot_name + ".LOG";
  const auto* summary_bytes = reinterpret_cast<const std::uint8_t*>(&s.pilot_summary);
  std::vector<std::uint8_t> summary(summary_bytes, summary_bytes + sizeof s.pilot_summary);
  auto rest = tail_of(s, car, summary.size());
  if (rest) summary.insert(summary.end(), rest->begin(), rest->end());
  const std::size_t entries =
      std::min<std::size_t>(std::size_t(std::max<int>(0, s.pilot_log_count)), s.pilot_log_image.size());
  const std::span<const std::uint8_t> entries_bytes(
      reinterpret_cast<const std::uint8_t*>(s.pilot_log_image.data()), entries * sizeof(LogEntry));
  // The results and the log are one set: both are replaced, or (a failure before the renames)
  // neither; a run cut off among the renames is finished by the next start.
  bool ok = rest.has_value();
  if (ok) {
    s.pilot_car.reset();
    s.pilot_log.reset();
    const SaveFile files[] = {{car, summary}, {log, entries_bytes}};
    ok = bool(save_together(s.dir, files));
  }
  s.pilot_car = DosFile::open(s.dir, car, OpenMode::readwrite);
  s.pilot_log = DosFile::open(s.dir, log, OpenMode::readwrite);
  if (!ok) {
    ui.error(6, s.pilot_name);
    return;
  }
  s.pilot_flags &= ~pilot_changed;
  ui.notice(8, s.pilot_name);
}

int Screens::node_file_write(Session& s) { return zav::node_file_write(s.nodes, s.nodes_bin, s.dir); }

int Screens::open_simulator_tables(Session& s) { return s.simulator.open_simulator_tables(); }

int Screens::save_simulator_tables(Session& s) { return s.simulator.save_simulator_tables(); }

void save_network(Session& s, ShellUi& ui, Screens& screens) {
  const std::uint16_t node_route = nodes_changed | routes_changed;
  const bool both = (s.network_flags & node_route) == node_route;
  int r = 0;
  // The nodes alone go through the node writer.
  if (!both && (s.network_flags & nodes_changed)) r = screens.node_file_write(s);
  if (r == -2) r = 0;  // saved; only the handle kept for the run could not be opened again
  if (s.network_flags & routes_changed) {
    // "routes.bin" is replaced by the working copy: if anything fails before the renames, every
    // file stays as it was and the edits remain in "routes.bak" for another try.
    std::vector<std::uint8_t> routes;
    bool ok = s.routes_bak && s.routes_bak->seek(0);
    if (ok) {
      long size = s.routes_bak->size();
      routes.resize(std::size_t(std::max(0L, size)));
      ok = s.routes_bak->read(routes.data(), routes.size()) == long(routes.size());
    }
    if (ok && both) {
      // With the nodes the routes refer to, as one set through the journal.
      const std::vector<std::uint8_t> nodes = node_file_image(s.nodes);
      const SaveFile files[] = {{"nodes.bin", nodes}, {"routes.bin", routes}};
      if (s.nodes_bin) s.nodes_bin->close();
      ok = bool(save_together(s.dir, files));
      s.nodes_bin = DosFile::open(s.dir, "nodes.bin", OpenMode::readwrite);
    } else if (ok) {
      ok = bool(safe_save(s.dir, "routes.bin", routes));
    }
    // Saved even when the new file cannot be opened again: the route list then finds no
    // stored routes rather than the replaced ones.
    s.routes_bin = DosFile::open(s.dir, "routes.bin", OpenMode::readwrite);
    if (s.routes_bak) s.routes_bak->seek(0);
    r = ok ? 0 : -1;
  }
  if (s.network_flags & node_route) {
    if (r != 0) {
      ui.error(6, "NODES/ROUTES");
    } else {
      s.network_flags &= ~node_route;
      ui.notice(8, "NODES/ROUTES");
    }
  }
  if (s.network_flags & primary_changed) {
    const int p = screens.save_simulator_tables(s);
    if (p > -128 && p < 0) ui.error(19, "Primary Airports");
    else if (p == -128) ui.error(21, "Primary Airports");
    else if (p == -129) ui.error(20, "Primary Airports");
    else {
      s.network_flags &= ~primary_changed;
      ui.notice(22, "Primary Airports");
    }
  }
}

}  // namespace zav
