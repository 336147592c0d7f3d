// The route search on small hand-made networks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "fixtures.hpp"
#include "network/airport_line.hpp"
#include "network/route_search.hpp"
#include "network/units.hpp"
#include "support/generated_network.hpp"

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

// The search exactly as it is described, without anything kept between levels: every level
// scans every node and measures with square roots. Slow, but the oracle for the real search.
struct PlainSearch {
  const NodeTable& nodes;
  PathTable& path;

  long double dist(GridPoint a, GridPoint b) const {
    const long double dn = (long double)a.north - b.north, de = (long double)a.east - b.east;
    return std::sqrt(dn * dn + de * de);
  }
  GridPoint at(int j) const {
    const NodeRecord& n = nodes.nodes[std::size_t(j)];
    return {n.north + B, n.east + B};
  }

  int step(GridPoint S, GridPoint D, GridPoint U, int r, int t) {
    std::int16_t* row = path.entries[t];
    const long double Dsd = dist(S, D), Dsc = dist(U, S), Dcd = dist(U, D);
    if (t >= kSearchMaxDepth) {
      row[t] = -1;
      return int(Dcd);
    }
    int L = int(Dcd * 1.1L), B_ = 32767, best = -1;
    long double best_hop = 0;
    int cost[10], node[10];
    for (int& c : cost) c = 32767;
    long double Q = (long double)(Dsd * Dsd) + 2500;
    bool any = false;
    for (int pass = 0; pass < 2 && !any; ++pass) {
      if (pass == 1) Q *= 1.1L;
      for (int j = 0; j < nodes.count; ++j) {
        const NodeRecord& n = nodes.nodes[std::size_t(j)];
        if (n.radio == 0 || n.range == 0 || n.range <= 490) continue;
        const GridPoint J = at(j);
        const long double sj = dist(S, J), jd = dist(J, D), uj = dist(U, J);
        if (!((long double)n.range + r > uj && Dsc < sj && (pass == 0 ? Dsd : Dsc + Dcd) >= sj &&
              Dcd > jd && sj * sj + jd * jd < Q))
          continue;
        const int c = int(uj + jd);
        int p = 0;
        while (p < 10 && cost[p] < c) ++p;
        if (p >= 9) continue;
        for (int q = 9; q > p; --q) cost[q] = cost[q - 1], node[q] = node[q - 1];
        cost[p] = c;
        node[p] = j;
        any = true;
      }
    }
    for (int k = 0; k < 10 && cost[k] != 32767 && L < B_; ++k) {
      const int j = node[k];
      const long double hop = dist(U, at(j));
      const int v = step(S, D, at(j), nodes.nodes[std::size_t(j)].range, t + 1);
      if (v >= B_) continue;
      B_ = v;
      best = j;
      best_hop = hop;
      std::memcpy(row, path.entries[t + 1], sizeof path.entries[t + 1]);
      const int m = row[t + 1];
      const GridPoint M = m >= 0 ? at(m) : D;
      if (1.1L * dist(U, M) < hop + dist(at(j), M)) L = B_ - 1;
      for (int p = t + 1; p < kPathRows && row[p] >= 0; ++p)
        for (int q = 0; q < 10; ++q)
          if (cost[q] != 32767 && node[q] == row[p]) L = B_ - 1;
    }
    if (best >= 0 && row[t + 1] >= 0) {
      const int m = row[t + 1];
      int choice = best;
      int K = int(dist(at(best), at(m)) + dist(U, at(best)));
      for (int q = 0; q < 10 && cost[q] != 32767; ++q) {
        const int j = node[q];
        const int cj = int(dist(at(j), at(m)) + dist(U, at(j)));
        if (cj < K && r < dist(U, at(j)) &&
            (long double)nodes.nodes[std::size_t(j)].range + nodes.nodes[std::size_t(m)].range >= dist(at(j), at(m))) {
          choice = j;
          K = cj;
        }
      }
      if (choice == m) {
        std::memmove(row + t, row + t + 1, std::size_t(kPathRows - 1 - t) * sizeof row[0]);
        row[kPathRows - 1] = -1;
      }
      best = choice;
    }
    row[t] = std::int16_t(best);
    return best >= 0 ? int(B_ + best_hop) : int(Dcd);
  }
};

// Every ordered pair of the 26 airports of a generated network small enough for the plain
// recursion: the search finds the same path and the same remaining distance.
TEST(RouteSearchStep, EveryRouteOfAGeneratedNetworkMatchesThePlainRecursion) {
  const test::GeneratedNetwork net = test::generate_network(400, 5000);
  auto path = std::make_unique<PathTable>(), plain_path = std::make_unique<PathTable>();
  PlainSearch plain{net.nodes, *plain_path};
  const RouteNetwork network(net.nodes);  // one network serves every search
  int hops = 0;
  for (int a = 0; a < 26; ++a)
    for (int b = 0; b < 26; ++b) {
      if (a == b) continue;
      SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
      const auto dep = airport_line_position(net.airports, a), dst = airport_line_position(net.airports, b);
      ASSERT_TRUE(dep && dst);
      int r0 = 0;
      if (const int i = node_find(net.nodes, dep->name); i >= 0) r0 = net.nodes.nodes[std::size_t(i)].range;
      const GridPoint S{dep->north, dep->east}, D{dst->north, dst->east};
      RouteSearch search(network, *path);
      const int got = route_search_step(search, S, D, S, r0, 0);
      const int want = plain.step(S, D, S, r0, 0);
      EXPECT_EQ(got, want);
      for (int k = 0; k < kPathRows; ++k) {
        ASSERT_EQ(path->entries[0][k], plain_path->entries[0][k]) << "position " << k;
        if (path->entries[0][k] < 0) break;
        ++hops;
      }
    }
  EXPECT_GT(hops, 26 * 25) << hops;  // most routes use aids, so the comparison covers real searches
}

TEST(RouteCompute, SmallNetworks) {
  const std::string east_pair = test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 2000);
  std::vector<SearchCase> cases = {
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
  // A candidate whose place would be the tenth slot is dropped (an entry only moves there when a
  // cheaper one comes in before it). Aids J1 ... stand together off the line, each a detour on the
  // way to K, the aid nearest the destination, whose cost (direct distance via it) is the highest:
  // with nine J aids K is the tenth candidate and only reached through J9; with eight it is the
  // ninth, is tried itself and gives the shorter remaining distance.
  const std::string far_pair = test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 10000);
  auto crowd = [](int js) {
    std::vector<NodeRecord> n;
    for (int i = 1; i <= js; ++i)
      n.push_back(make_aid('J' + std::to_string(i), 11000, false, 4500, -1800, 9000));
    n.push_back(make_aid("K", 11100, false, 8000, 2000, 9000));
    return n;
  };
  cases.push_back({"the tenth candidate of a level is dropped", far_pair, crowd(9), 0, 1,
                   {{"AAA  "}, {"J9   "}, {"K    "}, {"BBB  "}}});
  cases.push_back({"the ninth candidate of a level is tried", far_pair, crowd(8), 0, 1,
                   {{"AAA  "}, {"K    "}, {"BBB  "}}});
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

// A direct leg in every direction, every half degree, and long legs just west of north (whose
// grid bearing comes out as 360 before it is put back on the circle): the course, with the pole
// correction, always lies in 0 to 359.
TEST(RouteCompute, EveryCourseLiesOnTheCircle) {
  auto path = std::make_unique<PathTable>();
  const NodeTable nodes;
  struct Leg {
    int from_north, dn, de;
  };
  std::vector<Leg> legs = {{-14000, 28000, -1}, {-14000, 28000, -3}, {-14000, 28000, 0}};
  for (int a = 0; a < 720; ++a) {
    const double r = a * 0.5 * 3.14159265358979323846 / 180;
    legs.push_back({0, int(std::lround(2000 * std::cos(r))), int(std::lround(2000 * std::sin(r)))});
  }
  for (const Leg& l : legs) {
    SCOPED_TRACE(std::to_string(l.dn) + "," + std::to_string(l.de));
    const AirportTable airports = test::airports_from(
        test::airport_line("AAA", B + l.from_north, B) +
        test::airport_line("BBB", B + l.from_north + l.dn, B + l.de));
    RouteLegTable t;
    int distance = 0, course = 0;
    ASSERT_EQ(route_compute(t, 0, 1, nodes, airports, *path, distance, course), kRouteComputeOk);
    ASSERT_EQ(t.count, 2);
    EXPECT_GE(t.rows[0].course, 0);
    EXPECT_LE(t.rows[0].course, 359);
    // Within a few degrees of the grid direction, on either side of north.
    const double want = std::fmod(std::atan2(l.de, l.dn) * 180 / 3.14159265358979323846 + 360, 360);
    EXPECT_LE(std::fabs(std::fmod(t.rows[0].course - want + 540, 360) - 180), 5.0);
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
  for (int i = 0; i < 4; ++i) node_table_append(nodes, make_aid('C' + std::to_string(i), 11000, false, 600 * (i + 1), 0, 491));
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
    node_table_append(nodes, make_aid('C' + std::to_string(i), 11000, false, -12000 + 60 * i, 0, 491));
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
