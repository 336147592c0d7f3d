// The lock that zavtool's writing commands take on a simulator directory, like zavutil does.
#pragma once
#include <filesystem>
#include <string>

#include "common/dir_lock.hpp"

namespace zavtool {

// Exit status of a writing command on a directory another program holds.
inline constexpr int exit_directory_in_use = 3;

// Takes the lock of `dir` and finishes or removes what an interrupted save left there. When the
// directory is held: the holder on standard error, exit status 3; when it cannot be locked at
// all (no such directory, no write permission): the reason, exit status 1.
zav::DirectoryLock lock_directory(const std::filesystem::path& dir, const std::string& command);

}  // namespace zavtool
