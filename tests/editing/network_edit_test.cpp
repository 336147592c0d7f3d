// The node and route editors on the demo network: stored unchanged they give back the files
// byte for byte; a typed range or course changes only that value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dosfile.hpp"
#include "editing_fixture.hpp"
#include "network/node_file.hpp"
#include "network/node_list.hpp"
#include "network/node_screens.hpp"
#include "network/route_edit_screen.hpp"
#include "network/route_file.hpp"
#include "network/units.hpp"
#include "simdata/airport_table.hpp"

namespace zav {
namespace {

std::vector<std::uint32_t> tags_of(int count) {
  std::vector<std::uint32_t> t(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) t[std::size_t(i)] = std::uint32_t(i + 1);
  return t;
}

NodeRecord raw_node(const char (&name)[6], std::uint16_t radio, int east, int north, int range) {
  NodeRecord n;
  std::memcpy(n.name, name, 5);
  n.radio = radio;
  n.east = std::int16_t(east);
  n.north = std::int16_t(north);
  n.range = std::int16_t(range);
  return n;
}

// Nodes in name order holding what the screen shows only approximately or not at all.
NodeTable test_nodes() {
  NodeTable t{};
  const NodeRecord list[] = {
      raw_node("A\0\0\0\0", 0xFFFF, -32768, 32767, 32767),  // name shown as "A", radio not BCD
      raw_node("B\xFF\xFF\xFF\xFF", 0x7FFF, 32767, -32768, -32768),
      raw_node("C\0D  ", 0x1A5F, 0, 0, -1),          // range -1 shows as none
      raw_node("DDDDD", 0x9730, 100, -100, 1),       // 1 grid unit shows as 0 nm
      raw_node("EEEEE", 0x1234, -16385, -16385, 0),  // no range: radio word not shown
  };
  for (const NodeRecord& n : list) node_table_append(t, n);
  return t;
}

class NetworkEdits : public zavtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    procs[0] = {"ins_edroute", kit::TableProc(&ins_edroute), &state};
    procs[1] = {"zzzzz", {}, nullptr};
    StartKit(procs);
    node_bytes = Bytes("nodes.bin");
    nodes = node_table_from_image(node_bytes);
    ASSERT_GT(nodes.count, 100);
  }

  kit::UserProcedure procs[2];
  RouteEditState state;
  std::vector<std::uint8_t> node_bytes;
  NodeTable nodes;
};

TEST_F(NetworkEdits, NodeRowsStoredUnchangedGiveTheFileBack) {
  NodeTable t = nodes;
  ASSERT_EQ(node_list_store(node_list_fill(t), t, tags_of(t.count)), kNodeStoreOk);
  EXPECT_EQ(node_file_image(t), node_bytes);

  // Stored extremes: names the screen shows shorter, radio words that are not decimal, ranges
  // of -1 (shown as none) and of both signs' limits.
  NodeTable x = test_nodes();
  const NodeTable before = x;
  ASSERT_EQ(node_list_store(node_list_fill(x), x, tags_of(x.count)), kNodeStoreOk);
  EXPECT_EQ(node_file_image(x), node_file_image(before));
}

TEST_F(NetworkEdits, OneRangeTypedInTheEditorChangesOnlyThatNode) {
  // Row 3's range, typed as 130 nm; a node inserted at the top and deleted again first, so that
  // every row has moved and come back.
  Keys("Ins F8 Down Down Down Tab Tab Tab \"130\" F10");
  NodeTable t = nodes;
  const int code = node_edit(kit::KitLibrary(), t);
  ASSERT_EQ(code & kit::kCompletionChanged, kit::kCompletionChanged);
  ASSERT_EQ(t.count, nodes.count);
  for (int i = 0; i < t.count; ++i) {
    const auto diff = zavtest::differing(t.nodes[std::size_t(i)], nodes.nodes[std::size_t(i)]);
    if (i != 3) {
      EXPECT_TRUE(diff.empty()) << "node " << i;
      continue;
    }
    EXPECT_TRUE(zavtest::only_within(diff, offsetof(NodeRecord, range), 2));
    EXPECT_EQ(int(t.nodes[3].range), miles_to_grid(130));
  }
}

TEST_F(NetworkEdits, EveryStoredRouteTypedAgainLeavesTheFileAsItIs) {
  const std::vector<std::uint8_t> routes = Bytes("routes.bin");
  AirportTable airports;
  load_airport_table(airports, demo.path());
  int tried = 0;
  for (int from = 0; from < kRouteAirports; ++from)
    for (int to = 0; to < kRouteAirports; ++to) {
      const auto entry = route_index_entry(routes, from, to);
      if (!entry || *entry == kRouteNone || *entry == kRouteCompute) continue;
      const auto rec = route_record_decode(routes, *entry);
      ASSERT_TRUE(rec);
      const int course = rec->groups.at(0).points.at(0).course;
      if (course >= 358) continue;
      demo.write("routes.bak", routes);
      auto file = DosFile::open(demo.path(), "routes.bak", OpenMode::readwrite);
      ASSERT_TRUE(file);
      state.from = std::uint16_t(from);
      state.to = std::uint16_t(to);
      // The first course typed one degree up: the file holds courses in two-degree steps, so the
      // stored byte is the same and so is the file. No to replacing the courses, if asked.
      Keys("F10 Tab Tab \"" + std::to_string(course + 1) + "\" F10 \"n\"");
      route_edit(state, &*file, nodes, airports, no_variation);
      file.reset();
      EXPECT_EQ(Bytes("routes.bak"), routes) << "pair " << from << "-" << to;
      ++tried;
    }
  EXPECT_GT(tried, 10);
}

}  // namespace
}  // namespace zav
