// The route search on small hand-made networks.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures.hpp"
#include "network/route_search.hpp"

namespace zav {
namespace {

constexpr int B = 16384;  // the position bias: unbiased 0 is shown as 16384

struct Leg {
  std::string point;
  int course = -1;  // -1: not checked
  int length = -1;
};

struct SearchCase {
  const char* what;
  std::string airports;  // biased positions
  std::vector<NodeRecord> nodes;  // unbiased positions
  int dep, dest;
  std::vector<Leg> legs;
};

std::string table_points(const RouteLegTable& t) {
  std::string s;
  for (int i = 0; i < t.count; ++i) s += std::string(t.rows[i].point) + "|";
  return s;
}

TEST(RouteCompute, SmallNetworks) {
  const std::string east_pair = test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 2000);
  const std::vector<SearchCase> cases = {
      {"no aid in range gives a direct leg", east_pair,
       {make_aid("FAR", 11300, false, 9000, 9000, 600)}, 0, 1,
       {{"AAA  ", 89, 280}, {"BBB  ", 0, 0}}},
      {"a westward leg is turned and corrected on its first row", east_pair, {}, 1, 0,
       {{"BBB  ", 277, 280}, {"AAA  ", 0, 0}}},
      {"pole correction on every row but the last", east_pair,
       {make_aid("V1", 11730, false, 1000, 0, 1200)}, 0, 1,
       {{"AAA  ", 89, 140}, {"V1   ", 92, 140}, {"BBB  ", 0, 0}}},
      {"a departure that is not a node needs an aid covering it", east_pair,
       {make_aid("V1", 11730, false, 1000, 0, 900)}, 0, 1, {{"AAA  "}, {"BBB  "}}},
      {"a departure that is an aid adds its own range", east_pair,
       {make_aid("AAA", 11500, false, 0, 0, 600), make_aid("V1", 11730, false, 1000, 0, 500)}, 0, 1,
       {{"AAA  "}, {"V1   "}, {"BBB  "}}},
      {"a destination that is an aid is not added twice", east_pair,
       {make_aid("V1", 11730, false, 1000, 0, 1200), make_aid("BBB", 11250, false, 2000, 0, 1200)}, 0, 1,
       {{"AAA  "}, {"V1   "}, {"BBB  ", -1, 0}}},
      {"of two equal costs the later-scanned aid is tried first",
       test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 4000),
       {make_aid("P", 11000, false, 2000, 500, 2500), make_aid("Q", 11100, false, 2000, -500, 2500)}, 0, 1,
       {{"AAA  "}, {"Q    "}, {"BBB  "}}},
      {"the same aids scanned the other way round",
       test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 4000),
       {make_aid("Q", 11100, false, 2000, -500, 2500), make_aid("P", 11000, false, 2000, 500, 2500)}, 0, 1,
       {{"AAA  "}, {"P    "}, {"BBB  "}}},
      {"aids of 490 grid units or less are never route points", east_pair,
       {make_aid("V1", 11730, false, 1000, 0, 490), make_aid("V2", 11730, false, 1400, 0, 490)}, 0, 1,
       {{"AAA  "}, {"BBB  "}}},
  };
  auto path = std::make_unique<PathTable>();
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    NodeTable nodes;
    for (const auto& n : c.nodes) node_table_append(nodes, n);
    const AirportTable airports = test::airports_from(c.airports);
    RouteLegTable t;
    int distance = -1, course = -1;
    ASSERT_EQ(route_compute(t, c.dep, c.dest, nodes, airports, *path, distance, course), kRouteComputeOk);
    std::string expect;
    for (const Leg& l : c.legs) expect += l.point + "|";
    ASSERT_EQ(table_points(t), expect);
    int total = 0;
    for (std::size_t i = 0; i < c.legs.size(); ++i) {
      const RouteLeg& r = t.rows[i];
      total += r.length;
      if (c.legs[i].course >= 0) {
        EXPECT_EQ(int(r.course), int(c.legs[i].course)) << i;
      }
      if (c.legs[i].length >= 0) {
        EXPECT_EQ(int(r.length), int(c.legs[i].length)) << i;
      }
    }
    EXPECT_EQ(t.rows[t.count - 1].length, 0);
    EXPECT_EQ(int(t.total), total);
    EXPECT_EQ(distance, total);
    EXPECT_EQ(course, 0);
  }
}

TEST(RouteCompute, RowsCarryTheAidsFrequencyRangeAndShownPosition) {
  const AirportTable airports = test::airports_from(test::airport_line("AAA", B, B) +
                                                    test::airport_line("BBB", B, B + 2000));
  NodeTable nodes = test::nodes_of({make_aid("V1", 14500, true, 1000, 0, 1072)});
  auto path = std::make_unique<PathTable>();
  RouteLegTable t;
  int distance, course;
  ASSERT_EQ(route_compute(t, 0, 1, nodes, airports, *path, distance, course), kRouteComputeOk);
  ASSERT_EQ(int(t.count), 3);
  EXPECT_EQ(int(t.rows[1].frequency), 10500);  // route screens take the thousands digit from bits 12-13
  EXPECT_EQ(int(t.rows[1].range), 150);
  EXPECT_EQ(int(t.rows[1].north), B);
  EXPECT_EQ(int(t.rows[1].east), B + 1000);
  EXPECT_EQ(int(t.rows[0].frequency), 0);
  EXPECT_EQ(int(t.rows[0].range), 0);
  EXPECT_EQ(t.rows[2].group[0], 0);
}

TEST(RouteCompute, AirportsWithoutAPositionAreReported) {
  const AirportTable airports =
      test::airports_from(test::airport_line("AAA", B, B) + "BBB Bravo) 09 27\n");
  NodeTable nodes;
  auto path = std::make_unique<PathTable>();
  RouteLegTable t;
  int distance, course;
  EXPECT_EQ(route_compute(t, 0, 1, nodes, airports, *path, distance, course), kRouteComputeNoDestination);
  EXPECT_EQ(route_compute(t, 1, 0, nodes, airports, *path, distance, course), kRouteComputeNoDeparture);
  EXPECT_EQ(route_compute(t, 0, 7, nodes, airports, *path, distance, course), kRouteComputeNoDestination);
  EXPECT_EQ(int(t.count), 0);
}

// Four aids in a row, each reaching only the next, searched from level 97: level 99 is the
// deepest and takes no hop, so the path ends after two aids.
TEST(RouteSearchStep, TheDeepestLevelTakesNoFurtherHop) {
  NodeTable nodes;
  for (int i = 0; i < 4; ++i) node_table_append(nodes, make_aid("C" + std::to_string(i), 11000, false, 600 * (i + 1), 0, 491));
  auto path = std::make_unique<PathTable>();
  RouteSearch search(nodes, *path);
  const GridPoint start{B, B + 200}, dest{B, B + 3000};
  route_search_step(search, start, dest, start, 500, 97);
  EXPECT_EQ(path->entries[97][97], 0);
  EXPECT_EQ(path->entries[97][98], 1);
  EXPECT_EQ(path->entries[97][99], -1);
  EXPECT_EQ(route_search_step(search, start, dest, start, 500, 99), 2800);
  EXPECT_EQ(path->entries[99][99], -1);
}

// 400 aids 60 grid units apart on one line, listed from the far end so that the nearest aid is
// always tried first: the walk goes down to the deepest level many times over and the table
// still ends at its 100 rows with the destination.
TEST(RouteCompute, DenseChainsStayWithinTheTables) {
  NodeTable nodes;
  for (int i = 399; i >= 0; --i)
    node_table_append(nodes, make_aid("C" + std::to_string(i), 11000, false, -12000 + 60 * i, 0, 491));
  const AirportTable airports = test::airports_from(test::airport_line("AAA", B, B - 12100) +
                                                    test::airport_line("BBB", B, B + 12000));
  auto path = std::make_unique<PathTable>();
  RouteLegTable t;
  int distance, course;
  ASSERT_EQ(route_compute(t, 0, 1, nodes, airports, *path, distance, course), kRouteComputeOk);
  ASSERT_GE(int(t.count), 3);
  ASSERT_LE(int(t.count), kRouteLegRows);
  EXPECT_STREQ(t.rows[t.count - 1].point, "BBB  ");
  for (int i = 1; i < t.count; ++i) EXPECT_GT(int(t.rows[i].east), t.rows[i - 1].east) << i;
}

}  // namespace
}  // namespace zav
