// Messages: the answers of a question, the formatted slot -2, checked formats, the exit key.
#include <gtest/gtest.h>

#include <sstream>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

class Messages : public KitTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(Messages, AskGivesEachAnswer) {
  struct {
    const char* keys;
    int default_yes, answer;
  } cases[] = {
      {"\"y\"", 0, 1}, {"\"N\"", 1, 0},       {"Esc", 1, -1},      {"Enter", 1, 1},
      {"Enter", 0, 0}, {"Right Enter", 1, 0}, {"Tab Enter", 0, 1}, {"mouse:2:0:0", 1, -1},
  };
  for (auto& c : cases) {
    Script(c.keys);
    EXPECT_EQ(MessageAsk(5, kCentre, kCentre, c.default_yes, 4, -1), c.answer) << c.keys;
    EXPECT_EQ(backend.Pending(), 0u);
  }
  EXPECT_EQ(MessageAsk(999, kCentre, kCentre, 1, 4, -1), -2);  // no such message
  EXPECT_EQ(WindowCurrent(), 0);                               // every box closed again
}

TEST_F(Messages, SlotMinusTwoHoldsTheFormattedText) {
  char buf[8];
  int n = MessageFormat(kMessageSlot, buf, MessageText(7), {5, "EGLL airport"});
  EXPECT_EQ(n, 23);
  EXPECT_STREQ(MessageText(kMessageSlot), "Value 5 of EGLL airport");
  EXPECT_STREQ(buf, "Value 5");  // cut to the buffer, terminated
  std::string shown;
  backend.OnStep([&](const std::string& s) { shown = s; });
  Script("\"y\"");
  EXPECT_EQ(MessageAsk(kMessageSlot, kCentre, kCentre, 0, 4, -1), 1);
  EXPECT_NE(shown.find("Value 5 of EGLL airport"), std::string::npos);
}

TEST_F(Messages, FormatsAreCheckedAgainstTheirArguments) {
  EXPECT_EQ(FormatText("%d %s", {7}), "7 ?");
  EXPECT_EQ(FormatText("%s", {42}), "42");
  EXPECT_EQ(FormatText("%d", {"text"}), "?");
  EXPECT_EQ(FormatText("%5.1f|%-4d|%03u|%x|%%", {2.25, 3, 7u, 255}), "  2.2|3   |007|ff|%");
  EXPECT_EQ(FormatText("%n%p", {1, 2}), "??");  // no writes, no pointers
}

// A width or precision takes up to three digits, and what it asks for is printed whole; a fourth
// digit ends the conversion as a bad one.
TEST_F(Messages, ThreeDigitWidthsArePrintedWhole) {
  const struct {
    const char* format;
    MsgArg arg;
    std::string text;
  } cases[] = {
      {"%100d|", 7, std::string(99, ' ') + "7|"},
      {"%-100s|", "EGLL", "EGLL" + std::string(96, ' ') + "|"},
      {"%999d", 7, std::string(998, ' ') + "7"},
      {"%.100s", std::string(150, 'x'), std::string(100, 'x')},
      {"%.3f", 2.5, "2.500"},
      {"%1000d", 7, "?d"},
      {"a%cb", 0, "ab"},  // a zero byte adds nothing
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, {c.arg}), c.text) << c.format;
  const MsgArg seven[] = {7};
  EXPECT_NE(FormatProblem("%1000d", seven), "");
  EXPECT_EQ(FormatProblem("%999d", seven), "");
}

// Message texts wrap at 70 columns: a text of exactly 70 stays on one line of its box, one of 71
// breaks at its last blank, and a word longer than 70 is cut at the 70th character.
TEST_F(Messages, TextsWrapAtSeventyColumns) {
  const std::string x35(35, 'x'), y34(34, 'y'), y35(35, 'y'), z70(70, 'z');
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {x35 + " " + y34, {x35 + " " + y34}},
      {x35 + " " + y35, {x35, y35}},
      {z70, {z70}},
      {z70 + "q", {z70, "q"}},
  };
  for (const auto& c : cases) {
    MessageFormat(kMessageSlot, {}, "%s", {c.text});
    const int w = MessageBox(-1, 0, 2, 0, 0, kMessageSlot);
    ASSERT_GT(w, 0);
    std::vector<std::string> lines;  // the box's inside, blanks and frame taken off
    std::istringstream dump(Dump());
    for (std::string row; std::getline(dump, row);) {
      const std::size_t a = row.find_first_of("xyzq"), b = row.find_last_of("xyzq");
      if (a != std::string::npos) lines.push_back(row.substr(a, b - a + 1));
    }
    EXPECT_EQ(lines, c.lines) << c.text.size();
    WindowClose(w);
  }
}

TEST_F(Messages, BoxStaysOpenWithoutWait) {
  int w = MessageBox(-1, 0, 5, kCentre, 3, 1, {3});
  ASSERT_GT(w, 0);
  EXPECT_EQ(WindowCurrent(), w);
  EXPECT_NE(Dump().find("Delete 3 entry?"), std::string::npos);
  EXPECT_EQ(WindowClose(w), 1);
  Script("Enter");
  EXPECT_EQ(MessageError(1, kCentre, kCentre, {1}), 0);
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(Messages, ExitKeyAsksFromAnyScreen) {
  // Before ExitKeyEnable the key means nothing; after it, No goes back to the form.
  Form* f = FormLoad(lib, "number");
  ASSERT_NE(f, nullptr);
  std::string question;
  backend.OnStep([&](const std::string& s) {
    if (s.find("Leave zavutil?") != std::string::npos) question = s;
  });
  Script("Ctrl-X Esc");
  EXPECT_EQ(FormRun(f), kCompletionAbandoned);
  EXPECT_TRUE(question.empty());
  ExitKeyEnable(2);
  Script("Ctrl-X \"n\" Esc");
  EXPECT_EQ(FormRun(f), kCompletionAbandoned);
  EXPECT_FALSE(question.empty());
  EXPECT_EQ(exit_status, -1);
  Script("Ctrl-X Enter");  // Yes is preselected
  FormRun(f);
  EXPECT_EQ(exit_status, 0);
  FormFree(f);
}

// The exit question: Yes (preselected) leaves, No and Escape stay, and a question too tall to
// be shown leaves too, since nothing else can answer it.
TEST_F(Messages, ExitQuestionLeavesOnYesOrWhenItCannotBeShown) {
  struct Case {
    const char* keys;
    int answer;
  } cases[] = {{"Enter", 1}, {"\"y\"", 1}, {"\"n\"", 0}, {"Esc", 0}, {"Right Enter", 0}};
  ExitKeyEnable(2);
  for (const Case& c : cases) {
    Script(c.keys);
    EXPECT_EQ(ExitConfirm(), c.answer) << c.keys;
    EXPECT_EQ(backend.Pending(), 0u) << c.keys;
  }
  // A program name of more lines than the screen has rows: no box can hold the question.
  MessageFormat(kMessageSlot, {}, "%s", {std::string(30, '\n')});
  ExitKeyEnable(kMessageSlot);
  Script("\"n\"");
  EXPECT_EQ(ExitConfirm(), 1);
  EXPECT_EQ(backend.Pending(), 1u) << "no key was read for a question never shown";
  EXPECT_EQ(WindowCurrent(), 0);
}

}  // namespace
}  // namespace zav::kit::test
