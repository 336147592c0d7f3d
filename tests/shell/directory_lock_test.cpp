// One program per simulator directory: a second zavutil, and zavtool's writing commands, are
// sent away while a first zavutil works there, and the directory is left exactly as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "support/snapshot.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using zavtest::snapshot;
using zavtest::TempDir;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

// The real program on a key script, headless; its standard error goes to `err`.
int run_zavutil(const std::filesystem::path& dir, const std::filesystem::path& script,
                const std::filesystem::path& err) {
  // The paths go into the shell command unquoted, so they must hold no spaces or shell characters.
  // The cd makes `dir` the simulator directory, as no argument names it.
  const std::string cmd = "cd " + dir.string() + " && ZAVUTIL_RESOURCES=" + kResources +
                          " ZAVUTIL_SCRIPT=" + script.string() + " ZAVUTIL_SCREEN=/dev/null " +
                          ZAVUTIL_PATH + " 2>" + err.string();
  const int st = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code; -1 here stands for a run that did not exit
  // by itself.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A first zavutil in a child process, held at its main menu until release() is called.
class HeldProgram {
 public:
  explicit HeldProgram(const std::filesystem::path& dir) {
    // On failure pid_ stays 0 and at_menu_ false, so at_menu() tells the test and release() has
    // nothing to wait for.
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready_[0]);
      ::close(go_[1]);
      zav::kit::HeadlessBackend backend;
      backend.LoadScript("Esc");
      bool held = false;
      // The first screen reports through ready_ and then blocks on go_, which keeps the program
      // running inside its directory. Later screens pass straight through because `held` is set.
      backend.OnStep([&](const std::string&) {
        if (held) return;
        held = true;
        char c = 1;
        (void)!::write(ready_[1], &c, 1);
        (void)!::read(go_[0], &c, 1);
      });
      zav::ProgramOptions o;
      o.dir = dir;
      o.backend = &backend;
      o.resources = kResources;
      // The child leaves by _exit so that it neither returns into the test runner nor runs exit
      // handlers and flushes buffers inherited from the parent.
      const char* argv[] = {"zavutil", nullptr};
      ::_exit(zav::run_program(1, argv, o));
    }
    // Only the child keeps these ends, so a child that ends early is seen at once.
    ::close(ready_[1]);
    ::close(go_[0]);
    char c = 0;
    // One byte means the menu was reached; 0 is end of file, from a child that ended before its
    // first screen.
    at_menu_ = ::read(ready_[0], &c, 1) == 1;
  }
  ~HeldProgram() { release(); }
  bool at_menu() const { return at_menu_; }
  pid_t pid() const { return pid_; }
  // Lets the child play its Esc and waits for its exit status. A second call, such as the
  // destructor's after an explicit release, finds pid_ at 0 and returns -1.
  int release() {
    if (pid_ <= 0) return -1;
    char c = 1;
    // Without a held child there may be no reader left, and writing to such a pipe would raise
    // SIGPIPE.
    if (at_menu_) (void)!::write(go_[1], &c, 1);
    ::close(go_[1]);
    ::close(ready_[0]);
    int st = 0;
    ::waitpid(pid_, &st, 0);
    pid_ = 0;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
  pid_t pid_ = 0;
  bool at_menu_ = false;
};

}  // namespace

TEST(DirectoryLock, ASecondProgramOnTheDirectoryLeavesItUntouchedAndTheNextStartsNormally) {
  TempDir d;
  const auto sim = d / "sim";
  ASSERT_EQ(zavtest::zavtool("demo " + sim.string()).status, 0);
  d.write("leave.keys", "Esc\n");
  {
    HeldProgram first(sim);
    ASSERT_TRUE(first.at_menu());
    // Taken only once the first program waits at its menu, so the files it makes at start-up
    // belong to the baseline.
    const auto before = snapshot(sim);
    ASSERT_TRUE(before.count("career.bak")) << "the first program has made its working copies";

    // An exit status keeps only the low eight bits: -4 arrives as 256 - 4 = 252.
    EXPECT_EQ(run_zavutil(sim, d / "leave.keys", d / "err"), 252) << "status -4";
    const std::string err = d.read("err");
    EXPECT_NE(err.find(sim.string()), std::string::npos) << err;
    EXPECT_NE(err.find("process " + std::to_string(first.pid()) + " (zavutil)"), std::string::npos)
        << err;
    EXPECT_EQ(snapshot(sim), before) << "the second program touched no file";

    // The second command shows that --force does not override the lock.
    for (const std::string& cmd :
         {"restore-executable --dir " + sim.string(), "demo " + sim.string() + " --force"}) {
      const auto r = zavtest::zavtool(cmd);
      EXPECT_EQ(r.status, 3) << cmd << ": " << r.out;
      EXPECT_NE(r.out.find("in use by process"), std::string::npos) << r.out;
    }
    EXPECT_EQ(zavtest::zavtool("tables --dir " + sim.string()).status, 0)
        << "reading needs no lock";
    EXPECT_EQ(snapshot(sim), before);
    // This waits for the child to end, so the check for the lock file below cannot run too early.
    EXPECT_EQ(first.release(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(sim / "zavutil.lck"));
  EXPECT_EQ(run_zavutil(sim, d / "leave.keys", d / "err"), 0) << d.read("err");
  EXPECT_EQ(d.read("err"), "");
}

TEST(StartUp, FinishesAnInterruptedSaveAndRemovesLeftoverTemporaryFiles) {
  TempDir d;
  const auto sim = d / "sim";
  ASSERT_EQ(zavtest::zavtool("demo " + sim.string()).status, 0);
  const auto demo = snapshot(sim);
  // Cut off between its renames: the executable is in place, the name file still waits.
  std::filesystem::copy_file(sim / "FOREIGN.ZAV", sim / ".zav-save-N4m3s0");
  {
    // The good bytes were copied to .zav-save-N4m3s0 first; only then may FOREIGN.ZAV be
    // overwritten.
    std::ofstream(sim / "FOREIGN.ZAV", std::ios::binary | std::ios::trunc) << "older names";
    // The journal does not name this file, so it has to be deleted, not renamed into place.
    std::ofstream(sim / ".zav-save-0ld123", std::ios::binary) << "a killed save";
    // Each line is a temporary name, a tab and its destination. .zav-save-Ex3cut does not exist,
    // which marks its rename as done.
    std::ofstream(sim / "zavutil.jnl", std::ios::binary)
        << ".zav-save-Ex3cut\tZAV.EXE\n.zav-save-N4m3s0\tFOREIGN.ZAV\n";
  }
  zav::kit::HeadlessBackend backend;
  backend.LoadScript("Enter Esc");
  std::vector<std::string> screens;
  backend.OnStep([&](const std::string& s) { screens.push_back(s); });
  zav::ProgramOptions o;
  o.dir = sim;
  o.backend = &backend;
  o.resources = kResources;
  const char* argv[] = {"zavutil", nullptr};
  EXPECT_EQ(zav::run_program(1, argv, o), 0);
  ASSERT_FALSE(screens.empty());
  EXPECT_NE(screens[0].find("A save of FOREIGN.ZAV had been cut off"), std::string::npos)
      << screens[0];
  EXPECT_EQ(snapshot(sim), demo) << "the name file is the saved one; no journal or temporary file";
}
