// Report destinations: a file opened for appending, or the printer through the system spooler.
#include "common/report.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/sysio.hpp"

extern char** environ;

namespace zav {

bool is_printer_device(std::string_view d) {
  std::string s(d);
  return strcasecmp(s.c_str(), "LPT1") == 0 || strcasecmp(s.c_str(), "PRN") == 0;
}

namespace {
std::string find_spooler() {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t pos = 0;
  while (pos <= p.size()) {
    std::size_t next = p.find(':', pos);
    if (next == std::string::npos) next = p.size();
    std::string dir = p.substr(pos, next - pos);
    pos = next + 1;
    if (dir.empty()) continue;
    std::string candidate = dir + "/lp";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

bool print_spooler_available() {
  return !find_spooler().empty();
}

namespace {

bool write_fd(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t r = sysio::write(fd, data.data() + done, data.size() - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(r);
  }
  return true;
}

// Hands the report to `lp` on its standard input; no shell is involved.
bool spool(const std::string& spooler, const std::string& data) {
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[0], 0);
  char arg0[] = "lp";
  char arg1[] = "-s";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, spooler.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipefd[0]);
  if (rc != 0) {
    ::close(pipefd[1]);
    return false;
  }
  // A spooler that ends before it has read the report (lp without a printer does) closes the
  // pipe: that is a failed report, not a reason for the program to die of SIGPIPE. The signal is
  // ignored only here, after the spawn, so the spooler itself starts with the usual disposition.
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool ok = write_fd(pipefd[1], data);
  ::close(pipefd[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::optional<ReportWriter> ReportWriter::open(std::string_view destination) {
  ReportWriter w;
  w.destination_ = std::string(destination);
  if (is_printer_device(destination)) {
    if (find_spooler().empty()) return std::nullopt;
    w.printer_ = true;
    return w;
  }
  // Check now that the destination can be opened for appending, so the caller can say so
  // before it composes the report.
  int fd = sysio::open(w.destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::nullopt;
  sysio::close(fd);
  return w;
}

void ReportWriter::linef(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n > 0) {
    std::string s(std::size_t(n) + 1, '\0');
    std::vsnprintf(s.data(), s.size(), fmt, ap);
    s.resize(std::size_t(n));
    buffer_ += s;
  }
  va_end(ap);
  buffer_ += "\r\n";
}

bool ReportWriter::finish(bool form_feed) {
  if (form_feed) buffer_ += '\f';
  std::string data;
  data.swap(buffer_);
  if (printer_) {
    std::string spooler = find_spooler();
    return !spooler.empty() && spool(spooler, data);
  }
  int fd = sysio::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A report that cannot be written whole is taken back, so the file never ends in half a page.
  struct stat st {};
  const bool sized = sysio::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bool ok = write_fd(fd, data);
  if (!ok && sized) sysio::ftruncate(fd, st.st_size);
  return sysio::close(fd) == 0 && ok;
}

}  // namespace zav
