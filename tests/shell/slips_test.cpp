// Nothing lost by a slip: the real program on key scripts over a demo directory, every file
// compared byte for byte before and after. The exit key asks as the main menu's leave does, names
// what is unsaved and then preselects No; leaving either way removes the working copies and the
// lock; a hang-up or terminating signal tidies the same way and says what it dropped; Escape in
// an editor with changes asks before it drops them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.hpp"
#include "support/terminal.hpp"
#include "support/zavtool_run.hpp"

using zavtest::TempDir;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[std::filesystem::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>()};
  }
  return files;
}

struct ProgramRun {
  int status = -1;
  std::vector<std::string> screens;
  std::string err;
  // The first screen showing `text`; empty when none does.
  std::string first_with(std::string_view text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return s;
    return {};
  }
};

class Slips : public ::testing::Test {
 protected:
  void SetUp() override {
    const zavtest::ToolRun r = zavtest::zavtool("demo " + demo.path().string() + " --force");
    ASSERT_EQ(r.status, 0) << r.out;
    before = snapshot(demo.path());
  }

  // zavutil on `keys` in the demo directory, headless; its screens and standard error.
  ProgramRun run(std::string_view keys) {
    work.write("keys.txt", std::string(keys));
    const std::string cmd = "cd " + demo.path().string() + " && ZAVUTIL_RESOURCES=" + kResources +
                            " ZAVUTIL_SCRIPT=" + (work / "keys.txt").string() +
                            " ZAVUTIL_SCREEN=" + (work / "screens.txt").string() + " " +
                            ZAVUTIL_PATH + " 2>" + (work / "err.txt").string();
    const int st = std::system(cmd.c_str());
    ProgramRun r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    const std::string all = work.read("screens.txt");
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find("\f\n", at);
      r.screens.push_back(all.substr(at, end == std::string::npos ? end : end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    r.err = work.read("err.txt");
    return r;
  }

  TempDir demo, work;
  std::map<std::string, std::string> before;
};

// Main menu paths: Network, then the fifth entry "Clear all nodes", which asks first.
constexpr const char* kClearNodes = "Right Right Right Enter Down Down Down Down Enter \"y\" ";

TEST_F(Slips, TheExitKeyWithNothingPendingAsksWithYesPreselectedAndLeavesNoTrace) {
  const ProgramRun r = run("Ctrl-X Enter");
  EXPECT_EQ(r.status, 0);
  const std::string q = r.first_with("Leave zavutil?");
  ASSERT_FALSE(q.empty());
  EXPECT_NE(q.find("[ Yes ]"), std::string::npos) << q;
  EXPECT_EQ(q.find("has changes that are not saved"), std::string::npos) << q;
  EXPECT_EQ(snapshot(demo.path()), before) << "no working copy, no lock, nothing changed";
}

TEST_F(Slips, WithAChangePendingTheQuestionNamesItAndEnterStays) {
  // Enter answers the preselected No: the program goes on with the change; then Yes leaves it.
  const ProgramRun r = run(std::string(kClearNodes) + "Ctrl-X Enter Ctrl-X \"y\"");
  EXPECT_EQ(r.status, 0);
  const std::string q = r.first_with("Leave zavutil?");
  ASSERT_FALSE(q.empty());
  EXPECT_NE(q.find("[ No ]"), std::string::npos) << q;
  EXPECT_NE(q.find("NODES.BIN has changes that are not saved."), std::string::npos) << q;
  // The second question comes after the menu was back on show.
  const auto first = std::find_if(r.screens.begin(), r.screens.end(), [](const std::string& s) {
    return s.find("Leave zavutil?") != std::string::npos;
  });
  const auto menu = std::find_if(first, r.screens.end(), [](const std::string& s) {
    return s.find("Leave zavutil?") == std::string::npos;
  });
  EXPECT_NE(std::find_if(menu, r.screens.end(),
                         [](const std::string& s) {
                           return s.find("Leave zavutil?") != std::string::npos;
                         }),
            r.screens.end())
      << "asked again after No";
  EXPECT_EQ(snapshot(demo.path()), before) << "the dropped change is not saved, nothing is left";
}

TEST_F(Slips, TheExitKeyFromInsideAnEditorLeavesNoTrace) {
  // Career, "Edit an assignment": the exit key from inside the editor's form.
  const ProgramRun r = run("Enter Down Enter Enter Tab Ctrl-X \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.first_with("Leave zavutil?").empty());
  EXPECT_EQ(snapshot(demo.path()), before);
}

TEST_F(Slips, TheMainMenusLeaveTidiesTheSameWay) {
  const ProgramRun r = run(std::string(kClearNodes) + "Esc Esc \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.first_with("Leave zavutil?").find("NODES.BIN has changes"), std::string::npos);
  EXPECT_EQ(snapshot(demo.path()), before);
}

// The program in a terminal, ended by a signal: with a change pending and without.
TEST_F(Slips, AHangUpOrTerminateSignalTidiesAndNamesWhatItDropped) {
  if (!zavtest::TmuxTerminal::available()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    int sig;
    bool change;
    std::string err;
  } cases[] = {
      {SIGHUP, true, "zavutil was ended: the unsaved changes of NODES.BIN are dropped.\n"},
      {SIGTERM, true, "zavutil was ended: the unsaved changes of NODES.BIN are dropped.\n"},
      {SIGHUP, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sig) + (c.change ? " with a change" : " without"));
    zavtest::TmuxTerminal term("zavsig");
    const std::string pid_file = (term.dir() / "pid").string();
    const std::string err_file = (term.dir() / "err").string();
    term.start("cd " + demo.path().string() + " && sh -c 'echo \\$\\$ > " + pid_file +
               "; exec env ZAVUTIL_RESOURCES=" + kResources + " " + ZAVUTIL_PATH + " 2>" +
               err_file + "'");
    ASSERT_TRUE(term.wait_for("Network")) << term.screen();
    if (c.change) {
      term.keys("Right Right Right Enter Down Down Down Down Enter");
      ASSERT_TRUE(term.wait_for("Remove every node")) << term.screen();
      term.keys("y");
      // The command has ended once its question is gone and the menu is back.
      for (int i = 0; i < 100 && term.screen().find("Remove every node") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_EQ(term.screen().find("Remove every node"), std::string::npos) << term.screen();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(std::filesystem::exists(demo / "career.bak"));
    std::ifstream in(pid_file);
    pid_t pid = 0;
    in >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.sig), 0);
    ASSERT_TRUE(term.wait_for("PROGRAM-ENDED")) << term.screen();
    std::ifstream err(err_file);
    const std::string said{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    EXPECT_EQ(said, c.err);
    EXPECT_EQ(snapshot(demo.path()), before) << "working copies and lock removed, nothing saved";
  }
}

// Escape in each editor: at once without changes; with changes the question, where Yes drops
// them (nothing is marked) and No goes on editing, so that F10 then marks them.
TEST_F(Slips, EscapeInAnEditorWithChangesAsksBeforeDroppingThem) {
  const struct {
    const char* editor;
    std::string open, change, note;
  } editors[] = {
      {"assignment", "Enter Down Enter Enter ", "Tab Tab Tab \"123\" Tab ",
       "CAREER.ZAV has changes that are not saved."},
      {"nodes", "Right Right Right Enter Down Enter ", "\"ZZZZ\" Tab ",
       "NODES.BIN has changes that are not saved."},
      {"primary airport", "Right Right Right Enter Down Down Down Down Down Down Enter Enter ",
       "Tab \"Neuname\" Tab ", "Primary Airports have changes that are not saved."},
      {"control centres", "Right Right Right Enter Down Down Down Down Down Down Down Enter ",
       "Tab Tab \"16000\" Tab ", "Primary Airports have changes that are not saved."},
  };
  for (const auto& e : editors) {
    SCOPED_TRACE(e.editor);
    ProgramRun r = run(e.open + "Esc Ctrl-X \"y\"");
    EXPECT_TRUE(r.first_with("Drop the changes?").empty()) << "no changes, no question";
    EXPECT_EQ(snapshot(demo.path()), before);

    r = run(e.open + e.change + "Esc \"y\" Ctrl-X \"y\"");
    EXPECT_FALSE(r.first_with("Drop the changes?").empty());
    EXPECT_EQ(r.first_with("Leave zavutil?").find("not saved"), std::string::npos)
        << r.first_with("Leave zavutil?");
    EXPECT_EQ(snapshot(demo.path()), before);

    r = run(e.open + e.change + "Esc \"n\" F10 Ctrl-X \"y\"");
    EXPECT_FALSE(r.first_with("Drop the changes?").empty());
    EXPECT_NE(r.first_with("Leave zavutil?").find(e.note), std::string::npos)
        << r.first_with("Leave zavutil?");
    EXPECT_EQ(snapshot(demo.path()), before) << "leaving saves nothing";
  }
}

}  // namespace
