// Finding and running the browser. It runs in a process group of its own, so that a browser
// that does not finish in time is ended with every process it started.
#include "briefing/chromium_print.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <span>

#include "common/dosfile.hpp"
#include "common/safe_save.hpp"

extern char** environ;

namespace zav {
namespace {

bool executable_file(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> on_path(const std::string& name, const char* path) {
  if (!path) return std::nullopt;
  const std::string dirs = path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(dir) / name;
      if (executable_file(candidate)) return candidate;
    }
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

constexpr const char* kWorkPrefix = "zavtool-pdf-";

// A temporary directory of the run, removed with everything in it when the run ends. It names
// the process that made it, so a later run can remove one a killed run left.
struct WorkDirectory {
  std::filesystem::path path;
  WorkDirectory() {
    std::error_code ec;
    std::string tmpl =
        (std::filesystem::temp_directory_path(ec) / (std::string(kWorkPrefix) + "XXXXXX")).string();
    if (!ec && ::mkdtemp(tmpl.data())) path = tmpl;
    if (!path.empty()) {
      const std::string pid = std::to_string(long(::getpid())) + "\n";
      if (!safe_save(path, "owner", std::span<const std::uint8_t>(
                                        reinterpret_cast<const std::uint8_t*>(pid.data()), pid.size())))
        path.clear();
    }
  }
  ~WorkDirectory() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Removes the temporary directories of earlier runs whose process is gone (killed before it
// could clean up). A directory of a live process, or one without an owner, is left alone.
void remove_abandoned_work() {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  for (std::filesystem::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kWorkPrefix) || name.size() != std::strlen(kWorkPrefix) + 6) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    const auto owner = read_whole_file(it->path(), "owner", 32);
    if (!owner) continue;
    const long pid = std::strtol(std::string(owner->begin(), owner->end()).c_str(), nullptr, 10);
    if (pid <= 0 || pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
      continue;
    std::error_code gone;
    std::filesystem::remove_all(it->path(), gone);
  }
}

// The signals that end the program which it can catch: each ends the browser's group first.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

// The browser's keeper, in a child process of its own that leads the browser's process group.
// The system sends it SIGTERM when the program dies, however it dies (SIGKILL too); it then ends
// the whole group. Otherwise it waits for the browser and ends with its status. Only
// async-signal-safe calls: this runs between fork and exec.
[[noreturn]] void keep_browser(char* const* argv, const char* log, pid_t program,
                               const sigset_t& started_with, int exec_failed) {
  ::setpgid(0, 0);
  sigset_t watch;
  sigemptyset(&watch);
  sigaddset(&watch, SIGCHLD);
  sigaddset(&watch, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &watch, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != program) ::_exit(1);  // the program died before the keeper could watch
  const pid_t browser = ::fork();
  if (browser == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
      ::_exit(127);
    // The browser starts with the signal handlers and mask the program was started with.
    for (int sig : kEndingSignals) ::signal(sig, SIG_DFL);
    ::signal(SIGCHLD, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &started_with, nullptr);
    ::execve(argv[0], argv, environ);
    const char failed = 1;
    (void)!::write(exec_failed, &failed, 1);
    ::_exit(127);
  }
  if (browser < 0) ::_exit(127);
  for (;;) {
    const int sig = ::sigwaitinfo(&watch, nullptr);
    if (sig == SIGTERM) {
      ::kill(0, SIGKILL);  // the group, the keeper with it
      ::_exit(1);
    }
    int status = 0;
    if (sig == SIGCHLD && ::waitpid(browser, &status, WNOHANG) == browser)
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

// Runs `args` with standard input from /dev/null and both outputs into `log`; the exit status,
// -1 when it could not start, -2 when it was ended for taking longer than `timeout_seconds`,
// -3 when the user interrupted (or a hang-up, termination or other ending signal came): the
// browser runs in a process group of its own, which the terminal's signals do not reach, so it
// is ended here with its children, and `signal` says which signal came. A program that dies
// without a chance to do so takes the group with it through the keeper.
int run(const std::vector<std::string>& args, const std::filesystem::path& log,
        int timeout_seconds, int& signal) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int sig : kEndingSignals) sigaddset(&ending, sig);
  ::sigprocmask(SIG_BLOCK, &ending, &previous);
  int exec_failed[2] = {-1, -1};
  if (::pipe2(exec_failed, O_CLOEXEC) != 0) {
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return -1;
  }
  const std::string log_path = log.string();
  const pid_t program = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(exec_failed[0]);
    keep_browser(argv.data(), log_path.c_str(), program, previous, exec_failed[1]);
  }
  ::close(exec_failed[1]);
  int result = -1;
  if (pid > 0) {
    ::setpgid(pid, pid);  // also done by the keeper: whichever runs first
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        result = WIFEXITED(status) ? WEXITSTATUS(status)
                                   : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        char failed = 0;
        if (::read(exec_failed[0], &failed, 1) == 1) result = -1;
        ::kill(-pid, SIGKILL);  // what the browser left running in its group
        break;
      }
      if (done < 0 && errno != EINTR) break;
      const bool late = std::chrono::steady_clock::now() > deadline;
      const timespec tick{0, 50'000'000};
      const int sig = late ? -1 : ::sigtimedwait(&ending, nullptr, &tick);
      if (late || sig > 0) {
        ::kill(-pid, SIGKILL);  // the browser's whole group
        ::waitpid(pid, &status, 0);
        if (sig > 0) signal = sig;
        result = sig > 0 ? -3 : -2;
        break;
      }
    }
  }
  ::close(exec_failed[0]);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

// The last line the browser wrote, cut to a sensible length, for the message of a failed run
// (", it said: ..."); empty when it said nothing.
std::string last_words(const std::filesystem::path& work) {
  const auto log = read_whole_file(work, "browser.log");
  if (!log) return {};
  std::string text(log->begin(), log->end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) return {};
  std::string line = text.substr(text.find_last_of('\n') + 1);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (line.size() > 200) line = line.substr(0, 200) + "...";
  return ", it said: " + line;
}

// Even with background networking off, the browser asks its vendor's servers for the time and
// for updates when it starts; a proxy on a closed local port keeps every such request on the
// machine. The page itself loads nothing.
constexpr const char* kNoNetworkProxy = "--proxy-server=http://127.0.0.1:9";

}  // namespace

std::optional<std::filesystem::path> find_chromium(const char* variable, const char* path,
                                                   std::string& error) {
  if (variable && *variable) {
    const std::string named = variable;
    const auto found = named.find('/') == std::string::npos
                           ? on_path(named, path)
                           : std::optional<std::filesystem::path>(named);
    if (found && executable_file(*found)) return found;
    error = std::string(kChromiumVariable) + " names \"" + named +
            "\", which is not an executable file";
    return std::nullopt;
  }
  for (const char* name : {"chromium", "chromium-browser"})
    if (auto found = on_path(name, path)) return found;
  error = "no Chromium found to print the PDF: install chromium or set " +
          std::string(kChromiumVariable) + " to the browser's path";
  return std::nullopt;
}

std::string file_url(const std::filesystem::path& absolute) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : absolute.string()) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += char(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::vector<std::string> chromium_pdf_arguments(const std::filesystem::path& browser,
                                                const std::string& page_url,
                                                const std::filesystem::path& pdf,
                                                const std::filesystem::path& profile_dir,
                                                bool as_root) {
  std::vector<std::string> args = {browser.string(),
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile_dir.string(),
                                   "--print-to-pdf=" + pdf.string(),
                                   "--no-pdf-header-footer",
                                   kNoNetworkProxy,
                                   "--proxy-bypass-list=<-loopback>"};
  if (as_root) args.push_back("--no-sandbox");
  args.push_back(page_url);
  return args;
}

PdfPrintResult print_page_to_pdf(const std::filesystem::path& browser,
                                 const std::filesystem::path& html,
                                 const std::filesystem::path& pdf, int timeout_seconds) {
  std::error_code ec;
  const std::filesystem::path page = std::filesystem::absolute(html, ec);
  if (ec) return {false, "cannot name " + html.string() + ": " + ec.message()};
  remove_abandoned_work();
  WorkDirectory work;
  if (work.path.empty()) return {false, "cannot make a temporary directory for the browser"};
  const std::filesystem::path profile = work.path / "profile", out = work.path / "page.pdf";
  if (!std::filesystem::create_directory(profile, ec))
    return {false, "cannot make the browser's temporary profile: " + ec.message()};
  int signal = 0;
  const int status =
      run(chromium_pdf_arguments(browser, file_url(page), out, profile, ::geteuid() == 0),
          work.path / "browser.log", timeout_seconds, signal);
  if (status == -3) return {false, "interrupted: no PDF was written", signal};
  if (status == -1) return {false, "cannot run " + browser.string()};
  if (status == -2)
    return {false, browser.string() + " did not finish within " + std::to_string(timeout_seconds) +
                       " seconds"};
  const auto bytes = read_whole_file(work.path, "page.pdf");
  // The signature is compared as a view of what was read, so a short answer cannot be over-read.
  const auto is_pdf = [](const std::vector<std::uint8_t>& b) {
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size()).starts_with("%PDF-");
  };
  if (status != 0 || !bytes || !is_pdf(*bytes))
    return {false, browser.string() + " did not print the page (exit status " +
                       std::to_string(status) + ")" + last_words(work.path)};
  const std::filesystem::path dir = pdf.has_parent_path() ? pdf.parent_path() : ".";
  if (SaveResult saved = safe_save(dir, pdf.filename().string(), *bytes, NameMatch::exact); !saved)
    return {false, "cannot write " + pdf.string() + ": " + saved.error};
  return {true, {}};
}

}  // namespace zav
