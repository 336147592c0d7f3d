// Every screen of the program on the demo directory, reached through the menus as a user would:
// the bottom line tells how to accept and how to leave, F1 opens the screen's help window and
// Esc closes it again with the screen as before. And the notices that name what they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using namespace zav;
using zavtest::TempDir;

namespace {

// Runs the program on one demo directory shared by the whole suite. Each run() starts the program
// anew with its own backend, but what a run leaves in the directory is there for the next one, so
// scripts should not depend on files that an earlier test could have altered.
class DemoRun : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the suite's first test, which is why the directory is a
  // static pointer and not an ordinary member.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_EQ(zavtest::zavtool("demo " + (*dir_ / "sim").string()).status, 0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // The screens before each step of the script (and the last one).
  std::vector<std::string> run(std::string_view script) {
    kit::HeadlessBackend backend;
    std::string error;
    EXPECT_TRUE(backend.LoadScript(script, &error)) << error;
    std::vector<std::string> screens;
    backend.OnStep([&](const std::string& s) { screens.push_back(s); });
    ProgramOptions o;
    o.dir = (*dir_ / "sim").string();
    o.backend = &backend;
    o.resources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
    // The count passed on is 2, the program name and one argument; the closing null pointer is not
    // counted, as with the arguments of main.
    const char* argv[] = {"zavutil", "report.txt", nullptr};
    // Many scripts stop in the middle of a screen without leaving the program, so running out of
    // keys has to end with status 0 as well.
    EXPECT_EQ(run_program(2, argv, o), 0) << script;
    return screens;
  }

  static TempDir* dir_;
};
TempDir* DemoRun::dir_ = nullptr;

// Cuts the last two lines out of a screen, ignoring newlines at its end. For "a\nb\nc\n" end is 4,
// last is 3 and above is 1, which gives "b\nc". If the screen has just two lines, above is npos;
// above + 1 then wraps to 0 and the text is taken from its beginning.
std::string bottom(const std::string& screen) {
  // The last two lines: the description may sit above the keys.
  std::size_t end = screen.find_last_not_of('\n');
  std::size_t last = screen.rfind('\n', end);
  std::size_t above = screen.rfind('\n', last - 1);
  return screen.substr(above + 1, end - above);
}

// Counts the steps a script makes, so that a test can find the screen belonging to a key. It has
// to agree with how the backend splits a script: a key name is one step, quoted text one step per
// character. Thus Enter "DEMO" Enter makes 1 + 4 + 1 = 6. Quotes must come in pairs.
int steps(std::string_view script) {
  int n = 0;
  for (std::size_t i = 0; i < script.size();) {
    if (std::isspace((unsigned char)script[i])) {
      ++i;
    } else if (script[i] == '"') {
      // Jumping to the closing quote makes blanks inside the quotes count as typed characters and
      // not as separators.
      std::size_t j = script.find('"', i + 1);
      n += int(j - i - 1);
      i = j + 1;
    } else {
      ++n;
      while (i < script.size() && !std::isspace((unsigned char)script[i])) ++i;
    }
  }
  return n;
}

struct ScreenCase {
  const char* name;   // the form or menu
  const char* keys;   // from the start to the screen
  const char* shows;  // a text of the screen
  const char *accept, *leave;
};

// Pilot commands need the demo pilot loaded first.
#define PILOT "Right Enter Enter \"DEMO\" Enter "
// The route of assignment 5 (then the frequencies along it, the print question, the menu).
#define PRIMARY "Left Enter Down Down Down Down Down Down Enter "
#define CENTRES "Left Enter Down Down Down Down Down Down Down Enter "
#define ROUTE "Right Right Enter Enter \"5\" Enter Enter Enter Down Down Enter "
const ScreenCase kScreens[] = {
    {"main", "", "Career   Pilot", "Enter Open", "Esc Back"},
    {"assnumber", "Enter Down Enter", "Assignment number:", "F10 Accept", "Esc Cancel"},
    {"cfedit", "Enter Down Enter Enter", "Second weight:", "F10 Accept", "Esc Cancel"},
    {"cfedit (browsed)", "Enter Enter Enter", "Second weight:", "", "Esc Back"},
    {"cfweather", "Enter Down Enter Enter Up Enter", "Pressure", "F10 Keep", "Esc Cancel"},
    {"pilotname", "Right Enter Enter", "Pilots found here:", "Enter Load", "Esc Cancel"},
    {"flight (browsed)", PILOT "Enter Down Enter", "Log", "", "Esc Back"},
    {"results (browsed)", PILOT "Enter Down Down Enter", "Results", "", "Esc Back"},
    {"flight", PILOT "Enter Down Down Down Enter", "Log", "F10 Accept", "Esc Cancel"},
    {"results", PILOT "Enter Down Down Down Down Enter", "Results", "F10 Accept", "Esc Cancel"},
    {"depdest", "Right Right Enter Down Enter", "Departure and destination", "F10 Accept",
     "Esc Cancel"},
    {"routes", ROUTE, "Route list", "", "Esc Back"},
    {"ATCFREQ", ROUTE "Esc", "ATC frequencies", "", "Esc Back"},
    {"fuel", ROUTE "Esc Esc \"n\" Enter Down Enter", "Fuel plan", "", "Esc Back"},
    {"compare", ROUTE "Esc Esc \"n\" Enter Down Enter F5", "Comparison:", "", "Esc Back"},
    {"navlog", ROUTE "Esc Esc \"n\" Enter Down Enter Esc \"n\" Enter Down Enter", "Navigation log",
     "", "Esc Back"},
    {"routemap", ROUTE "F5", "Route map", "", "Esc Back"},
    {"NODES (browsed)", "Left Enter Enter", "Nodes", "", "Esc Back"},
    {"NODES", "Left Enter Down Enter", "Nodes", "F10 Accept", "Esc Cancel"},
    {"GETEDDEPDEST", "Left Enter Down Down Enter", "Edit route", "F10 Accept", "Esc Cancel"},
    {"selectprim", PRIMARY, "Primary airport", "F10 Accept", "Esc Cancel"},
    {"primairports", PRIMARY "Enter", "Primary airport", "F10 Accept", "Esc Cancel"},
    {"primrunways", PRIMARY "Enter BackTab BackTab Enter", "Runways", "F10 Keep", "Esc Cancel"},
    {"edroutes", "Left Enter Down Down Enter Tab Right F10", "Edit route", "F10 Accept",
     "Esc Cancel"},
    {"center", CENTRES, "Control centres", "F10 Accept", "Esc Cancel"},
    {"centresectors", CENTRES "Down Enter", "Sectors", "F10 Accept", "Esc Cancel"},
    {"gx7coord", CENTRES "Down Down F2", "Latitude", "F10 Accept", "Esc Cancel"},
    {"FILENAME", "Left Enter End Up Enter", "File", "F10 Accept", "Esc Cancel"},
};

TEST_F(DemoRun, EveryScreenShowsItsKeysAndItsHelp) {
  for (const auto& c : kScreens) {
    SCOPED_TRACE(c.name);
    auto screens = run(std::string(c.keys) + " F1 Esc");
    // A screen is recorded before each step, so index n is the state after n keys. For "Enter Down
    // Enter" n is 3: screens[3] is the screen before F1, screens[4] the help before Esc, and
    // screens[5] the state after it.
    const std::size_t n = std::size_t(steps(c.keys));
    ASSERT_GT(screens.size(), n + 2) << c.keys;
    const std::string &shown = screens[n], &help = screens[n + 1], &after = screens[n + 2];
    EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
    EXPECT_NE(bottom(shown).find(c.accept), std::string::npos) << bottom(shown);
    EXPECT_NE(bottom(shown).find(c.leave), std::string::npos) << bottom(shown);
    // The double lines on both sides belong to the window's frame, so the word Help elsewhere on
    // the screen does not satisfy this.
    EXPECT_NE(help.find("\u2550 Help \u2550"), std::string::npos) << help;
    // The window also opens for a screen that has no help text and then shows this sentence, so
    // finding the window alone is not enough.
    EXPECT_EQ(help.find("There is no help for this screen."), std::string::npos) << help;
    EXPECT_NE(bottom(help).find("Esc Close"), std::string::npos) << help;
    EXPECT_EQ(after, shown);
  }
}

TEST_F(DemoRun, TheNoticeOfTheStartingScriptComesBeforeTheFirstMenu) {
  ::setenv("ZAVUTIL_NOTICE", "zavutil runs in the demo directory /tmp/demo.", 1);
  auto screens = run("Enter");
  ::unsetenv("ZAVUTIL_NOTICE");
  // The variable is already removed at this point. An assertion that ends the test early therefore
  // cannot leave the notice set for later tests in the same process.
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[0].find("zavutil runs in the demo directory /tmp/demo."), std::string::npos)
      << screens[0];
  EXPECT_EQ(screens[1].find("demo directory"), std::string::npos) << "a key closes it";
}

TEST_F(DemoRun, ImportAndExportFailuresNameTheFileTheReasonAndWhichFailed) {
  // In both scripts End goes to the last entry of the menu, which exports; Up from there reaches
  // the import.
  struct Case {
    const char* keys;
    std::vector<std::string> says;
  } cases[] = {
      {"Left Enter End Up Enter \"missing.bin\" Enter",
       {"Import failed: missing.bin could not be read", "(there is no such file)"}},
      {"Left Enter End Enter \"nodir/x.bin\" Enter",
       {"Export failed: nodir/x.bin could not be written", "No such file or directory"}},
  };
  for (auto& c : cases) {
    auto screens = run(c.keys);
    // All screens are joined, so the test does not depend on the step at which the message
    // appears.
    std::string all;
    for (auto& s : screens) all += s;
    for (auto& text : c.says) EXPECT_NE(all.find(text), std::string::npos) << c.keys << "\n" << all;
  }
}

TEST_F(DemoRun, StoringAnAssignmentNamesItsNumber) {
  // Edit assignment 5, change the number field, keep it, then Store assignment (a submenu opens
  // on the entry of the last command).
  auto screens =
      run("Enter Down Enter Backspace \"5\" Enter Down Down Down Down Down Down "
          "\"7\" F10 Enter Down Enter Enter");
  bool stored = false;
  for (auto& s : screens) {
    EXPECT_EQ(s.find("Assignment ?"), std::string::npos) << s;
    // The number expected is 5, the assignment picked for editing, and not the 7 typed into one of
    // its fields.
    stored = stored || s.find("Assignment 5 stored in the working copy.") != std::string::npos;
  }
  EXPECT_TRUE(stored) << screens.back();
}

bool any_shows(const std::vector<std::string>& screens, std::string_view text) {
  return std::any_of(screens.begin(), screens.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// The plan taken over from an assignment is said with its airports, type and payload (the
// demo's records 5 and 2, their airport lines and 1000/454 lb per kg).
TEST_F(DemoRun, PlanningAnAssignmentSaysWhatItTookOver) {
  struct Case {
    const char *number, *text;
  } cases[] = {
      {"5", "Flight planning now follows assignment 5:"},
      {"5", "ZUB to XZR, B737, payload 27753 lb."},
      {"2", "ZYM to ZIS, A320, payload 17621 lb."},
  };
  for (const Case& c : cases) {
    auto screens = run("Right Right Enter Enter \"" + std::string(c.number) + "\" Enter");
    EXPECT_TRUE(any_shows(screens, c.text)) << c.text;
  }
}

// F2 on a node's north or east cell shows the node's position as latitude and longitude; on
// another column it does nothing.
TEST_F(DemoRun, F2InTheNodeTableShowsAPositionAsLatitudeAndLongitude) {
  struct Case {
    const char* keys;
    bool dialog;
  } cases[] = {
      {"Tab Tab Tab Tab F2", true},      // north
      {"Tab Tab Tab Tab Tab F2", true},  // east
      {"F2", false},                     // name
      {"Tab Tab Tab F2", false},         // range
  };
  for (const Case& c : cases) {
    auto screens = run(std::string("Left Enter Down Enter ") + c.keys + " Esc");
    EXPECT_EQ(any_shows(screens, "Latitude"), c.dialog) << c.keys << "\n" << screens.back();
  }
}

// The weather panel of a browsed assignment keeps its whole frame above the bottom line, shows
// the keys of browsing, and F1 there explains browsing.
TEST_F(DemoRun, TheBrowsedWeatherPanelKeepsItsFrameAndExplainsBrowsing) {
  auto screens = run("Enter Enter Enter F1 Esc");
  ASSERT_GE(screens.size(), 5u);
  const std::string& view = screens[3];
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < view.size();) {
    const std::size_t end = std::min(view.find('\n', at), view.size());
    lines.push_back(view.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 25u) << view;
  // The panel's bottom frame on row 23, whole: no text over it.
  EXPECT_EQ(lines[23].rfind("╚", 0), 0u) << view;
  EXPECT_TRUE(std::none_of(lines[23].begin(), lines[23].end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      << lines[23];
  EXPECT_NE(lines[24].find("PgUp/PgDn Assignment"), std::string::npos) << lines[24];
  EXPECT_NE(lines[24].find("Esc Back"), std::string::npos) << lines[24];
  EXPECT_EQ(lines[24].find("F10"), std::string::npos) << lines[24];
  EXPECT_NE(screens[4].find("While the assignment is only browsed"), std::string::npos)
      << screens[4];
}

// Reports go where the user says, inside one run: first to the printer (a stand-in spooler that
// keeps what it is handed), then to a file; a folder is refused with the reason and asked again.
TEST_F(DemoRun, TheReportDestinationIsChosenInsideTheRun) {
  TempDir bin;
  const std::string spooled = (bin / "spooled.txt").string();
  bin.write("lp", "#!/bin/sh\ncat >> '" + spooled + "'\n");
  std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
  const std::string file = (bin / "routes.txt").string();
  const char* old_path = std::getenv("PATH");
  const std::string path = old_path ? old_path : "";
  ::setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
  // Reports to... LPT1; the route of assignment 5 printed; Reports to... a folder (refused),
  // then a file; the route printed again.
  const std::string reports_to = "Enter End Enter ";
  auto screens = run(std::string("Right Right Enter End Enter \"LPT1\" Enter Enter ") +
                     "Enter Home Enter \"5\" Enter Enter Enter Down Down Enter Esc Esc \"y\" Enter " +
                     reports_to + "\"" + bin.path().string() + "\" Enter Enter \"" + file +
                     "\" Enter Enter " + "Enter Home Down Down Enter Esc Esc \"y\" Enter");
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(any_shows(screens, "Reports now go to the printer's spooler."));
  EXPECT_TRUE(any_shows(screens, "handed to the printer's spooler"));
  EXPECT_TRUE(any_shows(screens, "is a folder: type the name of a file in it."));
  EXPECT_TRUE(any_shows(screens, "Reports are now appended to"));
  EXPECT_TRUE(any_shows(screens, "The report has been appended to"));
  const std::string printed = bin.read("spooled.txt"), written = bin.read("routes.txt");
  EXPECT_NE(printed.find("XZR"), std::string::npos) << printed;
  EXPECT_NE(written.find("XZR"), std::string::npos) << written;
  // One report each: the second went to the file only.
  EXPECT_EQ(printed, written);
}

// A stored route is said, with why the route list does not show it yet.
TEST_F(DemoRun, StoringARouteSaysItIsListedOnceTheNetworkIsSaved) {
  // A pair (the editor keeps the last pair of the process), its first airway renamed, stored.
  auto screens = run("Left Enter Down Down Enter Tab Right F10 \"W\" F10");
  EXPECT_TRUE(any_shows(screens, "is stored in the working copy.")) << screens.back();
  EXPECT_TRUE(any_shows(screens, "The route list shows it once the network is saved"));
  // Accepted unchanged, nothing is stored and nothing said.
  screens = run("Left Enter Down Down Enter Tab Right F10 F10");
  EXPECT_FALSE(any_shows(screens, "stored in the working copy"));
}

}  // namespace
