// Opening, reading and saving the simulator's tables through the two open files.
#include "simdata/simulator_tables.hpp"

#include "common/safe_save.hpp"
#include "common/save_set.hpp"
#include "simdata/foreign_names.hpp"
#include "simdata/sim_tables_image.hpp"

namespace zav {
namespace {

// The tables lie in the first 90 KiB of every known build; a damaged file is not read beyond
// this, so a huge file with a known header cannot exhaust memory.
constexpr std::size_t executable_read_max = 4u << 20;

}  // namespace

SimulatorTables::SimulatorTables(std::filesystem::path dir) : scenery(dir), dir_(std::move(dir)) {}

std::optional<std::vector<std::uint8_t>> SimulatorTables::read_all(DosFile& f, std::size_t max) {
  if (!f.seek(0)) return std::nullopt;
  auto v = f.read_up_to(max);
  if (!f.seek(0)) return std::nullopt;
  return v;
}

bool SimulatorTables::reopen(std::optional<DosFile>& f, std::string_view name) {
  if (f) f->close();
  f = DosFile::open(dir_, name, OpenMode::readwrite);
  return f.has_value();
}

int SimulatorTables::open_simulator_tables() {
  build_ = -1;
  exe_ = DosFile::open(dir_, executable_file_name, OpenMode::readwrite);
  foreign_ = DosFile::open(dir_, foreign_file_name, OpenMode::readwrite);
  if (!exe_ || !foreign_) return -1;

  std::uint8_t header[executable_header_size] = {};
  const long got = exe_->read(header, sizeof header);
  if (got < 0 || !exe_->seek(0)) return -4;
  if (got == long(sizeof header)) build_ = recognise_build(header);
  if (build_ < 0) return -2;

  // Tables half read would later be written back over the real ones: unusable instead. Both
  // files are read once, whole, and every table is taken from those images.
  const auto exe = read_all(*exe_, executable_read_max);
  const auto foreign = exe ? read_all(*foreign_, foreign_file_max) : std::nullopt;
  int result = -4;
  if (exe && foreign) {
    const ExecutableLayout& layout = executable_layout(build_);
    for (int k = 0; k < primary_airport_count; ++k)
      read_primary_airport_image(layout, *exe, *foreign, k, airports[k]);
    result = read_centres_image(layout, *exe, airports, centres);
  }
  if (result != 0) build_ = -1;
  return result;
}

int SimulatorTables::read_primary_airport(int k, PrimaryAirport& rec) {
  if (!exe_ || !foreign_ || build_ < 0 || k < 0 || k >= primary_airport_count) return 0;
  const auto exe = read_all(*exe_, executable_read_max);
  const auto foreign = read_all(*foreign_, foreign_file_max);
  if (!exe || !foreign) return -4;
  read_primary_airport_image(executable_layout(build_), *exe, *foreign, k, rec);
  return 0;
}

int SimulatorTables::save_simulator_tables() {
  if (!available() || !foreign_) return -2;
  const ExecutableLayout& L = executable_layout(build_);
  const TablePlan plan = plan_table_patches(L, airports, centres);
  if (plan.result != 0) return plan.result;

  // Both files are built whole in memory and replaced together: a failure anywhere before the
  // renames leaves both as they were.
  const long size = exe_->size();
  const auto old_exe = read_whole_file(dir_, executable_file_name);
  if (size < 0 || !old_exe || old_exe->size() != std::size_t(size)) return -2;
  std::vector<std::uint8_t> exe = *old_exe;
  if (!apply_patches(exe, plan.patches)) return -2;
  auto read = read_all(*foreign_, foreign_file_max);
  if (!read) return -1;
  std::vector<std::uint8_t>& foreign = *read;
  const std::vector<std::uint8_t> old_foreign = foreign;
  if (rewrite_foreign_image(foreign, airports) != 0) return -1;

  // Each file as it was before this program first changed it, for restore-executable. A copy
  // is never written when the directory cannot be listed: it may exist under another case.
  const auto keep_original = [&](const char* copy, const std::vector<std::uint8_t>& old,
                                 const std::vector<std::uint8_t>& now) {
    if (now == old) return true;
    const NameLookup kept = lookup_nocase(dir_, copy);
    if (!kept.scanned) return false;
    return kept.found || bool(safe_save(dir_, copy, old));
  };
  if (!keep_original(executable_copy_name, *old_exe, exe)) return -2;
  if (!keep_original(foreign_copy_name, old_foreign, foreign)) return -2;

  const SaveFile files[] = {{executable_file_name, exe}, {foreign_file_name, foreign}};
  if (!save_together(dir_, files)) return -2;
  for (int k = 0; k < primary_airport_count; ++k) airports[k].name_address = plan.name_addresses[k];
  // Saved, even when the new files cannot be opened again; a later save then refuses (-2).
  reopen(exe_, executable_file_name);
  reopen(foreign_, foreign_file_name);
  return 0;
}

const char* simulator_tables_failure(int result) {
  switch (result) {
    case -1:
      return "ZAV.EXE or FOREIGN.ZAV cannot be opened";
    case -2:
      return "ZAV.EXE is not a known build";
    case -3:
      return "a control centre of ZAV.EXE cannot be read in full";
    default:
      return "ZAV.EXE or FOREIGN.ZAV cannot be read in full";
  }
}

}  // namespace zav
