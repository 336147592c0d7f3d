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
#include <memory>
#include <thread>

#include "kit_fixture.hpp"
#include "support/terminal.hpp"

namespace zav::kit::test {
namespace {

namespace fs = std::filesystem;
using zavtest::TmuxTerminal;

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef ZAV_KIT_DEMO
    GTEST_SKIP() << "the kit's demo program is not built";
#else
    if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
    term = std::make_unique<TmuxTerminal>("zavkit");
#endif
  }
  // Starts the demo; it writes its process id into the terminal's folder.
  void Start() {
#ifdef ZAV_KIT_DEMO
    term->start(std::string(ZAV_KIT_DEMO) + " " + ResourceDir() + "/kit.toml " + FixtureDir() +
                " " + (term->dir() / "pid").string());
#endif
  }
  std::string Screen() { return term->screen(); }
  bool WaitFor(const std::string& text) { return term->wait_for(text); }
  void Keys(const std::string& keys) { term->keys(keys); }
  std::string Tmux(const std::string& args) { return term->tmux(args); }
  std::string Shell(const std::string& cmd) { return zavtest::shell_output(cmd); }
  void ExpectNormalTerminal() { term->expect_normal_mode(); }
  std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(Terminal, DrawsTakesKeysAndRestoresOnNormalEnd) {
  Start();
  ASSERT_TRUE(WaitFor("Career")) << Screen();
  EXPECT_EQ(Shell(Tmux("display -p '#{pane_width}x#{pane_height}'")), "80x25\n");
  EXPECT_EQ(Shell(Tmux("display -p '#{alternate_on}'")), "1\n");
  std::string s = Screen();
  EXPECT_NE(s.find("\u2591"), std::string::npos);   // the desktop's shade, drawn as Unicode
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
  std::istringstream(Slurp(term->dir() / "pid")) >> pid;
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
