// Finding and running the browser. It runs in a process group of its own, so that a browser
// that does not finish in time is ended with every process it started.
#include "briefing/chromium_print.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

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

// A temporary directory of the run, removed with everything in it when the run ends.
struct WorkDirectory {
  std::filesystem::path path;
  WorkDirectory() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "zavtool-pdf-XXXXXX").string();
    if (!ec && ::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~WorkDirectory() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Runs `args` with standard input from /dev/null and both outputs into `log`; the exit status,
// -1 when it could not start, -2 when it was ended for taking longer than `timeout_seconds`,
// -3 when the user interrupted (or a hang-up or termination came): the browser runs in a
// process group of its own, which the terminal's signals do not reach, so it is ended here
// with its children, and `signal` says which signal came.
int run(const std::vector<std::string>& args, const std::filesystem::path& log,
        int timeout_seconds, int& signal) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
  ::sigprocmask(SIG_BLOCK, &ending, &previous);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The browser starts with the signal mask and handlers the program was started with.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                      POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &previous);
  posix_spawnattr_setsigdefault(&attr, &ending);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  int result = -1;
  if (rc == 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        result = WIFEXITED(status) ? WEXITSTATUS(status)
                                   : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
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
  if (status != 0 || !bytes || bytes->size() < 5 || std::memcmp(bytes->data(), "%PDF-", 5) != 0)
    return {false, browser.string() + " did not print the page (exit status " +
                       std::to_string(status) + ")" + last_words(work.path)};
  const std::filesystem::path dir = pdf.has_parent_path() ? pdf.parent_path() : ".";
  if (SaveResult saved = safe_save(dir, pdf.filename().string(), *bytes, NameMatch::exact); !saved)
    return {false, "cannot write " + pdf.string() + ": " + saved.error};
  return {true, {}};
}

}  // namespace zav
