// The pilot prompt on the program's own screens: the pilots of the directory offered as a list
// with type-ahead, a typed name still taken, and a pilot that cannot be loaded named with the
// file and the reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "careers/pilot_records.hpp"
#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
const std::string kSummary(454, '\0');

std::vector<std::string> run(const TempDir& dir, std::string_view script) {
  kit::HeadlessBackend backend;
  std::string error;
  EXPECT_TRUE(backend.LoadScript(script, &error)) << error;
  std::vector<std::string> screens;
  backend.OnStep([&](const std::string& s) { screens.push_back(s); });
  ProgramOptions o;
  o.dir = dir.path();
  o.backend = &backend;
  o.resources = kResources;
  const char* argv[] = {"zavutil", nullptr};
  EXPECT_EQ(run_program(1, argv, o), 0);
  return screens;
}

bool shown(const std::vector<std::string>& screens, std::string_view text) {
  return std::any_of(screens.begin(), screens.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// A directory with the data files and pilots in mixed case; "carl" has only a log, "DEMO" only
// results, "toolongname" a name longer than the prompt takes.
void write_directory(const TempDir& d) {
  d.write("career.zav", std::string(2 + 96 * 416, '\0'));
  d.write("routes.bin", "");
  d.write("nodes.bin", "");
  d.write("ANNA.LOG", "");
  d.write("anna.car", kSummary);
  d.write("Bob.log", std::string(63, 'b'));
  d.write("BOB.CAR", kSummary);
  d.write("carl.log", "");
  d.write("DEMO.CAR", kSummary);
  d.write("toolongname.log", "");
  d.write("toolongname.car", kSummary);
}

// Past the notice that the simulator's tables are missing: Pilot menu, Load pilot...
constexpr std::string_view kLoad = "Enter Right Enter Enter ";
// After the prompt: Pilot menu, View log, and back out of the program.
constexpr std::string_view kViewLogAndLeave = " Enter Down Enter Esc Esc Esc \"y\"";

}  // namespace

TEST(PilotNames, EveryNameWithBothFilesInAnyCaseSpelledAsItsLog) {
  TempDir d;
  write_directory(d);
  d.write("bob.LOG", "");  // a second spelling of Bob's log is the same pilot
  d.write("ninechars.LOG", "");
  d.write("NineChars.car", kSummary);
  d.write(".hidden.log", "");
  d.write(".hidden.car", kSummary);
  std::filesystem::create_directory(d / "dir.log");
  d.write("dir.car", kSummary);
  EXPECT_EQ(pilot_names(d.path()), (std::vector<std::string>{"ANNA", "Bob", "ninechars"}));
}

TEST(PilotPrompt, ListsThePilotsFoundAndTypeAheadChoosesOne) {
  TempDir d;
  write_directory(d);
  const auto screens = run(d, std::string(kLoad) + "Tab \"b\" Enter" + std::string(kViewLogAndLeave));
  auto prompt = std::find_if(screens.begin(), screens.end(), [](const std::string& s) {
    return s.find("Pilots found here:") != std::string::npos;
  });
  ASSERT_NE(prompt, screens.end()) << screens.back();
  EXPECT_NE(prompt->find("ANNA"), std::string::npos) << *prompt;
  EXPECT_NE(prompt->find("Bob"), std::string::npos) << *prompt;
  for (const char* absent : {"carl", "DEMO", "toolong"})
    EXPECT_EQ(prompt->find(absent), std::string::npos) << absent << "\n" << *prompt;
  // Bob's log holds one flight of "b"s: the log shown is his.
  EXPECT_TRUE(shown(screens, "bbbbbbbb")) << screens.back();
  EXPECT_FALSE(shown(screens, "Cannot open"));
}

TEST(PilotPrompt, ATypedNameIsTakenOverTheList) {
  TempDir d;
  write_directory(d);
  // The list starts on ANNA; the typed name wins when Enter is pressed in the name field.
  const auto screens = run(d, std::string(kLoad) + "\"bob\" Enter" + std::string(kViewLogAndLeave));
  EXPECT_TRUE(shown(screens, "bbbbbbbb"));
  EXPECT_FALSE(shown(screens, "Cannot open"));
}

TEST(PilotPrompt, APilotThatCannotBeLoadedIsNamedWithTheFileAndTheReason) {
  struct Case {
    std::string typed, message;
  } cases[] = {
      {"nobody", "Cannot open nobody.LOG: there is no such file in this directory."},
      {"carl", "Cannot open carl.CAR: there is no such file in this directory."},
      {"demo", "Cannot open demo.LOG: there is no such file in this directory."},
      {"..", "\"..\" cannot be a pilot's name"},
      {"", "Type a pilot's name, or choose one of the pilots in the list."},
  };
  for (const Case& c : cases) {
    TempDir d;
    write_directory(d);
    const std::string typed = c.typed.empty() ? "Back Back Back Back" : "\"" + c.typed + "\"";
    const auto screens = run(d, std::string(kLoad) + typed + " Enter Enter Esc Esc \"y\"");
    EXPECT_TRUE(shown(screens, c.message)) << c.typed << "\n" << screens.back();
  }
}
