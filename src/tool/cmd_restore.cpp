// zavtool restore-executable: puts back the simulator's executable as it was before zavutil
// first saved its tables in the directory (the copy "ZAVEXE.ORG" kept then).
#include <cstdio>
#include <memory>

#include "common/safe_save.hpp"
#include "simdata/simulator_tables.hpp"
#include "tool/commands.hpp"
#include "tool/directory_lock.hpp"

namespace zavtool {

// Locks the directory, reads the kept copy of the executable in full, and only then saves it over
// the current one. A failure at any of the checks prints its reason and ends with status 1.
void register_restore(CLI::App& app) {
  auto dir = std::make_shared<std::string>(".");
  CLI::App* cmd = app.add_subcommand("restore-executable",
                                     "put back ZAV.EXE as it was before zavutil first changed it");
  cmd->add_option("--dir", *dir, "simulator directory (default: the current one)");
  cmd->callback([dir] {
    // Held in a local until the callback ends, so it covers both the reading of the copy and the
    // save.
    const auto lock = lock_directory(*dir, "restore-executable");
    auto fail = [](const std::string& why) {
      std::fprintf(stderr, "zavtool restore-executable: %s\n", why.c_str());
      // The throw ends the callback, so the code after a failed check can dereference its
      // optional.
      throw CLI::RuntimeError(1);
    };
    const auto found = zav::find_file_nocase(*dir, zav::executable_copy_name);
    if (!found)
      fail(*dir + " holds no ZAVEXE.ORG: zavutil keeps it when it first saves ZAV.EXE there");
    std::error_code ec;
    // The size on disk is compared with the number of bytes read, so a copy that was read short is
    // refused and not written over the executable.
    const auto size = std::filesystem::file_size(*found, ec);
    const auto bytes = zav::read_whole_file(*dir, zav::executable_copy_name);
    if (ec || !bytes || bytes->size() != size) fail("ZAVEXE.ORG cannot be read in full");
    const zav::SaveResult saved = zav::safe_save(*dir, zav::executable_file_name, *bytes);
    if (!saved) fail("ZAV.EXE is unchanged: " + saved.error);
    std::printf("ZAV.EXE restored from ZAVEXE.ORG (%zu bytes)\n", bytes->size());
  });
}

}  // namespace zavtool
