// Menus: unavailable entries, the menu procedure at every run of a (sub)menu, the position.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

struct MenuLog {
  std::vector<std::uint16_t> first_commands;  // the first entry's command of each run
  std::vector<std::int32_t> state;
};
MenuLog g_menu;

// Makes "Store" and "Store as" unavailable unless the first state argument is set.
int EnterMenu(void*, Menu* m, std::span<const std::int32_t> state) {
  g_menu.first_commands.push_back(m->items.empty() ? 0 : m->items[0].command);
  g_menu.state.assign(state.begin(), state.end());
  if (!m->items.empty() && m->items[0].command == 10)
    for (int pos : {2, 3}) {
      m->items[std::size_t(pos)].flags &= std::uint8_t(~1);
      if (!state.empty() && state[0] == 0) m->items[std::size_t(pos)].flags |= 1;
    }
  return 0;
}

const UserProcedure kProcs[] = {{"enter_menu", Routine{&EnterMenu}}, {"zzzzz", Routine{}}};

class Menus : public KitTest {
 protected:
  void SetUp() override {
    Start(kProcs);
    menu = MenuLoad(lib, "main");
    ASSERT_NE(menu, nullptr);
    g_menu = {};
  }
  Menu* menu = nullptr;
};

TEST_F(Menus, UnavailableEntryIsSkippedAndNeverChosen) {
  // From "Edit", Down skips "Store" and "Store as" and wraps to "Browse".
  Script("Enter Down Down Enter");
  EXPECT_EQ(MenuRun(menu, {0, 1, 2}), 0);
  EXPECT_EQ(MenuCommand(menu), 10);
  // A click on the unavailable entry chooses nothing.
  Script("Enter mouse:1:5:3 Esc Esc");
  EXPECT_EQ(MenuRun(menu, {0}), 2);
  // Available again when the state says so.
  Script("Enter Down Down Enter");
  EXPECT_EQ(MenuRun(menu, {1}), 0);
  EXPECT_EQ(MenuCommand(menu), 12);
}

// Up and Down pass over unavailable entries to the nearest available one in their direction.
TEST_F(Menus, UpAndDownPassOverUnavailableEntries) {
  const struct {
    std::vector<int> unavailable;
    int position;
    const char* keys;
    int command;
  } cases[] = {
      {{1}, 2, "Up Enter", 10},       // from Store over Edit to Browse
      {{1, 2}, 3, "Up Enter", 10},    // from Store as over Store and Edit
      {{1}, 2, "Up Down Enter", 12},  // and back down over Edit
      {{1}, 0, "Down Enter", 12},
  };
  for (const auto& c : cases) {
    Menu* list = MenuLoad(lib, "career");  // Browse 10, Edit 11, Store 12, Store as 13
    ASSERT_NE(list, nullptr);
    for (int i : c.unavailable) list->items[std::size_t(i)].flags |= 1;
    MenuSetPosition(list, c.position);
    Script(c.keys);
    EXPECT_EQ(MenuRun(list, {0}), 0) << c.keys;
    EXPECT_EQ(MenuCommand(list), c.command) << c.keys;
    MenuFree(list);
  }
}

TEST_F(Menus, MenuProcedureRunsAtTheStartOfEverySubmenu) {
  // The bar, then Career, then Right to Pilot (over the separator), then Esc twice.
  Script("Enter Right Esc Esc");
  EXPECT_EQ(MenuRun(menu, {0, 1, 0, 120, 7}), 2);
  ASSERT_EQ(g_menu.first_commands.size(), 3u);
  EXPECT_EQ(g_menu.first_commands[1], 10);
  EXPECT_EQ(g_menu.first_commands[2], 20);
  EXPECT_EQ(g_menu.state, (std::vector<std::int32_t>{0, 1, 0, 120, 7}));
}

// A click on a list's frame leaves the list and chooses nothing; a click on an entry, from its
// first column inside the frame to its last, chooses it. The Career list of the bar has its frame
// on rows 2 to 7 and columns 1 to 12.
TEST_F(Menus, AClickOnTheFrameChoosesNothingAndOneInsideChoosesTheEntry) {
  std::vector<std::string> screens;
  backend.OnStep([&](const std::string& s) { screens.push_back(s); });
  const struct {
    const char* what;
    int row, col;
    int command;  // 0: nothing chosen
  } cases[] = {
      {"top frame", 2, 5, 0},          {"bottom frame", 7, 5, 0},
      {"left frame", 3, 1, 0},         {"right frame", 6, 12, 0},
      {"bottom right corner", 7, 12, 0},
      {"first entry, first column", 3, 2, 10}, {"last entry, last column", 6, 11, 13},
  };
  for (const auto& c : cases) {
    screens.clear();
    const std::string click = "mouse:1:" + std::to_string(c.row) + ":" + std::to_string(c.col);
    Script("Enter " + click + (c.command ? "" : " Esc"));
    EXPECT_EQ(MenuRun(menu, {1}), c.command ? 0 : 2) << c.what;
    if (c.command) {
      EXPECT_EQ(MenuCommand(menu), c.command) << c.what;
      continue;
    }
    ASSERT_EQ(screens.size(), 3u) << c.what;
    EXPECT_NE(screens[1].find("Store as"), std::string::npos) << c.what << ": the list open";
    EXPECT_EQ(screens[2].find("Store as"), std::string::npos) << c.what << ": and closed\n"
                                                              << screens[2];
  }
}

TEST_F(Menus, PositionSetByTheProgram) {
  MenuSetPosition(menu, 2);
  Script("Enter Down Enter");
  EXPECT_EQ(MenuRun(menu, {0}), 0);
  EXPECT_EQ(MenuCommand(menu), 21);
  MenuSetPosition(menu, 100);  // past the end: the last entry
  EXPECT_EQ(menu->position, 2);
  Script("Enter Enter");
  EXPECT_EQ(MenuRun(menu, {0}), 0);
  EXPECT_EQ(MenuCommand(menu), 21);  // the submenu keeps its own position too
}

}  // namespace
}  // namespace zav::kit::test
