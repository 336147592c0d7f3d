// One program per simulator directory: an exclusive advisory lock on a small file in the
// directory, held for as long as the lock object lives. The file names the process holding it,
// so a program that finds the directory taken can say by whom.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace zav {

inline constexpr const char* lock_file_name = "zavutil.lck";

class DirectoryLock {
 public:
  DirectoryLock(DirectoryLock&& o) noexcept;
  DirectoryLock& operator=(DirectoryLock&& o) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Removes the lock file (while still holding it, so no one waits on a removed file) and
  // releases the lock.
  ~DirectoryLock();
  // The same, saying whether the file is gone: false when it could not be removed (the lock is
  // given back all the same; the file left over is taken over by the next start).
  bool remove();

  struct Attempt;
  // Takes the lock of `dir` for `program` without waiting. A directory held by another process
  // is left exactly as it is.
  static Attempt acquire(const std::filesystem::path& dir, std::string_view program);

  // The line for standard error when `a` did not get the lock.
  static std::string refusal(const std::filesystem::path& dir, const Attempt& a);

 private:
  DirectoryLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  bool release();
  int fd_ = -1;
  std::filesystem::path path_;
};

struct DirectoryLock::Attempt {
  std::optional<DirectoryLock> lock;
  bool busy = false;           // another process holds the directory
  long holder = 0;             // its process id, 0 when not known
  std::string holder_program;  // its program name, empty when not known
  std::string error;           // why the lock could not be taken (not busy)
};

}  // namespace zav
