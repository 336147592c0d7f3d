// The route list's table: stored routes in either direction, computed ones, and bad records.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"

namespace zav {
namespace {

// Builds route leg tables from small in-memory route files and compares the rows, totals, mean
// course and source of the result with values worked out by hand. The fixture supplies airports,
// nodes and one sample record. A test may change the index or the bytes, then passes the image to
// route_list_build, which fills the shared table t and returns the summary. Since t is reused
// within a test, its rows have to be checked before the next build overwrites them.
constexpr int B = 16384;

// Eight airports AAA to HHH; 3 is DDD and 7 is HHH. Five nodes 715 grid units (100 nm) apart, going east.
struct StoredFixture : ::testing::Test {
  AirportTable airports;
  NodeTable nodes;
  std::unique_ptr<PathTable> path = std::make_unique<PathTable>();
  RouteLegTable t{};
  StoredFixture() {
    std::string text;
    for (int i = 0; i < 8; ++i) text += test::airport_line(std::string(3, char('A' + i)), B, B + 100 * i);
    airports = test::airports_from(text);
    for (int i = 0; i < 5; ++i)
      node_table_append(nodes, make_aid('P' + std::to_string(i + 1), 11300 + i, false, 715 * i, 0, 929));
  }
  // The record from HHH to DDD: J1 (P1 course 10, P2 20), J2 (P3 30), J3 (P4 40, P5 0).
  std::vector<std::uint8_t> routes() {
    RouteRecord r{"HHH", "DDD", {{"J1", {{"P1", 10}, {"P2", 20}}}, {"J2", {{"P3", 30}}},
                               {"J3", {{"P4", 40}, {"P5", 0}}}}, true};
    auto img = route_file_empty();
    EXPECT_EQ(route_file_add(img, 7, 3, r, true), 0);
    return img;
  }
  std::string rows() const {
    std::string s;
    for (int i = 0; i < t.count; ++i) {
      const RouteLeg& r = t.rows[i];
      s += std::string(r.group) + ":" + r.point + "/" + std::to_string(r.course) + "/" +
           std::to_string(r.length) + " ";
    }
    return s;
  }
};

TEST_F(StoredFixture, StoredDirectionWithCoursesDoubled) {
  // The span passed below does not own its bytes, so the image is kept in a local that outlives
  // the call.
  const auto img = routes();
  const auto res = route_list_build(t, std::span<const std::uint8_t>(img), 7, 3, nodes, airports, *path);
  EXPECT_EQ(res.source, RouteSource::stored);
  EXPECT_FALSE(res.reversed);
  EXPECT_EQ(rows(), "J1:P1/10/100 :P2/20/100 J2:P3/30/100 J3:P4/40/100 :P5/0/0 ");
  EXPECT_EQ(res.distance, 400);
  EXPECT_EQ(int(t.total), 400);
  // Four legs of equal length with courses 10, 20, 30 and 40 average 25; the last point starts no
  // leg and does not count.
  EXPECT_EQ(int(res.course), 25);
  EXPECT_EQ(res.departure_text, "HHH H");
  EXPECT_EQ(int(t.rows[0].frequency), 11300);
  EXPECT_EQ(int(t.rows[0].range), 130);
  EXPECT_EQ(int(t.rows[1].north), B);
  EXPECT_EQ(int(t.rows[1].east), B + 715);
}

TEST_F(StoredFixture, RecordFromTheOtherAirportIsReversed) {
  const auto img = routes();
  const auto res = route_list_build(t, std::span<const std::uint8_t>(img), 3, 7, nodes, airports, *path);
  EXPECT_EQ(res.source, RouteSource::stored);
  EXPECT_TRUE(res.reversed);
  // A leg's course moves to its other end and turns by 180 degrees: P4 to P5 at 40 becomes P5 to
  // P4 at 220. Group names move to the first row of their group in the new order, and P1, now
  // last, has no leg.
  EXPECT_EQ(rows(), "J3:P5/220/100 :P4/210/100 J2:P3/200/100 J1:P2/190/100 :P1/0/0 ");
  EXPECT_EQ(int(res.course), 205);
  EXPECT_EQ(res.distance, 400);
}

// A stored course of 180 turned round is 0, not 360; every reversed course stays on the circle.
TEST_F(StoredFixture, ReversedCoursesStayWithinTheCircle) {
  RouteRecord r{"HHH", "DDD", {{"J1", {{"P1", 180}, {"P2", 178}, {"P3", 182}, {"P4", 0}}}}, true};
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 7, 3, r, true), 0);
  const auto res = route_list_build(t, std::span<const std::uint8_t>(img), 3, 7, nodes, airports, *path);
  ASSERT_TRUE(res.reversed);
  EXPECT_EQ(rows(), "J1:P4/2/100 :P3/358/100 :P2/0/100 :P1/0/0 ");
  EXPECT_EQ(res.course, 0);  // the mean of 180, 178 and 182, turned round
  for (int i = 0; i < t.count; ++i) {
    EXPECT_GE(t.rows[i].course, 0) << i;
    EXPECT_LE(t.rows[i].course, 359) << i;
  }
}

TEST_F(StoredFixture, NamesWithoutTrailingNulsAndUnknownPoints) {
  // "P2" is stored NUL padded and still found; "ZZ" is no node: no position and no legs.
  RouteRecord r{"DDD", "HHH", {{"", {{"P1", 90}, {"P2", 90}, {"ZZ", 90}, {"P3", 0}}}}, true};
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 3, 7, r, false), 0);
  const auto res = route_list_build(t, std::span<const std::uint8_t>(img), 3, 7, nodes, airports, *path);
  // A length needs positions at both ends, so ZZ blanks its own leg and also the one from P2,
  // while the courses stay as stored. The empty group name is shown as DIRECT.
  EXPECT_EQ(rows(), "DIRECT:P1/90/100 :P2/90/0 :ZZ/90/0 :P3/0/0 ");
  EXPECT_STREQ(t.rows[1].point, "P2");
  EXPECT_EQ(int(t.rows[2].north), 0);
  EXPECT_EQ(int(t.rows[2].frequency), 0);
  EXPECT_EQ(int(t.rows[2].range), 0);
  EXPECT_EQ(res.distance, 100);
  EXPECT_EQ(int(res.course), 90);

  // Legs that add up to 0 miles give mean course 0.
  RouteRecord one{"DDD", "HHH", {{"J", {{"P1", 90}}}}, true};
  img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 3, 7, one, false), 0);
  const auto single = route_list_build(t, std::span<const std::uint8_t>(img), 3, 7, nodes, airports, *path);
  EXPECT_EQ(single.distance, 0);
  EXPECT_EQ(int(single.course), 0);
}

TEST_F(StoredFixture, WhichPairsAreComputedStoredOrNotShown) {
  auto img = routes();
  route_index_set(img, 1, 2, kRouteCompute);
  // Kept as a named vector because the case table holds only a span of it.
  const std::vector<std::uint8_t> short_file(100, 0x20);
  const struct {
    const char* what;
    std::optional<std::span<const std::uint8_t>> file;
    int dep, dest;
    RouteSource source;
  } cases[] = {
      {"entry 0", img, 1, 2, RouteSource::computed},
      {"entry 0xFFFF", img, 2, 1, RouteSource::none},
      {"equal indexes", img, 3, 3, RouteSource::none},
      {"negative index", img, -1, 3, RouteSource::none},
      {"index 26 or more", img, 3, 30, RouteSource::computed},
      {"index that cannot be read", std::span<const std::uint8_t>(short_file), 3, 7, RouteSource::computed},
      {"no route file", std::nullopt, 3, 7, RouteSource::computed},
  };
  for (const auto& c : cases) {
    const auto res = route_list_build(t, c.file, c.dep, c.dest, nodes, airports, *path);
    EXPECT_EQ(res.source, c.source) << c.what;
  }
}

// The table has 100 rows: a record's 100th point is its last row, and a 101st is not read.
TEST_F(StoredFixture, AStoredRouteFillsAtMostTheTablesHundredRows) {
  for (const int points : {100, 101}) {
    const auto img = test::route_file_with_points(7, 3, "HHH", "DDD", points);
    const auto res = route_list_build(t, std::span<const std::uint8_t>(img), 7, 3, nodes, airports, *path);
    EXPECT_EQ(res.source, RouteSource::stored) << points;
    EXPECT_EQ(res.complete, points == 100) << points;
    ASSERT_EQ(int(t.count), 100) << points;
    EXPECT_STREQ(t.rows[99].point, "P5") << points;
    // Row 99 is the 100th point, so its course of 198 shows that the 101st point did not replace
    // it.
    EXPECT_EQ(int(t.rows[99].course), 2 * 99) << points;
    EXPECT_STREQ(t.rows[60].group, "J2") << points;
  }
}

TEST_F(StoredFixture, DamagedRecordsShowTheRowsThatCanBeRead) {
  auto img = routes();
  const std::uint16_t at = *route_index_entry(img, 7, 3);
  // Keeps 20 bytes of the record: 7 up to and including the group count, 4 ahead of J1's first
  // point, 6 for P1 and 3 of P2's 6. P1 keeps its course but has no next point to measure to.
  img.resize(at + 7 + 4 + 6 + 3);  // the second point of J1 cut off
  auto res = route_list_build(t, std::span<const std::uint8_t>(img), 7, 3, nodes, airports, *path);
  EXPECT_FALSE(res.complete);
  EXPECT_EQ(rows(), "J1:P1/10/0 ");

  img = routes();
  img[at + 6] = 200;  // group count read as none
  res = route_list_build(t, std::span<const std::uint8_t>(img), 7, 3, nodes, airports, *path);
  EXPECT_EQ(int(t.count), 0);
  EXPECT_EQ(res.distance, 0);

  // The index entry itself can still be read, so the source stays stored, unlike an unreadable
  // index, which leads to a computed route.
  route_index_set(img, 7, 3, 64000);  // past the end of the file
  res = route_list_build(t, std::span<const std::uint8_t>(img), 7, 3, nodes, airports, *path);
  EXPECT_EQ(res.source, RouteSource::stored);
  EXPECT_FALSE(res.complete);
  EXPECT_EQ(int(t.count), 0);
}

TEST(RouteListTitle, CodesTakeThreeCharacters) {
  // The space after GG is the third character taken from "GG Golf", not padding added by the
  // title.
  EXPECT_EQ(route_list_title("Route", "from", "CCC Charlie) 09", "to", "GG Golf"),
            "Route from CCC to GG ");
}

}  // namespace
}  // namespace zav
