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

#include "simdata/airport_transfer.hpp"
#include "simdata/simulator_tables.hpp"
#include "support/snapshot.hpp"
#include "support/tempdir.hpp"
#include "support/terminal.hpp"
#include "support/zavtool_run.hpp"

using zavtest::snapshot;
using zavtest::TempDir;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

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
  // Whether a screen shows `words` in a message box, whatever its line breaks.
  bool says(std::string_view words) const {
    for (const std::string& s : screens) {
      std::string flat;
      std::size_t at = 0;
      for (std::size_t line = s.find("\u2551 "); line != std::string::npos;
           line = s.find("\u2551 ", at)) {
        const std::size_t end = s.find(" \u2551", line + 4);
        if (end == std::string::npos) break;
        std::string text = s.substr(line + 4, end - line - 4);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        flat += text + " ";
        at = end + 4;
      }
      if (flat.find(words) != std::string::npos) return true;
    }
    return false;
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
  EXPECT_TRUE(snapshot(demo.path()) == before) << "no working copy, no lock, nothing changed";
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
  EXPECT_NE(std::find_if(
                menu, r.screens.end(),
                [](const std::string& s) { return s.find("Leave zavutil?") != std::string::npos; }),
            r.screens.end())
      << "asked again after No";
  EXPECT_TRUE(snapshot(demo.path()) == before)
      << "the dropped change is not saved, nothing is left";
}

TEST_F(Slips, TheExitKeyFromInsideAnEditorLeavesNoTrace) {
  // Career, "Edit an assignment": the exit key from inside the editor's form.
  const ProgramRun r = run("Enter Down Enter Enter Tab Ctrl-X \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.first_with("Leave zavutil?").empty());
  EXPECT_TRUE(snapshot(demo.path()) == before);
}

TEST_F(Slips, TheMainMenusLeaveTidiesTheSameWay) {
  const ProgramRun r = run(std::string(kClearNodes) + "Esc Esc \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.first_with("Leave zavutil?").find("NODES.BIN has changes"), std::string::npos);
  EXPECT_TRUE(snapshot(demo.path()) == before);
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
    EXPECT_TRUE(snapshot(demo.path()) == before)
        << "working copies and lock removed, nothing saved";
  }
}

// Escape in each of the seven editors: at once without changes; with changes the question, where
// Yes drops them (nothing is marked) and No goes on editing, so that F10 then marks them.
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
      // A new route from XCV to the next airport.
      {"route", "Right Right Right Enter Down Down Enter Tab Right F10 ", "\"UL1\" Tab ",
       "ROUTES.BIN has changes that are not saved."},
      // The demo pilot loaded, then the log and the results.
      {"log", "Right Enter Enter \"DEMO\" F10 Enter Down Down Down Enter ", "Tab \"ABC\" Tab ",
       "DEMO has changes that are not saved."},
      {"results", "Right Enter Enter \"DEMO\" F10 Enter Down Down Down Down Enter ",
       "Tab \"5\" Tab ", "DEMO has changes that are not saved."},
  };
  for (const auto& e : editors) {
    SCOPED_TRACE(e.editor);
    ProgramRun r = run(e.open + "Esc Ctrl-X \"y\"");
    EXPECT_TRUE(r.first_with("Drop the changes?").empty()) << "no changes, no question";
    EXPECT_TRUE(snapshot(demo.path()) == before);

    r = run(e.open + e.change + "Esc \"y\" Ctrl-X \"y\"");
    EXPECT_FALSE(r.first_with("Drop the changes?").empty());
    EXPECT_EQ(r.first_with("Leave zavutil?").find("not saved"), std::string::npos)
        << r.first_with("Leave zavutil?");
    EXPECT_TRUE(snapshot(demo.path()) == before);

    r = run(e.open + e.change + "Esc \"n\" F10 Ctrl-X \"y\"");
    EXPECT_FALSE(r.first_with("Drop the changes?").empty());
    EXPECT_NE(r.first_with("Leave zavutil?").find(e.note), std::string::npos)
        << r.first_with("Leave zavutil?");
    EXPECT_TRUE(snapshot(demo.path()) == before) << "leaving saves nothing";
  }
}

// Network menu keys. The first command opens the menu from the bar's start; after a command the
// bar stays on Network, Enter opens it again on the last entry chosen and Home goes to its first.
// Save network is offered once something changed.
constexpr const char* kNetwork = "Right Right Right Enter ";
constexpr const char* kImport = "End Up Enter ";
constexpr const char* kClearRoutes = "Enter Home Down Down Down Down Down Enter \"y\" ";
constexpr const char* kSaveNetwork =
    "Enter Home Down Down Down Down Down Down Down Down Enter Enter ";
constexpr const char* kPrimaryFirst = "Down Down Down Down Down Down Enter Enter ";

// A failed import changes nothing, and a later unrelated save leaves both executable files as
// they were.
TEST_F(Slips, AFailedImportChangesNothingThatALaterSaveCouldWrite) {
  zav::SimulatorTables tables(demo.path());
  ASSERT_EQ(tables.open_simulator_tables(), 0);
  ASSERT_EQ(zav::export_tables_to(work / "good.bin", tables.airports, tables.centres).result, 0);
  std::string bad_code = work.read("good.bin");
  bad_code[1 * sizeof(zav::PrimaryAirport) + 1] = char(0xA7);  // airport 1's code
  work.write("bad_code.bin", bad_code);
  work.write("short.bin", work.read("good.bin").substr(0, 500));
  work.write("zeros.bin", std::string(zav::export_file_size, '\0'));
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"short.bin", "it holds 500 bytes of the 12656; nothing has been read"},
      {"zeros.bin", "it holds nothing but zero bytes; nothing has been read"},
      {"bad_code.bin",
       "primary airport 1 has no code of three letters or digits; nothing has been read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (work / c.file).string();
    // After the failure: the first airport on show, then an unrelated save.
    const ProgramRun r =
        run(std::string(kNetwork) + kImport + "\"" + path + "\" F10 Enter Enter Home " +
            kPrimaryFirst + "Esc " + kClearRoutes + kSaveNetwork + "Ctrl-X \"y\"");
    EXPECT_FALSE(r.first_with("Code: XCV   Name: Corvalen").empty()) << "the tables as they were";
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.says(c.reason)) << "the failure says why";
    EXPECT_FALSE(r.first_with("NODES/ROUTES saved.").empty()) << "the unrelated save ran";
    EXPECT_TRUE(r.first_with("Primary Airports saved.").empty()) << "no primary change marked";
    auto after = snapshot(demo.path());
    EXPECT_TRUE(after["ZAV.EXE"] == before["ZAV.EXE"]);
    EXPECT_TRUE(after["FOREIGN.ZAV"] == before["FOREIGN.ZAV"]);
    EXPECT_FALSE(after["routes.bin"] == before["routes.bin"]) << "the routes were cleared, saved";
    after.erase("routes.bin");
    auto rest = before;
    rest.erase("routes.bin");
    EXPECT_TRUE(after == rest) << "nothing else changed, nothing else left behind";
    ASSERT_EQ(zavtest::zavtool("demo " + demo.path().string() + " --force").status, 0);
  }
}

// A save that changed both executable files keeps both originals; restore-executable puts both
// back byte for byte. The height typed comes back as typed after a fresh start, and zavtool
// tables shows the metres it was stored as.
TEST_F(Slips, BothExecutableFilesAreKeptAndRestoredAndATypedHeightComesBack) {
  // Airport 0 (XCV): foreign name (two Tabs) and height (nine Tabs) typed, then F10 and save.
  const std::string edit = std::string(kNetwork) + kPrimaryFirst + "Tab Tab \"Neuer Name\" " +
                           "Tab Tab Tab Tab Tab Tab Tab \"130\" Tab F10 ";
  ProgramRun r = run(edit + kSaveNetwork + "Ctrl-X \"y\"");
  EXPECT_FALSE(r.first_with("Primary Airports saved.").empty());
  auto after = snapshot(demo.path());
  EXPECT_FALSE(after["ZAV.EXE"] == before["ZAV.EXE"]);
  EXPECT_FALSE(after["FOREIGN.ZAV"] == before["FOREIGN.ZAV"]);
  EXPECT_TRUE(after["zavexe.org"] == before["ZAV.EXE"]);
  EXPECT_TRUE(after["foreign.org"] == before["FOREIGN.ZAV"]);

  zav::SimulatorTables saved(demo.path());
  ASSERT_EQ(saved.open_simulator_tables(), 0);
  EXPECT_EQ(saved.airports[0].height, -570) << "(130 - 2000) ft to the nearest metre";
  EXPECT_STREQ(saved.airports[0].foreign_name, "Neuer Name");
  const zavtest::ToolRun tables = zavtest::zavtool("tables --dir " + demo.path().string());
  EXPECT_NE(tables.out.find("height -570 m"), std::string::npos) << tables.out;
  r = run(std::string(kNetwork) + kPrimaryFirst + "Esc Ctrl-X \"y\"");
  EXPECT_FALSE(r.first_with("Height:    130 ft").empty()) << "a fresh start shows it as typed";

  const zavtest::ToolRun restored =
      zavtest::zavtool("restore-executable --dir " + demo.path().string());
  EXPECT_EQ(restored.status, 0) << restored.out;
  after = snapshot(demo.path());
  EXPECT_TRUE(after["ZAV.EXE"] == before["ZAV.EXE"]);
  EXPECT_TRUE(after["FOREIGN.ZAV"] == before["FOREIGN.ZAV"]);
  const zavtest::ToolRun check = zavtest::zavtool("check " + demo.path().string());
  EXPECT_EQ(check.status, 0) << check.out;
}

// The export carries each foreign name's 20 bytes as FOREIGN.ZAV holds them from the name's
// offset on, the next string's first bytes included; read here from the file itself.
TEST_F(Slips, TheExportCopiesTheForeignNamesTwentyBytesAsRead) {
  const std::string out = (work / "set.bin").string();
  const ProgramRun r =
      run(std::string(kNetwork) + "End Enter \"" + out + "\" F10 Enter Ctrl-X \"y\"");
  EXPECT_EQ(r.status, 0);
  const std::string exported = work.read("set.bin");
  ASSERT_EQ(exported.size(), zav::export_file_size);
  const std::string& foreign = before["FOREIGN.ZAV"];
  int with_tail = 0;
  for (int k = 0; k < zav::primary_airport_count; ++k) {
    const std::size_t entry = 236 + 2 * std::size_t(k);
    const std::size_t at =
        std::uint8_t(foreign[entry]) | std::size_t(std::uint8_t(foreign[entry + 1])) << 8;
    std::string want = foreign.substr(at, 20);
    want.resize(20, '\0');  // past the end of the file
    const std::string got = exported.substr(std::size_t(k) * sizeof(zav::PrimaryAirport) + 24, 20);
    EXPECT_EQ(got, want) << "airport " << k;
    if (want.find('\0') + 1 < 20 && want.back() != '\0') ++with_tail;
  }
  EXPECT_GT(with_tail, 0) << "the demo has names followed by another string's bytes";
  EXPECT_TRUE(snapshot(demo.path()) == before);
}

}  // namespace
