// Airport and runway list contents and the airport display text.
#include "careers/airport_lists.hpp"

#include <gtest/gtest.h>

#include "airport_table_fixture.hpp"

namespace zav {
namespace {

using testing::make_airports;
using testing::numbered_airports;

// Airport tables are built in memory as text, one airport per line, and the airport list, runway
// list and display text made from them are checked. The flag passed to fill_airport_list chooses
// between the first 26 airports (false) and the whole table (true), so 40 lines give 26 and 40
// elements. Both list functions return an optional, which tells a missing database from an empty
// list.
TEST(AirportList, EditorOffersThePrimaryAirportsOnly) {
  auto t = make_airports(numbered_airports(40));
  auto primary = fill_airport_list(*t, false);
  auto all = fill_airport_list(*t, true);
  ASSERT_TRUE(primary && all);
  EXPECT_EQ(primary->size(), 26u);
  EXPECT_EQ(all->size(), 40u);
  EXPECT_EQ(all->back().code, "A39");
  EXPECT_EQ(all->back().name, "Airport 39 (X)");
}

// Leading blanks are skipped, the code keeps three characters, and the name starts after the whole
// first word, so the rest of LONGCODE does not leak into it. The last line counts without a
// newline.
TEST(AirportList, CodeAndNameAreCut) {
  auto t = make_airports(
      "  LONGCODE   Aerodrome of the North (N) 04 22\n"
      "XY no parenthesis here at all\n"
      "\n"
      "ZZZ");
  auto l = fill_airport_list(*t, true);
  ASSERT_TRUE(l);
  ASSERT_EQ(l->size(), 4u);
  EXPECT_EQ((*l)[0].code, "LON");
  EXPECT_EQ((*l)[0].name, "Aerodrome of t");  // 14 characters
  EXPECT_EQ((*l)[1].code, "XY");
  EXPECT_EQ((*l)[1].name, "no parenthesis");  // 14 of "no parenthesis here at all"
  EXPECT_EQ((*l)[2].code, "");                // an empty line is an element too
  EXPECT_EQ((*l)[3].code, "ZZZ");
  EXPECT_EQ((*l)[3].name, "");
}

TEST(AirportList, EmptyTableLeavesTheListsAlone) {
  AirportTable t{};
  EXPECT_FALSE(fill_airport_list(t, false));
  EXPECT_FALSE(fill_runway_list(t, 0));
}

TEST(AirportList, TableFilledToItsEndIsReadNoFurther) {
  // No newline or zero byte anywhere, so the array's size alone ends the scan.
  auto t = make_airports(std::string(AirportTable::size, 'A'));
  auto l = fill_airport_list(*t, true);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size(), 1u);
  auto r = fill_runway_list(*t, 3);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->empty());
}

TEST(RunwayList, WordsAfterTheNameUpToTheComment) {
  auto t = make_airports(
      "AAA First (F) 09 27 ; closed\n"
      "BBB No runways without a parenthesis 18 36\n"
      "CCC Third (T)   04L   22R\n"
      "DDD Fourth (D);12 30\n");
  struct Case {
    int index;
    std::vector<std::string> runways;
  } cases[] = {
      {0, {"09", "27"}}, {1, {}}, {2, {"04L", "22R"}}, {3, {}}, {4, {}}, {99, {}}, {-1, {}},
  };
  // An index outside the table gives a present but empty list, the same as an airport without
  // runways.
  for (const Case& c : cases) {
    auto r = fill_runway_list(*t, c.index);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.runways) << c.index;
  }
}

TEST(ListAirports, DisplayTextIsCutToTheCell) {
  char buf[32];
  EXPECT_EQ(listairports("ABC", "Paris (F)", std::span(buf, 6)), 1);
  EXPECT_STREQ(buf, "ABC P");

  // Thirteen characters and the terminator fill 14 bytes exactly, so nothing is cut.
  EXPECT_EQ(listairports("ABC", "Paris (F)", std::span(buf, 14)), 0);
  EXPECT_STREQ(buf, "ABC Paris (F)");
  EXPECT_EQ(listairports("ABC", "Paris (F)", std::span(buf, 4)), 1);  // no room for the space
  EXPECT_STREQ(buf, "ABC");
  EXPECT_EQ(listairports("ABC", "Paris (F)", std::span(buf, 3)), 1);
  EXPECT_STREQ(buf, "AB");
  // Without a name, losing the trailing space does not count as a cut; with one, the same four
  // bytes return 1.
  EXPECT_EQ(listairports("ABC", std::nullopt, std::span(buf, 4)), 0);
  EXPECT_STREQ(buf, "ABC");
  EXPECT_EQ(listairports("ABC", std::nullopt, std::span(buf, 10)), 0);
  EXPECT_STREQ(buf, "ABC ");
  EXPECT_EQ(listairports("ABC", "X", std::span<char>()), 1);  // nothing written at all
}

}  // namespace
}  // namespace zav
