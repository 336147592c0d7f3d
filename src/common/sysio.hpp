// The system calls of the file layer, the safe save and the report writer, in one thin layer.
// Tests use its seam to make the N-th call of one kind fail with a chosen errno, so every
// failure path of the program's file handling can be tried in turn.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav::sysio {

// The kinds of call that can be made to fail.
enum class Op { open, read, write, fsync, rename, truncate, unlink, scan };
inline constexpr int kOpKinds = 8;
const char* op_name(Op op);

int open(const char* path, int flags, mode_t mode = 0644);
ssize_t read(int fd, void* buf, std::size_t n);
ssize_t write(int fd, const void* buf, std::size_t n);
int fsync(int fd);
int rename(const char* from, const char* to);
int ftruncate(int fd, off_t length);
int unlink(const char* path);
// The names of the entries of `dir` ("." and ".." left out), or nullopt with errno set when the
// directory cannot be read to its end.
std::optional<std::vector<std::string>> scan(const std::filesystem::path& dir);

// Calls that are never made to fail, here so the layer holds every system call it relies on.
int close(int fd);
off_t lseek(int fd, off_t offset, int whence);
int fstat(int fd, struct stat* st);
int stat(const char* path, struct stat* st);
int lstat(const char* path, struct stat* st);
int chmod(const char* path, mode_t mode);
// The wall clock that file times are compared with, in nanoseconds.
std::int64_t clock_ns();

// The test seam. When armed, the `nth` call (counted from 1 since arming) of kind `op` fails
// with `error` and does nothing; every other call goes through. Arming resets the counts.
// A read armed with error 0 does not fail: it reads nothing and returns 0, as at the end of the
// file, so a read that comes up short can be tried too. With `file` set, only calls on a file
// of that name (the last part of its path; either path of a rename; the directory of a scan)
// are counted towards `nth`, so one file can be made to fail wherever its calls fall.
// With `raise` set the call does not fail: that signal is raised just before the call goes
// through, so a test can see what a signal arriving at that moment finds.
struct Fault {
  Op op = Op::open;
  long nth = 0;
  int error = 0;
  std::string file{};
  int raise = 0;
};
void arm(const std::optional<Fault>& fault);
// Calls of each kind since the last arm (or since the start).
std::array<long, kOpKinds> counts();
inline long count(Op op) { return counts()[std::size_t(op)]; }
// True once the armed fault has been delivered.
bool fault_delivered();

// The seam's clock: clock_ns() runs this far ahead of the wall clock. What the program keeps of
// a file it trusts only once the file has been unchanged for a moment, so how often it reads a
// file just made depends on the machine's speed; a test that counts calls sets the clock well
// ahead, and every file is then long settled.
void set_clock_ahead(std::int64_t ns);

}  // namespace zav::sysio
