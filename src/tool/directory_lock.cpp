// Locking a directory for a writing zavtool command.
#include "tool/directory_lock.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "common/save_set.hpp"

namespace zavtool {

// Takes the directory's lock, then completes interrupted saves under it and hands the lock to the
// caller; a refusal leaves by exception before any repair.
zav::DirectoryLock lock_directory(const std::filesystem::path& dir, const std::string& command) {
  auto attempt = zav::DirectoryLock::acquire(dir, "zavtool");
  if (!attempt.lock) {
    std::fprintf(stderr, "zavtool %s: %s\n", command.c_str(),
                 zav::DirectoryLock::refusal(dir, attempt).c_str());
    throw CLI::RuntimeError(attempt.busy ? exit_directory_in_use : 1);
  }
  // Repair has to follow locking, or it could touch files another holder is still saving.
  for (const std::string& name : zav::recover_interrupted_saves(dir).completed)
    std::fprintf(stderr, "zavtool %s: finished an interrupted save of %s\n", command.c_str(),
                 name.c_str());
  return std::move(*attempt.lock);
}

}  // namespace zavtool
