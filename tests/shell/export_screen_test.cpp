// The export command on the real kit: the refusal of a simulator file and the question before
// another file is replaced, as the user sees them.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/program_screens.hpp"
#include "shell/session.hpp"
#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using namespace zav;

namespace {

// Gives each test its own demo directory, a session opened on it and a started kit. A test queues
// the user's keys with Script before it calls the export, then judges the outcome by the screens
// shown and the bytes on disk.
class ExportScreen : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    // The directory must exist before the session opens its tables; a failed ASSERT in SetUp keeps
    // the test body from running.
    ASSERT_EQ(zavtest::zavtool("demo " + (d / "sim").string()).status, 0);
    s = std::make_unique<Session>(d / "sim");
    ASSERT_EQ(s->simulator.open_simulator_tables(), 0);
    StartKit();
  }
  // Searches every recorded screen, so a message counts even after a later one replaced it.
  bool shown(std::string_view text) const {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& x) { return x.find(text) != std::string::npos; });
  }
  std::string file(std::string_view name) const { return d.read("sim/" + std::string(name)); }

  // Declared before the session, hence destroyed after it.
  zavtest::TempDir d;
  std::unique_ptr<Session> s;
  ProgramScreens program;
};

}  // namespace

TEST_F(ExportScreen, TheExecutableIsRefusedWhateverItsCase) {
  const std::string exe = file("ZAV.EXE");
  // Refused, the dialog asks again with the name as typed; Esc leaves it.
  Script("\"Zav.Exe\" Enter Enter Esc");
  program.export_primary_airports(*s);
  EXPECT_TRUE(shown("Zav.Exe is one of the simulator's own files.")) << screens.back();
  EXPECT_FALSE(shown("have been written to the"));
  EXPECT_EQ(file("ZAV.EXE"), exe);
  // Seven typed characters, Enter, Enter: the screen before Esc.
  ASSERT_GE(screens.size(), 10u);
  EXPECT_NE(screens[9].find("Zav.Exe"), std::string::npos) << "asked again\n" << screens[9];
  EXPECT_EQ(screens[9].find("one of the simulator's own files"), std::string::npos) << screens[9];

  // Another name given then is exported in the same command.
  screens.clear();
  Script("\"ZAV.EXE\" Enter Enter \"tables.bin\" Enter Enter");
  program.export_primary_airports(*s);
  EXPECT_TRUE(shown("have been written to the")) << screens.back();
  EXPECT_EQ(file("tables.bin").size(), 12656u);
  EXPECT_EQ(file("ZAV.EXE"), exe);
}

TEST_F(ExportScreen, AnExistingFileIsReplacedOnlyAfterYes) {
  d.write("sim/tables.bin", "keep");
  Script("\"tables.bin\" Enter \"n\"");
  program.export_primary_airports(*s);
  EXPECT_TRUE(shown("tables.bin already exists.")) << screens.back();
  EXPECT_EQ(file("tables.bin"), "keep");

  Script("Enter \"y\" Enter");  // the name is offered again
  program.export_primary_airports(*s);
  EXPECT_TRUE(shown("have been written to the"));
  // An exact size also rules out appending: "keep" plus the export would be 12660 bytes.
  EXPECT_EQ(file("tables.bin").size(), 12656u);
}
