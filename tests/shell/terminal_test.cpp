// The real program in a real terminal: desktop, title and menu, the arrow keys, the exit question,
// and the terminal back in its normal mode afterwards.
#include <gtest/gtest.h>

#include "support/tempdir.hpp"
#include "support/terminal.hpp"
#include "support/zavtool_run.hpp"

using zavtest::TempDir;
using zavtest::TmuxTerminal;

TEST(Terminal, TheProgramWalksItsMenuAndLeavesTheTerminalAsItFoundIt) {
  if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir d;
  ASSERT_EQ(zavtest::zavtool("demo " + (d / "sim").string()).status, 0);
  TmuxTerminal term("zavutil");
  term.start("cd " + (d / "sim").string() + " && ZAVUTIL_RESOURCES=" + ZAV_SOURCE_DIR +
             "/resources/zavutil " + ZAVUTIL_PATH);
  ASSERT_TRUE(term.wait_for("Network")) << term.screen();
  EXPECT_EQ(term.screen().find("could not be read"), std::string::npos) << "the demo's executable";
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
  EXPECT_FALSE(d.exists("sim/career.bak"));
  EXPECT_FALSE(d.exists("sim/routes.bak"));
}
