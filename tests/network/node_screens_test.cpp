// The node screens on the headless backend: the browser's type-ahead and scrolling, and the
// editor's store into the sorted table, its dropped frequency, abandon, and the refused extra node.
#include "network/node_screens.hpp"

#include <gtest/gtest.h>

#include "support/headless_kit.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.hpp"
#include "network/fixtures.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

class NodeScreens : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    StartKit(user_procedures());
    lib = kit::KitLibrary();
  }
  // The first window line whose first word is `word`, or `word` followed by digits ("N00" finds
  // "N0012"), with its runs of blanks taken as one; "" when there is none.
  static std::string row_of(const std::string& screen, const std::string& word) {
    const std::string frame = "\u2551";
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t a = line.find(frame), b = line.rfind(frame);
      if (a == std::string::npos || a == b) continue;
      std::istringstream words(line.substr(a + frame.size(), b - a - frame.size()));
      std::string first, out;
      words >> first;
      if (first.rfind(word, 0) != 0) continue;
      if (first.size() > word.size() &&
          !std::isdigit(static_cast<unsigned char>(first[word.size()])))
        continue;
      out = first;
      for (std::string w; words >> w;) out += " " + w;
      return out;
    }
    return "";
  }
  static std::string first_shown(const std::string& screen, const std::string& word) {
    const std::string row = row_of(screen, word);
    return row.substr(0, row.find(' '));
  }
  static std::vector<std::uint8_t> bytes_of(const NodeTable& t) { return node_file_image(t); }

  kit::ResourceLibrary* lib = nullptr;
};

NodeTable numbered_nodes(int n) {
  NodeTable t;
  for (int i = 0; i < n; ++i) {
    char name[12];  // room for any int; the table holds at most 1500, so "N0000" to "N1499"
    std::snprintf(name, sizeof name, "N%04d", i);
    node_table_append(t, make_node(name, 0, i, i, 0));
  }
  return t;
}

TEST_F(NodeScreens, BrowseTypeAheadAndScrolling) {
  const NodeTable nodes = numbered_nodes(40);  // 18 rows shown
  Script("\"N002\" Backspace \"1\" Down PgDn PgDn Up \"Z\" Esc");
  EXPECT_EQ(node_browse(lib, nodes), 0);
  // The screen before each key shows what the keys before it did.
  const std::vector<std::string> want = {
      "N0000",  // at the start
      "N0000", "N0000", "N0000",
      "N0020",  // "N002"
      "N0000",  // Backspace: "N00"
      "N0010",  // "N001"
      "N0011",  // Down clears the text and scrolls one row
      "N0022",  // PgDn stops at the last page
      "N0022",
      "N0021",  // Up
      "",       // "Z" is beyond every name
  };
  ASSERT_GE(screens.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(first_shown(screens[i], "N00"), want[i]) << "screen " << i;
  EXPECT_NE(screens[6].find("Find: N001"), std::string::npos);

  // A list shorter than the window never scrolls; the right button leaves.
  const NodeTable few = numbered_nodes(5);
  screens.clear();
  Script("PgDn Down mouse:2:10:10 \"never read\"");
  node_browse(lib, few);
  ASSERT_GE(screens.size(), 3u);
  EXPECT_EQ(first_shown(screens[2], "N000"), "N0000");
  EXPECT_GT(backend.Pending(), 0u);
}

TEST_F(NodeScreens, EditRenamesIntoSortedPlace) {
  NodeTable nodes =
      test::nodes_of({make_node("AAA", 0, 1, 1, 0), make_node("BBB", 0, 2, 2, 0),
                      make_aid("CCC", 11730, true, 3, 3, 929), make_node("DDD", 0, 4, 4, 0)});
  // The aid's cells show its values; a waypoint's aid cells are blank.
  Script("Down Down Down \"AB\" F10");
  EXPECT_EQ(node_edit(lib, nodes), kit::kCompletionChanged);
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(row_of(screens[0], "CCC"), "CCC 1 11730 130 16387 16387");
  EXPECT_EQ(row_of(screens[0], "BBB"), "BBB 16386 16386");
  ASSERT_EQ(nodes.count, 4);
  const char* order[] = {"AAA  ", "AB   ", "BBB  ", "CCC  "};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(nodes.nodes[i].name, 5), order[i]);
  // Packed fields, compared by value.
  const int moved_east = nodes.nodes[1].east, radio = nodes.nodes[3].radio,
            range = nodes.nodes[3].range;
  EXPECT_EQ(moved_east, 4);
  EXPECT_EQ(radio, 0x9730);
  EXPECT_EQ(range, 929);

  // Accepting without a change is not a change.
  Script("F10");
  EXPECT_EQ(node_edit(lib, nodes), 0);
}

TEST_F(NodeScreens, FrequencyWithoutRangeIsDroppedAndAbandonKeepsTheTable) {
  NodeTable nodes = test::nodes_of({make_node("WPT", 0, 5, 6, 0)});
  const std::vector<std::uint8_t> before = bytes_of(nodes);
  Script("Tab Tab \"11730\" F10");
  EXPECT_EQ(node_edit(lib, nodes), kit::kCompletionChanged);
  EXPECT_EQ(bytes_of(nodes), before);

  Script("\"XYZ\" Tab Tab Tab \"130\" Down Ins Esc");
  EXPECT_EQ(node_edit(lib, nodes), kit::kCompletionAbandoned);
  EXPECT_EQ(bytes_of(nodes), before);
}

TEST_F(NodeScreens, ARowAddedAndLeftEmptyIsDroppedAndTypedValuesStayVisible) {
  // A stored node may itself have no name and lie at the grid's corner: it is kept.
  NodeTable nodes = test::nodes_of({make_node("", 0, -16384, -16384, 0), make_node("WPT", 0, 5, 6, 0)});
  const std::vector<std::uint8_t> before = bytes_of(nodes);
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"inserted at the top", "Ins F10"},
      {"inserted between", "Down Ins F10"},
      {"two inserted", "Ins Ins Down Down Down Ins F10"},
      {"the row below the last, visited", "End Down Tab Tab F10"},
  };
  for (const auto& c : cases) {
    NodeTable t = nodes;
    Script(c.keys);
    node_edit(lib, t);
    EXPECT_EQ(bytes_of(t), before) << c.what;
  }
  // A range typed into a waypoint's blank cell shows once the cursor has left it.
  NodeTable t = nodes;
  screens.clear();
  Script("Down Tab Tab Tab \"130\" Tab Esc");
  node_edit(lib, t);
  ASSERT_EQ(screens.size(), 10u);  // the screen before each key, then Esc's "Drop the changes?"
  EXPECT_EQ(row_of(screens[8], "WPT"), "WPT 130 16390 16389");
}

TEST_F(NodeScreens, ExtraNodeIsRefusedWithTheMessage) {
  NodeTable nodes = numbered_nodes(NodeTable::capacity);
  // The row below the last becomes node 1501: refused on accepting, the form runs again and the
  // user deletes the first row instead.
  Script("End \"ZZZZZ\" F10 Enter Home F8 F10");
  EXPECT_EQ(node_edit(lib, nodes), kit::kCompletionChanged);
  bool shown = false;
  for (const auto& s : screens) shown = shown || s.find("at most 1500 nodes") != std::string::npos;
  EXPECT_TRUE(shown);
  ASSERT_EQ(nodes.count, NodeTable::capacity);
  EXPECT_EQ(std::string(nodes.nodes[0].name, 5), "N0001");
  EXPECT_EQ(std::string(nodes.nodes[NodeTable::capacity - 1].name, 5), "ZZZZZ");

  // Leaving after the refusal keeps the table as it was.
  const std::vector<std::uint8_t> before = bytes_of(nodes);
  Script("End \"AAAAA\" F10 Enter Esc");
  EXPECT_EQ(node_edit(lib, nodes), kit::kCompletionAbandoned);
  EXPECT_EQ(bytes_of(nodes), before);
}

}  // namespace
}  // namespace zav
