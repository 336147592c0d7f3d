// Route file records, the editor's save rewrite, the course check and the index mirror.
#include <gtest/gtest.h>

#include <cmath>

#include "common/le.hpp"
#include "fixtures.hpp"
#include "network/route_edit.hpp"
#include "network/route_file.hpp"

namespace zav {
namespace {

// Exercises route records inside an in-memory file image, a byte vector that begins with an index
// of airport pairs and continues with the records. The tests build an image with the helpers, run
// a load, save, course check or mirror, and then compare index entries, decoded text or raw bytes.
// Records lie end to end and the index names them by byte offset, so a save that moves records has
// to correct their entries too. Editor rows address the node table by position while stored
// records hold point names, so loading and saving translate between the two.
RouteRecord record(const char* start, const char* end,
                   std::vector<std::pair<std::string, std::vector<std::string>>> groups) {
  RouteRecord r;
  r.start_code = start;
  r.end_code = end;
  // Runs on across groups and is raised before use: the first point gets 20, and J1 with AA and BB
  // followed by CC in a second group gives 20, 30, 40. Distinct courses let the tests notice
  // points that were swapped or lost.
  int course = 10;
  for (auto& [name, points] : groups) {
    RouteGroup g{name, {}};
    for (auto& p : points) g.points.push_back({p, course += 10});
    r.groups.push_back(g);
  }
  return r;
}

// Only for images with a whole index and airport numbers inside it, since the result is
// dereferenced without a check.
std::uint16_t entry(const std::vector<std::uint8_t>& img, int from, int to) {
  return *route_index_entry(img, from, to);
}

// Point names of a decoded record, groups marked as "name:".
std::string shape(const RouteRecord& r) {
  std::string s = r.start_code + ">" + r.end_code;
  for (const auto& g : r.groups) {
    s += " " + g.name + ":";
    for (const auto& p : g.points) s += p.name + "/" + std::to_string(p.course) + ",";
  }
  return s;
}

// The text does not show whether a record was read whole; tests that care look at the complete
// flag themselves.
std::string shape_at(const std::vector<std::uint8_t>& img, std::uint16_t off) {
  const auto r = route_record_decode(img, off);
  return r ? shape(*r) : "unreadable";
}

// Rows name these by position: 0 is AA, 1 is BB, 2 is CC. There is no XX, which a later test
// relies on.
const NodeTable kNodes = test::nodes_of({make_node("AA", 0, 0, 0, 0), make_node("BB", 0, 1000, 0, 0),
                                         make_node("CC", 0, 2000, 0, 0)});

// A row holds group name, node number, stored point name and course. A group name opens a new
// group, and an empty one continues the group above.
EditRoute edit(const char* a, const char* b, std::vector<EditRouteRow> rows) {
  return EditRoute{a, b, std::move(rows), true};
}

TEST(RouteFile, RecordsRoundTripThroughTheFileImage) {
  auto img = route_file_empty();
  // The final true makes both directions' entries name the one record. The second group has no
  // name and is stored as DIRECT.
  ASSERT_EQ(route_file_add(img, 1, 2, record("AAA", "BBB", {{"J1", {"AA", "BB"}}, {"", {"CC"}}}), true), 0);
  EXPECT_EQ(entry(img, 1, 2), 1352);
  EXPECT_EQ(entry(img, 2, 1), 1352);
  // The header takes 7 bytes: two three-letter codes and a group count. Each group adds its name
  // with a closing zero, a count byte and 6 bytes a point, so J1 takes 16 and DIRECT 14, and the
  // image ends at 1389.
  EXPECT_EQ(img.size(), 1352u + 7 + (3 + 1 + 2 * 6) + (7 + 1 + 6));
  EXPECT_EQ(shape_at(img, 1352), "AAA>BBB J1:AA/20,BB/30, DIRECT:CC/40,");
}

TEST(RouteFile, DecodingStopsAtTheEndOfTheImage) {
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 0, 1, record("AAA", "BBB", {{"J1", {"AA", "BB", "CC"}}}), false), 0);
  // The group count is at offset 6 of the record, J1 and its zero at 7 to 9, and the point count
  // at 10.
  img[1352 + 6 + 4] = 5;  // five points claimed, three stored
  auto r = route_record_decode(img, 1352);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->complete);
  EXPECT_EQ(shape(*r), "AAA>BBB J1:AA/20,BB/30,CC/40,");

  img[1352 + 6] = 200;  // a group count above 127 reads as none
  r = route_record_decode(img, 1352);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->groups.empty());

  img[1352 + 6] = 1;
  // Leaves the 7 header bytes and the J of J1. A whole header is enough for a record to be
  // returned, though marked incomplete; from offset 1356 only 4 bytes remain, so nothing is
  // returned.
  img.resize(1352 + 8);  // header whole, the group's name cut off
  r = route_record_decode(img, 1352);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->complete);
  EXPECT_FALSE(route_record_decode(img, 1352 + 4));  // header past the end
  EXPECT_FALSE(route_record_decode(img, 60000));
}

// A record is read up to its 100th point; one with a 101st is marked as not read whole, in the
// decoder and in the editor, which then shows the first 100.
TEST(RouteFile, ARecordIsReadUpToItsHundredthPoint) {
  for (const int points : {100, 101}) {
    const auto img = test::route_file_with_points(0, 1, "AAA", "BBB", points);
    const auto r = route_record_decode(img, 1352);
    ASSERT_TRUE(r) << points;
    EXPECT_EQ(r->point_count(), 100) << points;
    EXPECT_EQ(r->complete, points == 100) << points;
    ASSERT_EQ(r->groups.size(), 2u) << points;
    // The hundredth point has index 99 and course 198, so this shows that the cut falls right
    // after it and not at a group's end.
    EXPECT_EQ(r->groups[1].points.back().course, 2 * 99) << points;
    const EditRoute e = edit_route_load(img, 0, 1, "AAA", "BBB", kNodes);
    EXPECT_EQ(e.rows.size(), 100u) << points;
    EXPECT_EQ(e.complete, points == 100) << points;
  }
}

TEST(RouteSave, NewRouteIsAppendedAndOnlyItsEntryChanges) {
  for (const std::uint16_t before : {kRouteNone, kRouteCompute}) {
    auto img = route_file_empty();
    ASSERT_EQ(route_file_add(img, 1, 2, record("AAA", "BBB", {{"J1", {"AA", "BB"}}}), true), 0);
    route_index_set(img, 3, 4, before);
    const auto old = img;
    ASSERT_EQ(edit_route_save(img, 3, 4, edit("CCC", "DDD", {{"V1", 0, "", 90}, {"", 1, "", 0}}), kNodes),
              kRouteSaveOk);
    ASSERT_GT(img.size(), old.size());
    EXPECT_EQ(entry(img, 3, 4), old.size());
    // With the old entry value put back, the first old.size() bytes must equal the earlier image,
    // which proves that no other entry and no stored record was touched.
    route_index_set(img, 3, 4, before);
    EXPECT_TRUE(std::equal(old.begin(), old.end(), img.begin())) << before;
    EXPECT_EQ(shape_at(img, std::uint16_t(old.size())), "CCC>DDD V1:AA/90,BB/0,");
  }
}

TEST(RouteSave, ResavingMovesTheFollowingRecordsAndTheirEntries) {
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 1, 2, record("AAA", "BBB", {{"J1", {"AA", "BB"}}}), true), 0);
  ASSERT_EQ(route_file_add(img, 5, 6, record("EEE", "FFF", {{"J2", {"BB", "CC"}}}), false), 0);
  ASSERT_EQ(route_file_add(img, 7, 8, record("GGG", "HHH", {{"J3", {"CC", "AA", "BB"}}}), true), 0);
  const std::uint16_t first_len = 7 + 3 + 1 + 12;
  const std::uint16_t r2 = entry(img, 5, 6), r3 = entry(img, 7, 8);

  ASSERT_EQ(edit_route_save(img, 1, 2, edit("AAA", "BBB", {{"NEW", 2, "", 180}, {"", 0, "", 0}}), kNodes),
            kRouteSaveOk);
  // The records start at 1352, 1375 and 1398 and end at 1427. Taking out the first one's 23 bytes
  // moves the others to 1352 and 1375, and the new 24-byte record goes to 1404, making the image
  // 1428 bytes long.
  EXPECT_EQ(entry(img, 5, 6), r2 - first_len);
  EXPECT_EQ(entry(img, 7, 8), r3 - first_len);
  EXPECT_EQ(entry(img, 8, 7), r3 - first_len);
  EXPECT_EQ(shape_at(img, entry(img, 5, 6)), "EEE>FFF J2:BB/20,CC/30,");
  EXPECT_EQ(shape_at(img, entry(img, 7, 8)), "GGG>HHH J3:CC/20,AA/30,BB/40,");
  // Both directions named the old record; both name the new one at the end.
  EXPECT_EQ(entry(img, 1, 2), entry(img, 2, 1));
  EXPECT_EQ(shape_at(img, entry(img, 1, 2)), "AAA>BBB NEW:CC/180,AA/0,");
  EXPECT_EQ(entry(img, 1, 2) + 7 + 4 + 1 + 12, int(img.size()));
}

TEST(RouteSave, RecordFromTheOtherAirportKeepsItsStoredDirection) {
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 1, 0, record("BBB", "AAA", {{"J1", {"AA", "XX", "CC"}}}), true), 0);
  ASSERT_EQ(route_file_add(img, 4, 5, record("EEE", "FFF", {{"J2", {"BB"}}}), false), 0);
  const auto stored = shape_at(img, entry(img, 0, 1));

  // Asked for as AAA to BBB, but the codes and rows come back in the stored order, BBB first, so
  // that saving does not turn the route round.
  EditRoute r = edit_route_load(img, 0, 1, "AAA", "BBB", kNodes);
  EXPECT_EQ(r.first_code, "BBB");
  EXPECT_EQ(r.second_code, "AAA");
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].group, "J1");
  EXPECT_EQ(r.rows[0].node, 0);
  EXPECT_EQ(r.rows[1].node, -1);  // not a node: the stored name is kept
  EXPECT_EQ(int(r.rows[2].course), 40);

  const auto before = img;
  ASSERT_EQ(edit_route_save(img, 0, 1, r, kNodes), kRouteSaveOk);
  EXPECT_EQ(shape_at(img, entry(img, 0, 1)), stored);
  EXPECT_EQ(entry(img, 1, 0), entry(img, 0, 1));
  EXPECT_EQ(img, before);  // stored again as it was: the record stays where it is
}

TEST(RouteSave, NoGroupNameGivesOneDirectGroup) {
  std::vector<std::uint8_t> img;  // an empty working copy becomes an empty index
  ASSERT_EQ(edit_route_save(img, 2, 3, edit("AAA", "BBB", {{"", 0, "", 0}, {"", 1, "", 0}, {"", 2, "", 0}}),
                            kNodes),
            kRouteSaveOk);
  EXPECT_EQ(entry(img, 2, 3), 1352);
  // Saving a new route sets only the direction asked for; the reverse entry stays empty.
  EXPECT_EQ(entry(img, 3, 2), kRouteNone);
  EXPECT_EQ(shape_at(img, 1352), "AAA>BBB DIRECT:AA/0,BB/0,CC/0,");
}

TEST(RouteSave, LimitsAreRefusedAndLeaveTheImage) {
  auto base = route_file_empty();
  ASSERT_EQ(route_file_add(base, 0, 1, record("AAA", "BBB", {{"J1", {"AA"}}}), false), 0);
  std::vector<EditRouteRow> many(101, EditRouteRow{"", 0, "", 0});
  auto big = base;
  // Leaves 20 bytes free, while the last case's record needs 28: header 7, J with its zero 2,
  // count 1 and three points 18.
  big.resize(kRouteFileMax - 20, 0);
  const struct {
    std::vector<std::uint8_t> img;
    EditRoute route;
    int result;
  } cases[] = {
      {base, edit("AAA", "BBB", {{"AIRWAY7", 0, "", 0}}), kRouteSaveGroupName},
      {base, edit("AAA", "BBB", many), kRouteSaveTooManyPoints},
      {base, edit("AAA", "BBB", {{"", -1, "", 0}}), kRouteSaveNoName},
      {big, edit("AAA", "BBB", {{"J", 0, "", 0}, {"", 1, "", 0}, {"", 2, "", 0}}), kRouteSaveFileFull},
  };
  for (const auto& c : cases) {
    auto img = c.img;
    EXPECT_EQ(edit_route_save(img, 2, 3, c.route, kNodes), c.result);
    // A refused save must leave every byte alone, the index included.
    EXPECT_EQ(img, c.img);
  }
  auto img = base;
  // One row fewer than the refused case: 100 points is the largest count accepted.
  many.resize(100);
  EXPECT_EQ(edit_route_save(img, 2, 3, edit("AAA", "BBB", many), kNodes), kRouteSaveOk);
}

// The file may fill its 65,000 bytes to the last one; a record one byte longer is refused.
TEST(RouteSave, ARecordThatFillsTheFileExactlyIsSaved) {
  const EditRoute route = edit("AAA", "BBB", {{"J", 0, "", 0}, {"", 1, "", 0}, {"", 2, "", 0}});
  int enc = -1;
  const std::size_t bytes = route_record_encode(edit_route_record(route, kNodes), enc).size();
  ASSERT_EQ(enc, kRouteEncodeOk);
  auto base = route_file_empty();
  ASSERT_EQ(route_file_add(base, 0, 1, record("AAA", "BBB", {{"J1", {"AA"}}}), false), 0);
  // The record takes 28 bytes, so it fits when the image is 64,972 bytes long and is refused at
  // 64,973.
  for (const std::size_t room : {bytes, bytes - 1}) {
    auto img = base;
    img.resize(kRouteFileMax - room, 0);
    const auto before = img;
    const int result = edit_route_save(img, 2, 3, route, kNodes);
    if (room == bytes) {
      EXPECT_EQ(result, kRouteSaveOk);
      EXPECT_EQ(img.size(), kRouteFileMax);
      EXPECT_EQ(entry(img, 2, 3), kRouteFileMax - bytes);
      EXPECT_EQ(shape_at(img, entry(img, 2, 3)), "AAA>BBB J:AA/0,BB/0,CC/0,");
    } else {
      EXPECT_EQ(result, kRouteSaveFileFull);
      EXPECT_EQ(img, before);
    }
  }
}

TEST(RouteSave, CorruptEntriesNeverMoveBytesFromOutsideTheData) {
  auto img = route_file_empty();
  ASSERT_EQ(route_file_add(img, 0, 1, record("AAA", "BBB", {{"J1", {"AA"}}}), false), 0);
  route_index_set(img, 2, 3, 60000);  // past the end of the data
  route_index_set(img, 4, 5, 100);    // inside the index
  const auto kept = shape_at(img, entry(img, 0, 1));
  for (const auto& [from, to] : {std::pair{2, 3}, std::pair{4, 5}}) {
    // Neither bad offset may be taken for an old record to cut out. The entry is pointed at the
    // newly stored record, and the good record of pair 0, 1 must still read the same.
    ASSERT_EQ(edit_route_save(img, from, to, edit("CCC", "DDD", {{"", 1, "", 0}}), kNodes), kRouteSaveOk);
    EXPECT_EQ(shape_at(img, entry(img, from, to)), "CCC>DDD DIRECT:BB/0,");
    EXPECT_EQ(shape_at(img, entry(img, 0, 1)), kept);
  }
}

TEST(RouteLoad, EntriesThatCannotBeReadGiveNoRows) {
  auto img = route_file_empty();
  route_index_set(img, 0, 1, 60000);
  EditRoute r = edit_route_load(img, 0, 1, "AAA", "BBB", kNodes);
  EXPECT_TRUE(r.rows.empty());
  EXPECT_FALSE(r.complete);
  std::vector<std::uint8_t> shortfile(100, 0x20);  // shorter than the index
  r = edit_route_load(shortfile, 0, 1, "AAA", "BBB", kNodes);
  EXPECT_TRUE(r.rows.empty());
  EXPECT_EQ(r.first_code, "AAA");
  // The index is 26 by 26 entries of two bytes, 1352 in all, so airport 30 has no entry.
  EXPECT_TRUE(edit_route_load(img, 30, 1, "AAA", "BBB", kNodes).rows.empty());
}

// Legs due east from the grid's meridian. The program's degrees-per-radian constant is a little
// small, so the computed course is just under 90 and the 5-degree margin is not symmetric.
TEST(RouteCourseCheck, OffByMoreThanFiveDegreesWithoutWrapAtNorth) {
  const double kNinety = std::acos(0.0) * 57.29577866666166;
  const NodeTable nodes = test::nodes_of({make_node("W", 0, 0, 0, 0), make_node("E", 0, 1000, 0, 0)});
  // The variation is added to the computed course, and the stored one is compared by plain
  // difference: 2 against 359 counts as 357 and is off, whereas 358 differs by 1.
  const struct { int stored; double variation; bool off; } cases[] = {
      {96, 0, true}, {94, 0, false}, {85, 0, false}, {84, 0, true}, {90, 0, false},
      {2, 269, true},    // computed 359
      {358, 269, false},
  };
  for (const auto& c : cases) {
    const std::vector<EditRouteRow> rows = {{"", 0, "", c.stored}, {"", 1, "", 0}};
    const auto checks = route_course_check(
        rows, nodes, [&](int, int, const NodeRecord*) { return c.variation; });
    // There is one check for each leg, and a leg's course is stored in the row it starts from, so
    // the last row's is not compared.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_NEAR(double(checks[0].computed), kNinety + c.variation, 1e-9);
    EXPECT_EQ(checks[0].off, c.off) << c.stored;
  }
}

TEST(RouteCourseCheck, PoleCorrectionWhenNoVariationAndCoursesApplied) {
  const NodeTable nodes =
      test::nodes_of({make_aid("V1", 11730, false, 1000, 0, 700), make_node("E", 0, 2000, 0, 0),
                      make_node("S", 0, 2000, -1000, 0)});
  std::vector<EditRouteRow> rows = {{"", 0, "", 0}, {"", 1, "", 0}, {"", -1, "XX", 0}, {"", 2, "", 0}};
  int calls = 0;
  const auto checks = route_course_check(rows, nodes, [&](int e, int n, const NodeRecord* st) {
    ++calls;
    // The callback gets the leg's start, V1, with 16384 added to the node table's coordinates.
    EXPECT_EQ(e, 1000 + 16384);
    EXPECT_EQ(n, 16384);
    EXPECT_NE(st, nullptr);  // the aid is passed along
    return 0.0;
  });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(checks.size(), 1u);  // legs touching the row without a node are not checked
  // A variation of zero brings in the correction, here atan(1000 / 16384) or about 3.49 degrees,
  // giving 93.49. In the test above the legs start at east 0, where this term vanishes.
  const double expect = std::acos(0.0) * 57.29577866666166 + std::atan(1000.0 / 16384.0) * 180 / 3.14159265358979323846;
  EXPECT_NEAR(double(checks[0].computed), expect, 1e-6);
  EXPECT_TRUE(checks[0].off);
  route_course_apply(rows, checks);
  EXPECT_EQ(int(rows[0].course), 93);
  // This row's leg leads to the point without a node, so it has no check and keeps its course.
  EXPECT_EQ(int(rows[1].course), 0);
}

TEST(RouteIndexMirror, FillsOnlyMissingReverseEntries) {
  auto img = route_file_empty();
  route_index_set(img, 0, 1, 2000);
  route_index_set(img, 2, 3, kRouteCompute);
  route_index_set(img, 4, 5, 3000);
  route_index_set(img, 5, 4, 4000);
  // Counts the entries filled: 1 to 0 and 3 to 2. The compute marker is copied like an offset, and
  // pair 4, 5 keeps its two different values because neither is missing.
  ASSERT_EQ(route_index_mirror(img), 2);
  EXPECT_EQ(entry(img, 1, 0), 2000);
  EXPECT_EQ(entry(img, 3, 2), kRouteCompute);
  EXPECT_EQ(entry(img, 4, 5), 3000);
  EXPECT_EQ(entry(img, 5, 4), 4000);
  EXPECT_EQ(entry(img, 6, 7), kRouteNone);
  // One byte short of a whole index: the mirror reports -1 and must not write anything.
  std::vector<std::uint8_t> shortfile(1351, 0);
  EXPECT_EQ(route_index_mirror(shortfile), -1);
  EXPECT_EQ(route_index_mirror(img), 0) << "a complete index needs nothing";
  EXPECT_EQ(shortfile, std::vector<std::uint8_t>(1351, 0));
}

}  // namespace
}  // namespace zav
