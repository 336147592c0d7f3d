// The file layer's system calls, each counted by kind and failing once when the seam says so.
#include "common/sysio.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>

namespace zav::sysio {
namespace {

// The program is single-threaded; the seam is plain state.
struct Seam {
  std::optional<Fault> fault;
  // Calls by kind since the last arm, including those that were made to fail.
  std::array<long, kOpKinds> counts{};
  bool delivered = false;
  std::int64_t clock_ahead = 0;
  long file_hits = 0;                  // calls on the armed fault's file
  // Lets calls that only have a descriptor be matched against the fault's file name.
  std::map<int, std::string> fd_file;  // the file name of each open descriptor, while armed by file
};

Seam& seam() {
  static Seam s;
  return s;
}

// Trailing slashes are ignored, so "/a/b/" gives "b"; a path without a slash is returned whole.
std::string_view leaf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Counts one call of `op` on the files named (none known: an empty list); true when this is the
// one to fail (errno is then set).
bool fails(Op op, std::initializer_list<std::string_view> files = {}) {
  Seam& s = seam();
  // Counted before any test of the fault, so the totals also cover calls the fault does not
  // concern.
  const long n = ++s.counts[std::size_t(op)];
  if (!s.fault || s.fault->op != op) return false;
  long nth = n;
  if (!s.fault->file.empty()) {
    bool on_file = false;
    for (std::string_view f : files) on_file = on_file || leaf(f) == s.fault->file;
    if (!on_file) return false;
    // With a file named, nth counts only calls of this kind on that file: nth 2 picks its second
    // write even if other files were written in between. A rename matching by both names is one
    // hit.
    nth = ++s.file_hits;
  }
  // Equality, not a threshold, makes the fault strike once; later calls go through.
  if (s.fault->nth != nth) return false;
  s.delivered = true;
  // A fault that raises a signal does not fail the call: if the process survives the signal, the
  // real system call still follows.
  if (s.fault->raise) {
    ::raise(s.fault->raise);
    return false;
  }
  errno = s.fault->error;
  return true;
}

// An unknown descriptor gives an empty name, which cannot match because fails compares only with a
// non-empty file. The view points into the map and is good only while the entry stays.
std::string_view fd_file(int fd) {
  const Seam& s = seam();
  const auto it = s.fd_file.find(fd);
  return it == s.fd_file.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace

const char* op_name(Op op) {
  // Indexed by the value of Op, so the order here must follow the enumerators.
  static const char* const names[kOpKinds] = {"open",   "read",     "write",  "fsync",
                                              "rename", "truncate", "unlink", "scan"};
  return names[std::size_t(op)];
}

int open(const char* path, int flags, mode_t mode) {
  if (fails(Op::open, {path})) return -1;
  const int fd = ::open(path, flags, mode);
  Seam& s = seam();
  // Recorded only while a fault names a file; descriptors opened before arming stay unknown and do
  // not match.
  if (fd >= 0 && s.fault && !s.fault->file.empty()) s.fd_file[fd] = std::string(leaf(path));
  return fd;
}

ssize_t read(int fd, void* buf, std::size_t n) {
  // A fault with error 0 plays an early end of file instead of a read error.
  if (fails(Op::read, {fd_file(fd)})) return errno == 0 ? 0 : -1;
  return ::read(fd, buf, n);
}

ssize_t write(int fd, const void* buf, std::size_t n) {
  if (fails(Op::write, {fd_file(fd)})) return -1;
  return ::write(fd, buf, n);
}

int fsync(int fd) {
  if (fails(Op::fsync, {fd_file(fd)})) return -1;
  return ::fsync(fd);
}

int rename(const char* from, const char* to) {
  if (fails(Op::rename, {from, to})) return -1;
  return ::rename(from, to);
}

int ftruncate(int fd, off_t length) {
  if (fails(Op::truncate, {fd_file(fd)})) return -1;
  return ::ftruncate(fd, length);
}

int unlink(const char* path) {
  if (fails(Op::unlink, {path})) return -1;
  return ::unlink(path);
}

std::optional<std::vector<std::string>> scan(const std::filesystem::path& dir) {
  if (fails(Op::scan, {dir.c_str()})) return std::nullopt;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) break;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  // Kept here because closedir may overwrite errno. A listing cut short by an error is dropped,
  // not returned in part.
  const int error = errno;
  ::closedir(d);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return names;
}

int close(int fd) {
  // The system reuses descriptor numbers, so a stale entry would tie a later file to this name.
  seam().fd_file.erase(fd);
  return ::close(fd);
}
off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int stat(const char* path, struct stat* st) { return ::stat(path, st); }
int lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int chmod(const char* path, mode_t mode) { return ::chmod(path, mode); }

std::int64_t clock_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec + seam().clock_ahead;
}

// Restarts the counts, so nth is measured from this call, with or without a fault. The clock
// offset is left as it was.
void arm(const std::optional<Fault>& fault) {
  Seam& s = seam();
  s.fault = fault;
  s.counts = {};
  s.delivered = false;
  s.file_hits = 0;
  s.fd_file.clear();
}

std::array<long, kOpKinds> counts() { return seam().counts; }

bool fault_delivered() { return seam().delivered; }

void set_clock_ahead(std::int64_t ns) { seam().clock_ahead = ns; }

}  // namespace zav::sysio
