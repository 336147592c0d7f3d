// The real program in a real terminal: desktop, title and menu, the arrow keys, the exit question,
// and the terminal back in its normal mode afterwards; frames without UTF-8 or colour, a larger
// terminal, Ctrl-L and Ctrl-Z, and no terminal at all.
#include "support/terminal.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using zavtest::TempDir;
using zavtest::TmuxTerminal;

// Runs the built program inside tmux and steers it by key names, reading the screen back as text.
// Without tmux the test is skipped and does not fail.
TEST(Terminal, TheProgramWalksItsMenuAndLeavesTheTerminalAsItFoundIt) {
  if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir d;
  ASSERT_EQ(zavtest::zavtool("demo " + (d / "sim").string()).status, 0);
  TmuxTerminal term("zavutil");
  // The program works on its current directory, hence the cd. The variable is set for this one
  // command only.
  term.start("cd " + (d / "sim").string() + " && ZAVUTIL_RESOURCES=" + ZAV_SOURCE_DIR +
             "/resources/zavutil " + ZAVUTIL_PATH);
  // The program draws in its own time, so the test waits for a text of the expected screen before
  // it sends the next keys.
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
  // The first Escape closes the open menu; the second, on the bar, brings up the exit question.
  term.keys("Escape");
  term.keys("Escape");
  ASSERT_TRUE(term.wait_for("Leave zavutil?")) << term.screen();
  term.keys("y");
  term.expect_normal_mode();
  EXPECT_FALSE(d.exists("sim/career.bak"));
  EXPECT_FALSE(d.exists("sim/routes.bak"));
}

namespace {

// The program on the demo directory in a tmux terminal.
class DemoTerminal : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the bodies can rely on
  // the demo directory and on term. The terminal object is created but nothing is started in it
  // yet, because the tests choose different commands and sizes.
  void SetUp() override {
    if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(zavtest::zavtool("demo " + (d / "sim").string()).status, 0);
    term = std::make_unique<TmuxTerminal>("zavdemo");
  }
  // The text in env stands before the program as shell assignments, so several can be given with
  // blanks between them, as in "LANG=C LC_ALL=C".
  std::string command(const std::string& env = "") const {
    return "cd " + (d / "sim").string() + " && " + env + " ZAVUTIL_RESOURCES=" + ZAV_SOURCE_DIR +
           "/resources/zavutil " + ZAVUTIL_PATH;
  }
  // The main menu with the career menu open: frames, shade and bar.
  void open_career_menu() {
    // An assertion that fails inside this helper ends the helper only; the calling test goes on
    // and fails at its next check.
    ASSERT_TRUE(term->wait_for("Network")) << term->screen();
    term->keys("Enter");
    ASSERT_TRUE(term->wait_for("Save career")) << term->screen();
  }
  // Ctrl-X asks the exit question from wherever the program is, so an open menu need not be closed
  // first.
  void leave() {
    term->keys("C-x");
    term->keys("y");
  }

  TempDir d;
  // Declared after the directory and therefore destroyed before it, so the terminal object is gone
  // when the directory is.
  std::unique_ptr<TmuxTerminal> term;
};

// A menu's corner and edge: as Unicode, or in the terminal's line-drawing set (a shift-out, then
// "l" for the upper left corner and "q" for the line).
bool has_frame(const TmuxTerminal& term) {
  const std::string s = term.screen(), e = term.screen_with_attributes();
  // The corner with its line and the upright edge must both be there, so a single stray character
  // does not pass for a frame.
  bool unicode =
      s.find("\u2554\u2550") != std::string::npos && s.find("\u2551") != std::string::npos;
  // In the line-drawing set the screen text holds plain letters. The shift-out, looked for in the
  // capture with attributes, tells that they are meant as lines.
  bool acs = e.find("\x0e") != std::string::npos && s.find("lqqqq") != std::string::npos;
  return unicode || acs;
}

TEST_F(DemoTerminal, FramesAndShadeAreDrawnWithoutUtf8AndWithoutColour) {
  for (const char* env : {"LANG=C LC_ALL=C", "TERM=xterm-mono"}) {
    SCOPED_TRACE(env);
    // The new object is built before the assignment destroys the old one, so both exist for a
    // moment; the names differ for that reason, "zavenvc" for the first case and "zavenvm" for the
    // second.
    term = std::make_unique<TmuxTerminal>(std::string("zavenv") + (env[0] == 'L' ? "c" : "m"));
    term->start(command(env));
    open_career_menu();
    const std::string s = term->screen();
    EXPECT_TRUE(has_frame(*term)) << s;
    EXPECT_NE(s.find("Browse assignments"), std::string::npos) << s;
    // The desktop is never blank: its shade (or the terminal's checker board) fills row 12.
    std::istringstream lines(s);
    std::string line;
    // Thirteen reads, 0 to 12, leave row 12 in line. Two blanks side by side in it would be a gap
    // in the shade.
    for (int i = 0; i <= 12; ++i) std::getline(lines, line);
    EXPECT_EQ(line.find("  "), std::string::npos) << s;
    leave();
    term->expect_normal_mode();
  }
}

// Without UTF-8 the route map still tells the route's points from the other aids near it: the
// line-drawing set's diamond ("`") for a point, its bullet ("~") for another aid.
TEST_F(DemoTerminal, TheRouteMapKeepsRoutePointsAndOtherAidsApartWithoutUtf8) {
  term = std::make_unique<TmuxTerminal>("zavmapc");
  term->start(command("LANG=C LC_ALL=C"));
  ASSERT_TRUE(term->wait_for("Network")) << term->screen();
  // Plan assignment 5, show its route, then the map.
  for (const char* k : {"Right", "Right", "Enter", "Enter", "5", "Enter", "Enter", "Enter", "Down",
                        "Down", "Enter"})
    term->keys(k);
  ASSERT_TRUE(term->wait_for("Route list")) << term->screen();
  term->keys("F5");
  ASSERT_TRUE(term->wait_for("Route map")) << term->screen();
  const std::string s = term->screen();
  EXPECT_NE(s.find("YHT `"), std::string::npos) << s;  // a named point of the route
  EXPECT_NE(s.find("` DJX"), std::string::npos) << s;
  EXPECT_NE(s.find("~"), std::string::npos) << s;      // an aid off the route
  EXPECT_EQ(s.find("~ DJX"), std::string::npos) << s;
  term->keys("Escape");
  leave();
  term->expect_normal_mode();
}

// The mouse wheel as the terminal sends it (SGR: ESC [ < 64 up / 65 down ; column ; row M).
std::string wheel(bool down, int row, int col) {
  const std::string seq = "\033[<" + std::string(down ? "65" : "64") + ";" +
                          std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M";
  std::string hex = "-H";
  for (unsigned char ch : seq) {
    char b[4];
    std::snprintf(b, sizeof b, " %02x", ch);
    hex += b;
  }
  return hex;
}

// The wheel scrolls a table: the node table moves down by a row for each turn, and back up.
TEST_F(DemoTerminal, TheMouseWheelScrollsTheNodeTable) {
  term->start(command());
  ASSERT_TRUE(term->wait_for("Network")) << term->screen();
  for (const char* k : {"Left", "Enter", "Enter"}) term->keys(k);
  ASSERT_TRUE(term->wait_for("Freq Range")) << term->screen();
  // The node names down the table's first column, from its first row (screen row 4).
  const auto names = [&] {
    std::istringstream lines(term->screen());
    std::string line, out;
    for (int i = 0; std::getline(lines, line); ++i)
      if (i >= 4 && i < 8) out += line + "\n";
    return out;
  };
  const std::string top = names();
  for (int i = 0; i < 3; ++i) term->keys(wheel(true, 10, 40));
  std::string scrolled;
  for (int i = 0; i < 100 && (scrolled = names()) == top; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(scrolled, top) << term->screen();
  for (int i = 0; i < 3; ++i) term->keys(wheel(false, 10, 40));
  std::string back;
  for (int i = 0; i < 100 && (back = names()) != top; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(back, top) << term->screen();
  term->keys("Escape");
  leave();
  term->expect_normal_mode();
}

TEST_F(DemoTerminal, ALargerTerminalShowsTheScreenCentred) {
  for (const bool resized : {false, true}) {
    SCOPED_TRACE(resized ? "made larger while running" : "started larger");
    term = std::make_unique<TmuxTerminal>(resized ? "zavgrow" : "zavlarge");
    if (resized) {
      term->start(command());
      ASSERT_TRUE(term->wait_for("Network")) << term->screen();
      // With manual sizing tmux keeps the size set by the next command and does not fit the window
      // to its clients.
      zavtest::shell_output(term->tmux("set -g window-size manual"));
      zavtest::shell_output(term->tmux("resize-window -x 120 -y 40"));
    } else {
      term->start(command(), 120, 40);
      ASSERT_TRUE(term->wait_for("Network")) << term->screen();
    }
    // 40 - 25 = 15 rows: 7 above; 120 - 80 = 40 columns: 20 to the left.
    std::vector<std::string> rows;
    // The redraw after a change of size takes a moment. The loop looks up to 100 times, 50 ms
    // apart, so about five seconds, and stops as soon as the title is in place. The checks after
    // it report the failure if it never gets there.
    for (int i = 0; i < 100; ++i) {
      std::istringstream lines(term->screen());
      rows.clear();
      for (std::string l; std::getline(lines, l);) rows.push_back(l);
      if (rows.size() >= 8 && rows[7].find("zavutil") == std::size_t(21)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(rows.size(), 8u);
    // The title stands one column inside the 80-column screen: 20 + 1 = 21. The menu bar is on the
    // row below, with its first entry at 20 + 2 = 22.
    EXPECT_EQ(rows[7].find("zavutil"), std::size_t(21)) << term->screen();
    EXPECT_EQ(rows[8].find("Career"), std::size_t(22)) << term->screen();
    // The margin around the centred screen stays blank; the desktop's shade does not extend into
    // it.
    EXPECT_TRUE(rows[0].find_first_not_of(' ') == std::string::npos) << rows[0];
    leave();
    term->expect_normal_mode();
  }
}

TEST_F(DemoTerminal, CtrlLRepaintsWhatWasWrittenOver) {
  term->start(command());
  open_career_menu();
  const std::string before = term->screen();
  // Writing to the pane's device from outside changes the display without the program knowing,
  // which is the damage that Ctrl-L has to repair.
  const std::string tty = zavtest::shell_output(term->tmux("display -p '#{pane_tty}'"));
  // The sequence moves the cursor to row 5, column 3, counted from 1. The name of the device is
  // cut at its newline, which would otherwise split the shell command.
  zavtest::shell_output("printf '\\033[5;3HSCRIBBLED OVER THE SCREEN' > " +
                        tty.substr(0, tty.find('\n')));
  ASSERT_TRUE(term->wait_for("SCRIBBLED")) << term->screen();
  term->keys("C-l");
  EXPECT_EQ(term->screen(), before);
  leave();
  term->expect_normal_mode();
}

TEST_F(DemoTerminal, CtrlZSuspendsWithANormalTerminalAndFgRepaints) {
  // Suspending needs a shell with job control above the program, so here the command is typed into
  // a shell and not started directly.
  term->start_shell();
  term->type(command());
  open_career_menu();
  const std::string before = term->screen();
  term->keys("C-z");
  ASSERT_TRUE(term->wait_for("Stopped")) << term->screen();
  // tmux reports 0 when the pane shows its normal screen and not the alternate one used by
  // full-screen programs.
  EXPECT_EQ(term->query("#{alternate_on}"), "0\n") << "the terminal is back to normal";
  term->type("stty -a | grep -o ' icanon' ; echo SHELL-ANSWERS");
  ASSERT_TRUE(term->wait_for("SHELL-ANSWERS")) << term->screen();
  EXPECT_NE(term->screen().find(" icanon"), std::string::npos) << term->screen();
  term->type("fg");
  ASSERT_TRUE(term->wait_for("Save career")) << term->screen();
  // The whole screen is compared, with the menu still open, so the program has to restore its
  // state and not merely start drawing again.
  EXPECT_EQ(term->screen(), before);
  leave();
}

// Stopped from outside (kill -TSTP), the program is drawn again as soon as fg continues it,
// without a key.
TEST_F(DemoTerminal, AStopFromOutsideIsRepaintedOnContinue) {
  term->start_shell();
  term->type("cd " + (d / "sim").string());
  term->type("ZAVUTIL_RESOURCES=" + std::string(ZAV_SOURCE_DIR) + "/resources/zavutil " +
             ZAVUTIL_PATH);
  open_career_menu();
  const std::string before = term->screen();
  const std::string pid = zavtest::shell_output("pgrep -n -f '^" + std::string(ZAVUTIL_PATH) + "$'");
  ASSERT_FALSE(pid.empty());
  zavtest::shell_output("kill -TSTP " + pid);
  ASSERT_TRUE(term->wait_for("Stopped")) << term->screen();
  term->type("clear; echo CLEARED");
  ASSERT_TRUE(term->wait_for("CLEARED")) << term->screen();
  term->type("fg");
  ASSERT_TRUE(term->wait_for("Save career")) << term->screen();
  EXPECT_EQ(term->screen(), before);
  leave();
}

TEST(Terminal, WithoutATerminalItSaysSoAndEndsWithStatusOne) {
  TempDir d;
  ASSERT_EQ(zavtest::zavtool("demo " + (d / "sim").string()).status, 0);
  const std::string run = "cd " + (d / "sim").string() + " && ZAVUTIL_RESOURCES=" + ZAV_SOURCE_DIR +
                          "/resources/zavutil " + ZAVUTIL_PATH;
  // Standard input from /dev/null, standard output and error into a pipe.
  const std::string out = zavtest::shell_output("(" + run + " < /dev/null 2>&1; echo STATUS=$?)");
  EXPECT_NE(out.find("zavutil: standard input and output must be a terminal"), std::string::npos)
      << out;
  EXPECT_NE(out.find("STATUS=1"), std::string::npos) << out;
  // An escape character would mean that the program had begun to set up a screen before it noticed
  // that there was no terminal.
  EXPECT_EQ(out.find("\033"), std::string::npos) << "no escape codes: " << out;
}

TEST_F(DemoTerminal, AnUnknownTerminalTypeHasItsOwnMessage) {
  term->start(command("TERM=no-such-terminal"));
  // The program ends by itself here, so there is no menu to wait for and no leave().
  ASSERT_TRUE(term->wait_for("PROGRAM-ENDED")) << term->screen();
  const std::string s = term->screen();
  EXPECT_NE(s.find("\"no-such-terminal\" is not known"), std::string::npos) << s;
  EXPECT_NE(s.find("STATUS=1"), std::string::npos) << s;
  EXPECT_EQ(s.find("Could not open resource files"), std::string::npos) << s;
}

}  // namespace
