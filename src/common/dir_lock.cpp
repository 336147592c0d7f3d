// The directory lock: flock() on "zavutil.lck", with the holder's process id and program name
// written into it once the lock is held.
#include "common/dir_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

DirectoryLock::DirectoryLock(DirectoryLock&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) {
  o.fd_ = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& o) noexcept {
  if (this != &o) {
    release();
    fd_ = o.fd_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  release();
}

bool DirectoryLock::remove() { return release(); }

bool DirectoryLock::release() {
  if (fd_ < 0) return true;
  const bool removed = sysio::unlink(path_.c_str()) == 0 || errno == ENOENT;
  ::close(fd_);
  fd_ = -1;
  return removed;
}

DirectoryLock::Attempt DirectoryLock::acquire(const fs::path& dir, std::string_view program) {
  Attempt a;
  const fs::path path = dir / lock_file_name;
  // A holder that is leaving removes the file while it still holds it; a file taken in that
  // moment is no longer the directory's lock file, so take the new one.
  for (int tries = 0; tries < 8; ++tries) {
    // Never through a link, never blocking on a FIFO, never truncated before it is known to be
    // the lock file alone: a second name of a data file is not cut down to a process id.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
      a.error = "cannot open " + path.string() + ": " + std::strerror(errno);
      return a;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 0) {
      ::close(fd);  // removed by a holder that was leaving: take the new one
      continue;
    }
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
      ::close(fd);
      a.error = path.string() + " is not a plain file of its own; remove it if no program runs here";
      return a;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err == EWOULDBLOCK) {
        char text[128] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        a.busy = true;
        if (n > 0) {
          char* end = nullptr;
          a.holder = std::strtol(text, &end, 10);
          if (end && *end == ' ') {
            // The note is only shown: printable characters of one short line.
            for (const char* c = end + 1; *c && *c != '\n' && a.holder_program.size() < 32; ++c)
              if (*c >= 32 && *c < 127) a.holder_program += *c;
          }
        }
        return a;
      }
      ::close(fd);
      a.error = "cannot lock " + path.string() + ": " + std::strerror(err);
      return a;
    }
    struct stat held = {};
    struct stat named = {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string who = std::to_string(long(::getpid())) + " " + std::string(program) + "\n";
    // Without its note the lock still holds; the note only names the holder.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, who.data(), who.size(), 0);
    a.lock = DirectoryLock(fd, path);
    return a;
  }
  a.error = "cannot lock " + path.string() + ": it keeps being replaced";
  return a;
}

std::string DirectoryLock::refusal(const fs::path& dir, const Attempt& a) {
  std::error_code ec;
  fs::path shown = fs::absolute(dir, ec);
  if (ec) shown = dir;
  shown = shown.lexically_normal();
  if (!a.busy)
    return "cannot take the lock of the simulator directory " + shown.string() + ": " + a.error;
  std::string by = "another process";
  if (a.holder > 0) {
    by = "process " + std::to_string(a.holder);
    if (!a.holder_program.empty()) by += " (" + a.holder_program + ")";
  }
  return "the simulator directory " + shown.string() + " is in use by " + by +
         "; only one program can work on it at a time";
}

}  // namespace zav
