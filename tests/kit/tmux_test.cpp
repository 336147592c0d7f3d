// The kit in a real 80 x 25 terminal (tmux): keys sent, the screen captured, and the terminal
// back in its normal mode after a normal end and after SIGTERM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef ZAV_KIT_DEMO
    GTEST_SKIP() << "the kit's demo program is not built";
#else
    if (Shell("tmux -V").find("tmux") == std::string::npos) GTEST_SKIP() << "tmux is not installed";
    dir = fs::temp_directory_path() / ("zavkit-tmux-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    sock = "zavkit" + std::to_string(::getpid());
    std::ofstream(dir / "tmux.conf") << "set -g status off\nset -g default-terminal xterm-256color\n";
#endif
  }
  void TearDown() override {
    if (!sock.empty()) Shell(Tmux("kill-server"));
    if (!dir.empty()) fs::remove_all(dir);
  }
  std::string Tmux(const std::string& args) {
    return "tmux -L " + sock + " -f " + (dir / "tmux.conf").string() + " " + args;
  }
  // Starts the demo in a shell that records the terminal's modes once it has ended.
  void Start() {
#ifdef ZAV_KIT_DEMO
    std::string cmd = std::string(ZAV_KIT_DEMO) + " " + ResourceDir() + " " + FixtureDir() + " " +
                      (dir / "pid").string() + "; stty -a > " + (dir / "stty").string() +
                      "; echo DEMO-ENDED; sleep 30";
    Shell(Tmux("new-session -d -x 80 -y 25 \"" + cmd + "\""));
#endif
  }
  std::string Screen() { return Shell(Tmux("capture-pane -p")); }
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Keys(const std::string& keys) {
    Shell(Tmux("send-keys " + keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  void ExpectNormalTerminal() {
    ASSERT_TRUE(WaitFor("DEMO-ENDED")) << Screen();
    std::string stty = Slurp(dir / "stty");
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(Shell(Tmux("display -p '#{alternate_on}'")), "0\n");
  }

  fs::path dir;
  std::string sock;
};

TEST_F(Terminal, DrawsTakesKeysAndRestoresOnNormalEnd) {
  Start();
  ASSERT_TRUE(WaitFor("Career")) << Screen();
  EXPECT_EQ(Shell(Tmux("display -p '#{pane_width}x#{pane_height}'")), "80x25\n");
  EXPECT_EQ(Shell(Tmux("display -p '#{alternate_on}'")), "1\n");
  std::string s = Screen();
  EXPECT_NE(s.find("\u2591"), std::string::npos);  // the desktop's shade, drawn as Unicode
  EXPECT_NE(s.find("zavutil"), std::string::npos);  // the title bar
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Browse")) << Screen();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Number")) << Screen();
  EXPECT_NE(Screen().find("12"), std::string::npos);
  Keys("Escape");
  Keys("Escape");
  Keys("Escape");
  ExpectNormalTerminal();
}

TEST_F(Terminal, RestoresAfterSigterm) {
  Start();
  ASSERT_TRUE(WaitFor("Career")) << Screen();
  int pid = 0;
  std::istringstream(Slurp(dir / "pid")) >> pid;
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGTERM);
  ExpectNormalTerminal();
}

TEST_F(Terminal, ExitKeyAsksAndEnds) {
  Start();
  ASSERT_TRUE(WaitFor("Career")) << Screen();
  Keys("C-x");
  ASSERT_TRUE(WaitFor("Leave zavutil?")) << Screen();
  Keys("y");
  ExpectNormalTerminal();
}

}  // namespace
}  // namespace zav::kit::test
