// The real program in a real terminal: desktop, title and menu, the arrow keys, the exit question,
// and the terminal back in its normal mode afterwards.
#include <gtest/gtest.h>

#include "support/tempdir.hpp"
#include "support/terminal.hpp"

using zavtest::TempDir;
using zavtest::TmuxTerminal;

TEST(Terminal, TheProgramWalksItsMenuAndLeavesTheTerminalAsItFoundIt) {
  if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir d;
  d.write("career.zav", std::string(2 + 96 * 416, '\0'));
  d.write("routes.bin", "");
  d.write("nodes.bin", "");
  TmuxTerminal term("zavutil");
  term.start("cd " + d.path().string() + " && ZAVUTIL_RESOURCES=" + ZAV_SOURCE_DIR +
             "/resources/zavutil " + ZAVUTIL_PATH);
  // Without the simulator's executable the program says so first.
  ASSERT_TRUE(term.wait_for("ZAV.EXE could not be read")) << term.screen();
  term.keys("Enter");
  ASSERT_TRUE(term.wait_for("Network")) << term.screen();
  const std::string s = term.screen();
  EXPECT_NE(s.find("\u2591"), std::string::npos) << "the desktop's shade";
  EXPECT_NE(s.find("career - pilots - flight planning"), std::string::npos) << "the title";
  term.keys("Right");
  term.keys("Enter");
  ASSERT_TRUE(term.wait_for("Load pilot...")) << term.screen();
  term.keys("Down");
  term.keys("Escape");
  term.keys("Right");
  term.keys("Right");
  term.keys("Enter");
  ASSERT_TRUE(term.wait_for("Clear all routes")) << term.screen();
  term.keys("Escape");
  term.keys("Escape");
  ASSERT_TRUE(term.wait_for("Leave zavutil?")) << term.screen();
  term.keys("y");
  term.expect_normal_mode();
  EXPECT_FALSE(d.exists("career.bak"));
  EXPECT_FALSE(d.exists("routes.bak"));
}
