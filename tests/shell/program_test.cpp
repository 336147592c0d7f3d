// The whole program on the headless backend over a temporary simulator directory: failed
// starts with their statuses, the marker notice, and the exit notes.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "shell_fakes.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::ScriptedScreens;
using zavtest::TempDir;

namespace {

// The resource library comes from the source tree, found through a macro that the build has to
// define.
const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

struct ProgramRun {
  int status = 0;
  std::vector<std::string> screens;
  // Counts screens, not occurrences: a text that stays up for three steps counts three times, and
  // one that appears twice on a single screen counts once.
  int count(std::string_view text) const {
    return int(std::count_if(screens.begin(), screens.end(),
                             [&](const std::string& s) { return s.find(text) != std::string::npos; }));
  }
};

// Loads the script into a headless backend of its own and runs the program to its end, keeping the
// screen text handed over at each step. The result therefore holds the exit status and the whole
// sequence of screens. A script that fails to load marks the test as failed but does not stop the
// run.
ProgramRun run(const TempDir& dir, std::string_view script, Screens* screens = nullptr,
        std::string resources = kResources) {
  kit::HeadlessBackend backend;
  std::string error;
  EXPECT_TRUE(backend.LoadScript(script, &error)) << error;
  ProgramRun r;
  backend.OnStep([&](const std::string& s) { r.screens.push_back(s); });
  ProgramOptions o;
  o.dir = dir.path();
  o.backend = &backend;
  o.screens = screens;
  o.resources = resources;
  const char* argv[] = {"zavutil", nullptr};
  r.status = run_program(1, argv, o);
  return r;
}

void write_data(const TempDir& d) {
  // The file is 2 + 96 * 416 = 39938 bytes long: 96 records of 416 bytes and two bytes more.
  d.write("career.zav", std::string(2 + 96 * 416, '\0'));
  d.write("routes.bin", "");
  d.write("nodes.bin", "");
}

}  // namespace

TEST(Program, WithoutTheResourceLibraryItSaysSoAndEndsWithMinusOne) {
  TempDir d;
  write_data(d);
  // This failure is reported on standard output and not on a screen, so capturing has to start
  // before the run. The expected text ends with the bell character.
  testing::internal::CaptureStdout();
  ProgramRun r = run(d, "", nullptr, (d / "no-such-library").string());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open resource files\n\a");
  EXPECT_EQ(r.status, -1);
}

TEST(Program, WithoutTheMainMenuItEndsWithMinusTwo) {
  TempDir d, lib;
  write_data(d);
  // The library has its kit.toml and one message but no menu, so opening it succeeds and the start
  // fails one stage later than in the test above.
  std::filesystem::copy_file(kResources + "/kit.toml", lib / "kit.toml");
  lib.write("messages.toml", "[messages]\n0 = \"no menu here\"\n");
  ProgramRun r = run(d, "Enter", nullptr, lib.path().string());
  EXPECT_EQ(r.status, -2);
  EXPECT_EQ(r.count("no menu here"), 1);
}

TEST(Program, AMissingDataFileIsNamedAndEndsWithMinusThree) {
  for (const char* missing : {"career.zav", "routes.bin", "nodes.bin"}) {
    // A fresh directory for each name, so that exactly one file is missing in each turn.
    TempDir d;
    write_data(d);
    std::filesystem::remove(d / missing);
    ProgramRun r = run(d, "Enter");
    EXPECT_EQ(r.status, -3) << missing;
    std::string upper(missing);
    // The message gives the name in capitals although the file has a lower-case name: for
    // career.zav it reads "Cannot open CAREER.ZAV".
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_GE(r.count("Cannot open " + upper), 1) << missing;
  }
}

TEST(Program, TheMarkerFileIsAnnouncedOnceBeforeTheMenu) {
  for (bool marker : {false, true}) {
    TempDir d;
    write_data(d);
    if (marker) d.write("ZAVUTIL.BAK", "");
    ScriptedScreens screens;
    ProgramRun r = run(d, "Enter Right Left Esc \"y\"", &screens);
    EXPECT_EQ(r.status, 0);
    // An exact count is possible because the notice is on screen for one step only: the first
    // Enter of the script closes it.
    EXPECT_EQ(r.count("ZAVUTIL.BAK lies in this directory"), marker ? 1 : 0);
    EXPECT_FALSE(d.exists("career.bak")) << "leaving deletes the working copies";
    EXPECT_FALSE(d.exists("routes.bak"));
  }
}

TEST(Program, ExitNotesStayUpDuringTheQuestionAndNoKeepsTheChanges) {
  TempDir d;
  write_data(d);
  d.write("anna.log", "");
  d.write("anna.car", std::string(454, '\0'));
  ScriptedScreens screens;
  // The scripted name prompt returns this at once, so the keys below contain no typed name.
  screens.pilot_typed = "anna";
  // Pilot menu: load the pilot, then edit the log (the stand-in reports a change); leave, say No,
  // leave again and say Yes.
  ProgramRun r = run(d, "Right Enter Enter  Enter Down Down Down Enter  Esc \"n\"  Esc \"y\"", &screens);
  EXPECT_EQ(r.status, 0);
  const std::string note = "anna has changes that are not saved.";
  auto question = std::find_if(r.screens.begin(), r.screens.end(), [&](const std::string& s) {
    return s.find("Leave zavutil?") != std::string::npos;
  });
  ASSERT_NE(question, r.screens.end());
  // The note's box starts on row 8 and stays while the question is asked.
  std::vector<std::string> rows;
  std::size_t start = 0;
  // Splits the screen into rows. A last row without a newline is kept too: its end becomes the
  // size of the text, and start then moves past it, which ends the loop.
  while (start < question->size()) {
    std::size_t end = question->find('\n', start);
    if (end == std::string::npos) end = question->size();
    rows.push_back(question->substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GT(rows.size(), 9u);
  // Rows count from 0, so with the frame's top edge on row 8 the text stands on row 9.
  EXPECT_NE(rows[9].find(note), std::string::npos) << *question;
  // One question for each Esc in the script. The second can only appear if No led back to the
  // menu.
  EXPECT_EQ(r.count("Leave zavutil?"), 2) << "No returned to the menu with the change kept";
  EXPECT_GE(r.count(note), 2);
}
