// What the user sees while typing and while a box waits: numbers right-aligned as they are
// typed, the cursor behind the typed digit, and no cursor on a message box's frame.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

class Layout : public KitTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(Layout, NumbersStayRightAlignedWhileTypedWithTheCursorBehindTheLastDigit) {
  Form* f = FormLoad(lib, "number");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> screens;
  std::vector<Screen::CursorState> cursors;
  backend.OnStep([&](const std::string& s) {
    screens.push_back(s);
    cursors.push_back(KitScreen().CursorAt());
  });
  Script("Backspace \"4\" \"2\" Esc");
  FormRun(f, nullptr);
  ASSERT_GE(screens.size(), 3u);
  const std::string& typed = screens[3];  // after "42"
  std::size_t at = typed.find("Number:");
  ASSERT_NE(at, std::string::npos) << typed;
  std::size_t line = typed.rfind('\n', at) + 1;
  // The field starts 9 columns after the label's column (form col 10 vs picture col 1).
  EXPECT_EQ(typed.substr(at + 9, 4), "  42") << typed;
  EXPECT_TRUE(cursors[3].visible);
  int label_col = 0;  // in characters: the frame before the label is UTF-8
  for (std::size_t i = line; i < at; ++i) label_col += (typed[i] & 0xC0) != 0x80;
  EXPECT_EQ(cursors[3].col, label_col + 9 + 4) << "behind the 2";
  FormFree(f);
}

TEST_F(Layout, AMessageBoxHidesTheCursorAndGivesItBack) {
  KitScreen().Cursor(3, 7, true);
  std::vector<Screen::CursorState> cursors;
  backend.OnStep([&](const std::string&) { cursors.push_back(KitScreen().CursorAt()); });
  Script("Enter");
  MessageBox(-1, 1, kCentre, kCentre, 0, 5);
  ASSERT_FALSE(cursors.empty());
  EXPECT_FALSE(cursors[0].visible);
  auto now = KitScreen().CursorAt();
  EXPECT_TRUE(now.visible);
  EXPECT_EQ(now.row, 3);
  EXPECT_EQ(now.col, 7);
}

}  // namespace
}  // namespace zav::kit::test
