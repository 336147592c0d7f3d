// The file layer's system calls, each counted by kind and failing once when the seam says so.
#include "common/sysio.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zav::sysio {
namespace {

// The program is single-threaded; the seam is plain state.
struct Seam {
  std::optional<Fault> fault;
  // Indexed by the value of Op, so kOpKinds must equal the number of its enumerators.
  std::array<long, kOpKinds> counts{};
  bool delivered = false;
  std::int64_t clock_ahead = 0;
};

// The static is built on first use, so file calls made while other static objects are being
// initialised already find it ready.
Seam& seam() {
  static Seam s;
  return s;
}

// Counts one call of `op`; true when this is the one to fail (errno is then set).
bool fails(Op op) {
  Seam& s = seam();
  // Counting comes before the comparison and goes on with nothing armed. With nth 3, calls one and
  // two go through, the third fails, and the fourth no longer matches, so a fault strikes once per
  // arming.
  const long n = ++s.counts[std::size_t(op)];
  if (s.fault && s.fault->op == op && s.fault->nth == n) {
    s.delivered = true;
    errno = s.fault->error;
    return true;
  }
  return false;
}

}  // namespace

const char* op_name(Op op) {
  // The names stand in the order of the Op enumerators; a new kind needs its name at the same
  // position.
  static const char* const names[kOpKinds] = {"open",   "read",     "write",  "fsync",
                                              "rename", "truncate", "unlink", "scan"};
  return names[std::size_t(op)];
}

int open(const char* path, int flags, mode_t mode) {
  if (fails(Op::open)) return -1;
  return ::open(path, flags, mode);
}

ssize_t read(int fd, void* buf, std::size_t n) {
  // fails() has just stored the fault's error in errno, so a zero here can only come from a fault
  // armed with error 0.
  if (fails(Op::read)) return errno == 0 ? 0 : -1;
  return ::read(fd, buf, n);
}

ssize_t write(int fd, const void* buf, std::size_t n) {
  if (fails(Op::write)) return -1;
  return ::write(fd, buf, n);
}

int fsync(int fd) {
  if (fails(Op::fsync)) return -1;
  return ::fsync(fd);
}

int rename(const char* from, const char* to) {
  if (fails(Op::rename)) return -1;
  return ::rename(from, to);
}

int ftruncate(int fd, off_t length) {
  if (fails(Op::truncate)) return -1;
  return ::ftruncate(fd, length);
}

int unlink(const char* path) {
  if (fails(Op::unlink)) return -1;
  return ::unlink(path);
}

std::optional<std::vector<std::string>> scan(const std::filesystem::path& dir) {
  if (fails(Op::scan)) return std::nullopt;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared on each round because storing a name may have changed it.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) break;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  // closedir may overwrite errno, so the value is kept and put back. A partly read list is
  // dropped, so callers do not take unread entries for absent ones.
  const int error = errno;
  ::closedir(d);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return names;
}

int close(int fd) { return ::close(fd); }
off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int stat(const char* path, struct stat* st) { return ::stat(path, st); }
int chmod(const char* path, mode_t mode) { return ::chmod(path, mode); }

std::int64_t clock_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  // The seconds are widened to 64 bits before multiplying, which would overflow a 32-bit type: 2 s
  // and 5 ns give 2,000,000,005.
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec + seam().clock_ahead;
}

// Passing nullopt disarms the seam but still zeroes the counts. The clock offset is not touched
// and has to be reset through set_clock_ahead.
void arm(const std::optional<Fault>& fault) {
  Seam& s = seam();
  s.fault = fault;
  s.counts = {};
  s.delivered = false;
}

std::array<long, kOpKinds> counts() { return seam().counts; }

bool fault_delivered() { return seam().delivered; }

void set_clock_ahead(std::int64_t ns) { seam().clock_ahead = ns; }

}  // namespace zav::sysio
