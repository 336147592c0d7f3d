// The bottom line and the help window: the keys of the screen always shown beside (or under) a
// description, F1 over a running form and over a program's own loop, the screen as before after
// Esc.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

// Rows count from 0, and the dump must have the row asked for. For a last row without a newline
// the length comes out huge, and substr cuts it to what is left.
std::string Line(const std::string& dump, int row) {
  std::size_t at = 0;
  for (int i = 0; i < row; ++i) at = dump.find('\n', at) + 1;
  return dump.substr(at, dump.find('\n', at) - at);
}

TEST(BottomLine, KeysShareTheLineOrTheDescriptionMovesUp) {
  // With 80 columns the keys start at column 49. A description of 47 leaves the two blanks that
  // must part it from them (47 + 2 + 31 = 80); one of 48 would leave a single blank, so it goes to
  // row 23.
  const std::string keys = "F10 Accept  Esc Cancel  F1 Help";  // 31 characters
  struct Case {
    std::string help;
    std::string row23, row24;
  } cases[] = {
      {"", "", std::string(49, ' ') + keys},
      {"Payload in pounds", "", "Payload in pounds" + std::string(32, ' ') + keys},
      {std::string(47, 'a'), "", std::string(47, 'a') + "  " + keys},
      {std::string(48, 'b'), std::string(48, 'b') + std::string(32, ' '),
       std::string(49, ' ') + keys},
  };
  for (auto& c : cases) {
    Screen s;
    s.HelpLine(c.help);
    s.HelpKeys(keys);
    std::string dump = s.Dump();
    EXPECT_EQ(Line(dump, 24), c.row24) << c.help;
    // An empty row23 means the row is not checked, not that it has to be blank.
    if (!c.row23.empty()) {
      EXPECT_EQ(Line(dump, 23), c.row23) << c.help;
    }
  }
}

class ScreenHelp : public KitTest {
 protected:
  void SetUp() override { Start(); }
  std::vector<std::string> screens;
  // Call this before the script runs: screens[i] is then the picture just before key i is read,
  // and so shows the effect of the keys up to i - 1.
  void Record() {
    backend.OnStep([this](const std::string& s) { screens.push_back(s); });
  }
};

TEST_F(ScreenHelp, F1OverAFormShowsItsHelpAndEscLeavesTheFormAsItWas) {
  Form* f = FormLoad(lib, "number");
  ASSERT_NE(f, nullptr);
  Record();
  // The pictures by key: 1 is before F1 with the 4 typed, 2 before Down with the help open, 4
  // before the second digit with the help closed again.
  Script("\"4\" F1 Down Esc \"2\" F10");
  int code = FormRun(f, nullptr);
  EXPECT_EQ(code & kCompletionChanged, kCompletionChanged);
  std::int16_t v[2];
  FormGet(f, v, sizeof v);
  EXPECT_EQ(v[0], 42) << "the keys in the help window went to it, not to the field";
  ASSERT_GE(screens.size(), 4u);
  const std::string &before = screens[1], &help = screens[2], &after = screens[4];
  EXPECT_NE(Line(before, 24).find("F10 Accept"), std::string::npos) << before;
  EXPECT_NE(Line(before, 24).find("Esc Cancel"), std::string::npos) << before;
  EXPECT_NE(help.find("Type a number from 1 to 96."), std::string::npos) << help;
  EXPECT_NE(help.find("F10 accepts."), std::string::npos) << help;
  EXPECT_NE(Line(help, 24).find("Esc Close"), std::string::npos) << help;
  EXPECT_EQ(after, before);
  FormFree(f);
}

TEST_F(ScreenHelp, F1InTheProgramsOwnLoopNeverReachesIt) {
  Form* f = FormLoad(lib, "small");  // no help of its own
  ASSERT_NE(f, nullptr);
  // The form is shown but not run, so KeyWait below stands for a program reading keys itself. Its
  // window stays open until the test closes it.
  FormDisplay(f);
  Record();
  Script("F1 Esc Enter");
  // One call uses up all three keys: F1 opens the help, Esc closes it, and Enter is the first key
  // handed back.
  EXPECT_EQ(KeyWait(), key::Enter);
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[1].find("There is no help for this screen."), std::string::npos) << screens[1];
  EXPECT_NE(Line(screens[0], 24).find("Esc Back"), std::string::npos) << screens[0];
  EXPECT_EQ(screens[2], screens[0]);
  WindowClose(FormWindow(f));
  FormFree(f);
}

TEST_F(ScreenHelp, AQuestionShowsItsKeysAndBracketsTheSelectedButton) {
  Record();
  Script("Right Esc");
  MessageAsk(5, kCentre, kCentre, 1, 4, -1);
  ASSERT_GE(screens.size(), 2u);
  // The brackets take the place of blanks, so both button strings are 15 characters long and the
  // buttons stay put when the selection moves.
  EXPECT_NE(screens[0].find("[ Yes ]    No  "), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find("  Yes    [ No ]"), std::string::npos) << screens[1];
  EXPECT_NE(Line(screens[0], 24).find("Esc Cancel"), std::string::npos) << screens[0];
}

}  // namespace
}  // namespace zav::kit::test
