// Locking a directory for a writing zavtool command.
#include "tool/directory_lock.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "common/save_set.hpp"
#include "common/shown_name.hpp"

namespace zavtool {

// Takes the lock of the directory first and only then settles an interrupted save, so the recovery
// runs under the lock. A failure of either step is told on standard error and thrown as
// CLI::RuntimeError, so a returned lock means that both succeeded.
zav::DirectoryLock lock_directory(const std::filesystem::path& dir, const std::string& command) {
  auto attempt = zav::DirectoryLock::acquire(dir, "zavtool");
  if (!attempt.lock) {
    std::fprintf(stderr, "zavtool %s: %s\n", command.c_str(),
                 zav::DirectoryLock::refusal(dir, attempt).c_str());
    throw CLI::RuntimeError(attempt.busy ? exit_directory_in_use : 1);
  }
  const zav::Recovery recovery = zav::recover_interrupted_saves(dir);
  // Completed saves are reported before the check of the outcome, so they are named even when the
  // recovery fails as a whole.
  for (const std::string& name : recovery.completed)
    std::fprintf(stderr, "zavtool %s: finished an interrupted save of %s\n", command.c_str(),
                 zav::shown_name(name).c_str());
  if (!recovery.ok) {
    std::fprintf(stderr, "zavtool %s: an interrupted save cannot be finished: %s\n",
                 command.c_str(), recovery.error.c_str());
    throw CLI::RuntimeError(1);
  }
  return std::move(*attempt.lock);
}

}  // namespace zavtool
