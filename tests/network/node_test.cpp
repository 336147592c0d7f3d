// Node file, node rows and their units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "fixtures.hpp"
#include "network/node_list.hpp"
#include "network/units.hpp"

namespace zav {
namespace {

// Checks how nodes pass between three forms: the packed records of a NodeTable, the editable rows
// that node_list_fill makes and node_list_store takes back, and the bytes of the node file. A
// typical row test fills rows from a table, changes some, stores them and compares the records.
// Rows hold positions biased by 16384 and ranges in nautical miles, while records hold signed grid
// units and a packed radio word. The later tests cover the type-ahead search, writing and reading
// the file, and the table's limit of 1500 nodes.
NodeListRow row(const char* name, int sw, int freq, int range, int north, int east) {
  NodeListRow r{};
  // Copies at most one byte less than the field, so the zeroed row keeps a closing NUL even for a
  // long name.
  std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name - 1));
  r.switch_on = std::uint8_t(sw);
  r.frequency = std::uint16_t(freq);
  r.range = std::uint16_t(range);
  r.north = std::uint16_t(north);
  r.east = std::uint16_t(east);
  return r;
}

// Takes exactly five characters, because a stored name is padded with blanks and need not end in a
// NUL; "AB" comes back as "AB   ".
std::string name_of(const NodeRecord& n) { return std::string(n.name, 5); }

TEST(NodeUnits, FrequencyRangeAndPositionRoundTrip) {
  NodeTable t;
  const NodeListRow in[] = {row("VOR1 ", 1, 11730, 130, 20000, 21000)};
  ASSERT_EQ(node_list_store(in, t), kNodeStoreOk);
  ASSERT_EQ(int(t.count), 1);
  // The digits 1730 of 11730 are stored one per four bits, the leading 1 is implied, and the
  // switch adds 0x8000: 0x1730 becomes 0x9730. The int() copies the value, since a packed field
  // cannot bind to the reference the macro takes.
  EXPECT_EQ(int(t.nodes[0].radio), 0x9730);
  // 130 nm at about 7.1456 grid units to the mile is 928.9, rounded to 929.
  EXPECT_EQ(int(t.nodes[0].range), 929);
  // The bias comes off on storing: 20000 - 16384 = 3616, and likewise 21000 gives 4616.
  EXPECT_EQ(int(t.nodes[0].north), 3616);
  EXPECT_EQ(int(t.nodes[0].east), 4616);

  const auto rows = node_list_fill(t);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_STREQ(rows[0].name, "VOR1 ");
  EXPECT_EQ(int(rows[0].switch_on), 1);
  EXPECT_EQ(int(rows[0].frequency), 11730);
  EXPECT_EQ(int(rows[0].range), 130);
  EXPECT_EQ(int(rows[0].north), 20000);
  EXPECT_EQ(int(rows[0].east), 21000);
}

TEST(NodeUnits, ThousandsDigitOfNodeAndRouteScreens) {
  // Bits 12-14 for the node screens, 12-13 for the route screens; alike below 140.00 MHz.
  EXPECT_EQ(node_frequency(0x1730), 11730);
  EXPECT_EQ(route_frequency(0x1730), 11730);
  // The top digit of 0x4500 is 4, which is bit 14 alone. The node reading keeps it and gives
  // 14500; the route reading masks it away and gives 10500.
  EXPECT_EQ(node_frequency(0x4500), 14500);
  EXPECT_EQ(route_frequency(0x4500), 10500);
  EXPECT_EQ(node_frequency(0x9730), 11730);  // the switch is not a digit
  EXPECT_EQ(grid_to_miles(929), 130);
  EXPECT_EQ(miles_to_grid(130), 929);
}

TEST(NodeUnits, PoleCorrection) {
  EXPECT_DOUBLE_EQ(double(pole_correction(0, 0)), 0.0);
  // From north 0 the pole lies 16384 units away, so 1000 units east turn the direction by about
  // 3.49 degrees, and the same distance west by as much with the other sign.
  const double g = std::atan(1000.0 / 16384.0) * 180 / std::numbers::pi;
  EXPECT_NEAR(double(pole_correction(0, 1000)), g, 1e-6);
  EXPECT_NEAR(double(pole_correction(0, -1000)), -g, 1e-6);
  // Both the offset and the distance to the pole are zero here, so the angle has no value of its
  // own and zero is the agreed result.
  EXPECT_EQ(pole_correction(16384, 0), 0.0L);  // at the pole itself
}

TEST(NodeRows, RangeZeroShowsBlankCellsAndDropsATypedFrequency) {
  // The record holds a radio word but no range. The range decides whether a node counts as an aid,
  // so the filled row shows neither switch nor frequency.
  NodeTable t = test::nodes_of({make_node("WPT1", 0x9730, 100, 200, 0)});
  auto rows = node_list_fill(t);
  EXPECT_TRUE(node_row_blank_aid_cells(rows[0]));
  EXPECT_EQ(int(rows[0].switch_on), 0);
  EXPECT_EQ(int(rows[0].frequency), 0);

  rows[0].frequency = 11250;  // typed without a range
  rows[0].switch_on = 1;
  ASSERT_EQ(node_list_store(rows, t), kNodeStoreOk);
  // The whole word is cleared, the switch bit included, while the position is stored as usual.
  EXPECT_EQ(int(t.nodes[0].radio), 0);
  EXPECT_EQ(int(t.nodes[0].range), 0);
  EXPECT_EQ(int(t.nodes[0].east), 100);
}

// Each value of a row changed alone is stored, and only it: the stored bytes of what still shows
// as filled stay (a range of 930 grid units shows as 130 nm, which is 929 units).
TEST(NodeRows, EachValueChangedAloneIsStoredAndOnlyIt) {
  // make_node takes east before north, the reverse of the row helper above.
  const NodeRecord origin = make_node("VOR1", 0x9730, 21000 - 16384, 20000 - 16384, 930);
  // Guards the premise of the cases: if 930 survived the trip through miles, they could not tell a
  // kept range from one converted again.
  ASSERT_EQ(miles_to_grid(grid_to_miles(930)), 929);
  // Ties the single row to the table's single node, so that values left alone can keep their
  // stored bytes.
  const std::uint32_t tags[] = {1};
  const struct {
    const char* what;
    // Edits one field of the filled row; the members after it are the record expected from that
    // edit.
    void (*change)(NodeListRow&);
    std::uint16_t radio;
    int range, north, east;
  } cases[] = {
      {"nothing", [](NodeListRow&) {}, 0x9730, 930, 3616, 4616},
      {"switch off", [](NodeListRow& r) { r.switch_on = 0; }, 0x1730, 930, 3616, 4616},
      {"frequency", [](NodeListRow& r) { r.frequency = 11850; }, 0x9850, 930, 3616, 4616},
      {"range", [](NodeListRow& r) { r.range = 131; }, 0x9730, miles_to_grid(131), 3616, 4616},
      {"north", [](NodeListRow& r) { r.north = 20001; }, 0x9730, 930, 3617, 4616},
      {"east", [](NodeListRow& r) { r.east = 20999; }, 0x9730, 930, 3616, 4615},
  };
  // Switching off clears just the top bit, 0x9730 to 0x1730, and the frequency 11850 gives 0x1850
  // with the switch still set, 0x9850. A fresh table for each case keeps one edit from leaking
  // into the next.
  for (const auto& c : cases) {
    NodeTable t = test::nodes_of({origin});
    auto rows = node_list_fill(t);
    c.change(rows[0]);
    ASSERT_EQ(node_list_store(rows, t, tags), kNodeStoreOk) << c.what;
    const NodeRecord& n = t.nodes[0];
    EXPECT_EQ(name_of(n), "VOR1 ") << c.what;
    EXPECT_EQ(int(n.radio), int(c.radio)) << c.what;
    EXPECT_EQ(int(n.range), c.range) << c.what;
    EXPECT_EQ(int(n.north), c.north) << c.what;
    EXPECT_EQ(int(n.east), c.east) << c.what;
  }
  // And the switch turned on alone.
  NodeTable t = test::nodes_of({make_node("VOR1", 0x1730, 0, 0, 930)});
  auto rows = node_list_fill(t);
  rows[0].switch_on = 1;
  ASSERT_EQ(node_list_store(rows, t, tags), kNodeStoreOk);
  EXPECT_EQ(int(t.nodes[0].radio), 0x9730);
  EXPECT_EQ(int(t.nodes[0].range), 930);
}

TEST(NodeRows, OutOfOrderRowsAreInsertedAtTheirSortedPlace) {
  NodeTable t = test::nodes_of({make_node("ALPHA", 0, 1, 1, 0), make_node("BRAVO", 0, 2, 2, 0),
                                make_node("CHARL", 0, 3, 3, 0), make_node("DELTA", 0, 4, 4, 0),
                                make_node("ECHO", 0, 5, 5, 0)});
  auto rows = node_list_fill(t);
  // The row stays fourth in the list; the store has to move it. Blanks sort before letters, so the
  // order becomes A, AB, ALPHA.
  std::strcpy(rows[3].name, "AB");  // DELTA renamed to sort second
  rows.push_back(row("BRAVO", 0, 0, 0, 16390, 16390));  // an inserted duplicate name
  rows.push_back(row("A", 0, 0, 0, 16391, 16391));      // and one before everything
  ASSERT_EQ(node_list_store(rows, t), kNodeStoreOk);
  ASSERT_EQ(int(t.count), 7);
  const char* expect[] = {"A    ", "AB   ", "ALPHA", "BRAVO", "BRAVO", "CHARL", "ECHO "};
  // Names alone are compared, so the order of the two BRAVO nodes between themselves is not fixed
  // here.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(name_of(t.nodes[std::size_t(i)]), expect[i]) << i;
  EXPECT_EQ(int(t.nodes[1].east), 4);  // the renamed node keeps its data
}

TEST(NodeRows, MoreRowsThanPlacesAreRefusedWithoutTouchingTheTable) {
  NodeTable t = test::nodes_of({make_node("KEEP", 0, 1, 1, 0)});
  // One row more than the 1500 places. The refusal must come before the table is changed, as the
  // checks on KEEP show.
  std::vector<NodeListRow> rows(NodeTable::capacity + 1, row("X", 0, 0, 0, 0, 0));
  EXPECT_EQ(node_list_store(rows, t), kNodeStoreTooMany);
  EXPECT_EQ(int(t.count), 1);
  EXPECT_EQ(name_of(t.nodes[0]), "KEEP ");
  rows.pop_back();
  EXPECT_EQ(node_list_store(rows, t), kNodeStoreOk);
  // The rows replace the old contents instead of joining them: KEEP is gone, or the count would
  // exceed 1500.
  EXPECT_EQ(int(t.count), NodeTable::capacity);
}

TEST(NodeBrowse, TypeAheadJumpsToTheFirstNameNotSmaller) {
  const NodeTable t = test::nodes_of({make_node("ALPHA", 0, 0, 0, 0), make_node("BRAVO", 0, 0, 0, 0),
                                      make_node("BRICK", 0, 0, 0, 0), make_node("DELTA", 0, 0, 0, 0)});
  // The answer is the first row whose name does not sort before the prefix: BRICK sorts before BS,
  // so BS gives DELTA, row 3. A prefix beyond the last name gives 4, the node count. BRICKS still
  // finds BRICK because a name has just five characters to compare, and lower case matches like
  // upper case.
  const struct { const char* prefix; int row; } cases[] = {
      {"", 0}, {"A", 0}, {"BR", 1}, {"BRI", 2}, {"BS", 3}, {"C", 3}, {"ZZ", 4}, {"BRICKS", 2},
      {"bri", 2}, {"bS", 3}, {"delta", 3}, {"z", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(node_type_ahead_row(t, c.prefix), c.row) << c.prefix;
}

TEST(NodeFile, WriteReplacesTheFileAndReopensIt) {
  test::TempDir dir;
  // Starts empty; a successful write leaves the reopened file in it, and the second write below is
  // given that open handle.
  std::optional<DosFile> handle;
  NodeTable t = test::nodes_of({make_aid("VOR1", 11730, true, -5, 7, 929), make_node("WPT", 0, 1, 2, 0)});
  ASSERT_EQ(node_file_write(t, handle, dir.path), 0);
  ASSERT_TRUE(handle && handle->is_open());
  const auto back = node_file_read(dir.path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->count, 2);
  // Two records of 13 bytes each.
  EXPECT_EQ(std::memcmp(back->nodes.data(), t.nodes.data(), 26), 0);

  NodeTable empty;
  ASSERT_EQ(node_file_write(empty, handle, dir.path), 0);
  // The file has no header, so an empty table leaves zero bytes and nothing of the 26 written
  // before.
  EXPECT_EQ(std::filesystem::file_size(dir.path / "nodes.bin"), 0u);
}

TEST(NodeFile, FailedWriteLeavesTheHandleAndReportsMinusOne) {
  std::optional<DosFile> handle;
  // The directory does not exist, so the file cannot be created and the handle stays empty.
  EXPECT_EQ(node_file_write(NodeTable{}, handle, "/nonexistent-zav-dir"), -1);
  EXPECT_FALSE(handle);
}

// The table's 1500th node is appended like any other; the 1501st is refused and nothing past
// the table is written.
TEST(NodeFile, AppendFillsTheTableAndRefusesTheNext) {
  auto t = std::make_unique<NodeTable>();
  // Stops at 1499 nodes, so that the next append takes the final place, index 1499.
  for (int i = 0; i < NodeTable::capacity - 1; ++i)
    ASSERT_TRUE(node_table_append(*t, make_node("N", 0, i, 0, 0)));
  EXPECT_TRUE(node_table_append(*t, make_node("LAST", 0, 0, 0, 0)));
  EXPECT_EQ(int(t->count), 1500);
  EXPECT_FALSE(node_table_append(*t, make_node("MORE", 0, 0, 0, 0)));
  EXPECT_EQ(int(t->count), 1500);
  // LAST would sort before N but stays at the end: appending does not sort. It also shows that the
  // refused node did not overwrite the final place.
  EXPECT_EQ(std::string(t->nodes[1499].name, 5), "LAST ");
}

TEST(NodeFile, ImageReadIgnoresAPartialRecordAndStopsAt1500) {
  // 31 bytes hold two whole records of 13; the 5 left over are ignored.
  std::vector<std::uint8_t> img(13 * 2 + 5, 'A');
  EXPECT_EQ(int(node_table_from_image(img).count), 2);
  // 1600 whole records, 100 more than the table can take; reading stops when it is full.
  img.assign(13 * 1600, 0);
  EXPECT_EQ(int(node_table_from_image(img).count), 1500);
}

}  // namespace
}  // namespace zav
