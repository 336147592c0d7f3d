// The kit in a real terminal (tmux): keys, F-keys and mouse clicks sent, the screen captured, in
// 80 x 25 and centred in a larger terminal; the terminal back in its normal mode after a normal
// end and after SIGTERM; the whole screen drawn again after a write the terminal refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <thread>

#include "kit/backend.hpp"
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
  void Start(int cols = 80, int rows = 25) {
#ifdef ZAV_KIT_DEMO
    term->start(std::string(ZAV_KIT_DEMO) + " " + ResourceDir() + "/kit.toml " + FixtureDir() +
                    " " + (term->dir() / "pid").string(),
                cols, rows);
#else
    (void)cols, (void)rows;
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

// A press and release of the left button at a cell of the kit's screen, sent as the terminal's
// own mouse sequences (SGR: ESC [ < 0 ; column ; row M, then m), the screen at `top`, `left`.
std::string MouseClick(int row, int col, int top, int left) {
  std::string hex;
  for (const char end : {'M', 'm'}) {
    const std::string seq = "\033[<0;" + std::to_string(left + col + 1) + ";" +
                            std::to_string(top + row + 1) + end;
    for (unsigned char ch : seq) {
      char b[4];
      std::snprintf(b, sizeof b, " %02x", ch);
      hex += b;
    }
  }
  return "-H" + hex;
}

// In a terminal larger than the screen, which stands centred in it, the F-keys and clicks of the
// real terminal reach the kit: a click hits the cell under it, a click on a menu's frame closes
// the menu and chooses nothing, F1 opens the screen's help and F10 accepts the form.
TEST_F(Terminal, FKeysAndClicksReachTheCentredScreen) {
  Start(120, 40);
  ASSERT_TRUE(WaitFor("Career")) << Screen();
  const int top = (40 - 25) / 2, left = (120 - 80) / 2;
  // The bar stands on row 1, "Career" from column 2; its list has its frame on rows 2 to 7 and
  // columns 1 to 12, "Browse" on row 3.
  Keys(MouseClick(1, 3, top, left));
  ASSERT_TRUE(WaitFor("Store as")) << Screen();
  // Whether `text` has left the screen within five seconds.
  const auto gone = [&](const std::string& text) {
    for (int i = 0; i < 100 && Screen().find(text) != std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Screen().find(text) == std::string::npos;
  };
  Keys(MouseClick(7, 6, top, left));
  EXPECT_TRUE(gone("Store as")) << "the list closed\n" << Screen();
  EXPECT_EQ(Screen().find("Number:"), std::string::npos) << "nothing chosen\n" << Screen();
  Keys(MouseClick(1, 3, top, left));
  ASSERT_TRUE(WaitFor("Store as")) << Screen();
  Keys(MouseClick(3, 4, top, left));
  ASSERT_TRUE(WaitFor("Number:")) << Screen();
  Keys("F1");
  ASSERT_TRUE(WaitFor("Type a number from 1 to 96.")) << Screen();
  Keys("Escape");
  // 200 lies outside the field's 1 to 96: F10 refuses it with the field's notice.
  Keys("2 0 0 F10");
  ASSERT_TRUE(WaitFor("between 1 and 96")) << Screen();
  Keys("Enter");
  Keys("7 F10");
  EXPECT_TRUE(gone("Number:")) << "accepted\n" << Screen();
  Keys("Escape");
  Keys("Escape");
  ExpectNormalTerminal();
}

// The ncurses backend drawing into a real terminal: a write the terminal refuses leaves what it
// shows unknown, so the next update clears it and draws the whole screen, not only what changed.
TEST(TerminalWrites, AfterARefusedWriteTheScreenIsDrawnWhole) {
  if (!TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxTerminal term("zavwrite");
  term.start("sleep 60", 120, 40);
  std::string tty = term.query("#{pane_tty}");
  tty = tty.substr(0, tty.find('\n'));
  ASSERT_FALSE(tty.empty());
  std::FILE* out = std::fopen(tty.c_str(), "w");
  std::FILE* in = std::fopen(tty.c_str(), "r");
  ASSERT_TRUE(out && in) << tty;
  NcursesOptions o;
  o.out = out;
  o.in = in;
  o.term = "xterm-256color";
  o.install_signal_handlers = false;
  std::string why;
  std::unique_ptr<Backend> b = MakeNcursesBackend(o, &why);
  ASSERT_TRUE(b) << why;
  const auto draw = [&](int row, char ch) {
    std::vector<Cell> cells(10);
    for (Cell& c : cells) c.ch = std::uint8_t(ch);
    b->Draw(row, 0, cells.data(), int(cells.size()));
    b->Flush();
  };
  draw(3, 'A');
  EXPECT_TRUE(term.wait_for("AAAAAAAAAA")) << term.screen();
  // Row 3 becomes B while the terminal refuses every write (its descriptor read-only for now).
  const int fd = fileno(out), saved = ::dup(fd), refusing = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(saved, 0);
  ASSERT_GE(refusing, 0);
  ASSERT_EQ(::dup2(refusing, fd), fd);
  draw(3, 'B');
  ASSERT_EQ(::dup2(saved, fd), fd);
  ::close(saved);
  ::close(refusing);
  EXPECT_EQ(term.screen().find("BBBBBBBBBB"), std::string::npos) << "the write was refused";
  // Only row 5 changes now; the terminal shows both rows as they are.
  draw(5, 'C');
  EXPECT_TRUE(term.wait_for("CCCCCCCCCC")) << term.screen();
  EXPECT_TRUE(term.wait_for("BBBBBBBBBB")) << term.screen();
  EXPECT_EQ(term.screen().find("AAAAAAAAAA"), std::string::npos) << term.screen();
  b->Restore();
  b.reset();
  std::fclose(in);
  std::fclose(out);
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
