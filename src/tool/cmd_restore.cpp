// zavtool restore-executable: puts back the simulator's executable and its name file as they
// were before zavutil first saved its tables in the directory (the copies "ZAVEXE.ORG" and
// "FOREIGN.ORG" kept then), both in one journalled save.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/safe_save.hpp"
#include "common/save_set.hpp"
#include "simdata/simulator_tables.hpp"
#include "tool/commands.hpp"
#include "tool/directory_lock.hpp"

namespace zavtool {
namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "zavtool restore-executable: %s\n", why.c_str());
  throw CLI::RuntimeError(1);
}

// The bytes of a kept copy, nullopt when there is none; a copy that cannot be read in full fails.
std::optional<std::vector<std::uint8_t>> kept_copy(const std::string& dir, const char* name,
                                                   const char* shown) {
  const auto found = zav::find_file_nocase(dir, name);
  if (!found) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*found, ec);
  auto bytes = zav::read_whole_file(dir, name);
  if (ec || !bytes || bytes->size() != size) fail(std::string(shown) + " cannot be read in full");
  return bytes;
}

}  // namespace

void register_restore(CLI::App& app) {
  auto dir = std::make_shared<std::string>(".");
  CLI::App* cmd = app.add_subcommand(
      "restore-executable",
      "put back ZAV.EXE and FOREIGN.ZAV as they were before zavutil first changed them");
  cmd->add_option("--dir", *dir, "simulator directory (default: the current one)");
  cmd->callback([dir] {
    const auto lock = lock_directory(*dir, "restore-executable");
    const auto exe = kept_copy(*dir, zav::executable_copy_name, "ZAVEXE.ORG");
    const auto foreign = kept_copy(*dir, zav::foreign_copy_name, "FOREIGN.ORG");
    if (!exe && !foreign)
      fail(*dir +
           " holds neither ZAVEXE.ORG nor FOREIGN.ORG: zavutil keeps them when it first saves "
           "ZAV.EXE and FOREIGN.ZAV there");
    std::vector<zav::SaveFile> files;
    if (exe) files.push_back({zav::executable_file_name, *exe});
    if (foreign) files.push_back({zav::foreign_file_name, *foreign});
    const zav::SaveResult saved = zav::save_together(*dir, files);
    if (!saved) fail("ZAV.EXE and FOREIGN.ZAV are unchanged: " + saved.error);
    if (exe) std::printf("ZAV.EXE restored from ZAVEXE.ORG (%zu bytes)\n", exe->size());
    if (foreign)
      std::printf("FOREIGN.ZAV restored from FOREIGN.ORG (%zu bytes)\n", foreign->size());
    if (!exe) std::printf("ZAV.EXE left as it is: there is no ZAVEXE.ORG\n");
    if (!foreign) std::printf("FOREIGN.ZAV left as it is: there is no FOREIGN.ORG\n");
  });
}

}  // namespace zavtool
