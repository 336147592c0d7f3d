// The route map: the points where the grid positions put them at the map's scale, the legs
// joined by line characters, the airports labelled, nearby aids as dots, the scale bar; and the
// screen on the headless kit, opened from the route list and left with Esc.
#include "network/route_map.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.hpp"
#include "network/route_map_screen.hpp"
#include "network/units.hpp"
#include "support/headless_kit.hpp"

namespace zav {
namespace {

constexpr int B = 16384;

RouteLeg leg(const char* name, int north, int east) {
  RouteLeg r;
  std::memset(&r, 0, sizeof r);
  std::strncpy(r.point, name, 5);
  r.north = std::uint16_t(north);
  r.east = std::uint16_t(east);
  return r;
}

// AAA to DDD: 500 nm east, 250 nm north-east, 250 nm south-east (grid units: 7.145579 per nm).
struct MapRouteData {
  RouteLegTable route{};
  NodeTable nodes;
  MapRouteData() {
    std::memset(&route, 0, sizeof route);
    const RouteLeg rows[] = {leg("AAA", B, B), leg("BBB", B, B + 3573),
                             leg("CCC", B + 1263, B + 4836), leg("DDD", B, B + 6099)};
    for (const RouteLeg& r : rows) route.rows[route.count++] = r;
    nodes = {};
    node_table_append(nodes, make_aid("NEAR", 11300, false, 2000, 200, 900));   // 28 nm off
    node_table_append(nodes, make_aid("FAR", 11400, false, 2000, -1500, 900));  // 210 nm off
    node_table_append(nodes, make_node("WPT", 0, 2500, 100, 0));                // no aid
  }
};

struct MapRoute : ::testing::Test, MapRouteData {};

// Every cell reachable from `from` through line and point characters.
std::set<std::pair<int, int>> joined(const RouteMap& m, MapCell from) {
  const std::string drawn = std::string("/\\") + char(map_horizontal) + char(map_vertical) +
                            char(map_point) + char(map_airport);
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> todo{{from.row, from.col}};
  while (!todo.empty()) {
    auto [r, c] = todo.back();
    todo.pop_back();
    if (r < 0 || r >= m.rows - 1 || c < 0 || c >= m.cols || seen.count({r, c})) continue;
    if (drawn.find(m.lines[std::size_t(r)][std::size_t(c)]) == std::string::npos) continue;
    seen.insert({r, c});
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) todo.push_back({r + dr, c + dc});
  }
  return seen;
}

TEST_F(MapRoute, PointsToScaleLegsJoinedAirportsLabelled) {
  const RouteMap m = route_map(route, nodes, 21, 78);
  ASSERT_TRUE(m.usable);
  // 852 nm across 73 columns; 126 nm up in at most 17 rows of twice the miles.
  EXPECT_NEAR(m.miles_per_col, 6099 * kMilesPerGridUnit / 73, 1e-9);
  ASSERT_EQ(m.points.size(), 4u);
  // North up, east to the right, the route centred: AAA at the left edge's margin, DDD at the
  // right's, CCC 1263 units (176.7 nm) above them: rows 9.5 + 3.78 and 9.5 - 3.78 of the
  // 20-row map (twice 11.69 nm a row), 13 and 6.
  EXPECT_EQ(m.points[0].col, 2);
  EXPECT_EQ(m.points[3].col, 75);
  EXPECT_EQ(m.points[0].row, m.points[3].row);
  EXPECT_EQ(m.points[1].row, m.points[0].row);
  EXPECT_EQ(m.points[0].row, 13);
  EXPECT_EQ(m.points[2].row, 6);
  EXPECT_EQ(m.points[1].col, 2 + 43);  // 500 nm / 11.69
  for (std::size_t k = 0; k < 4; ++k) {
    const MapCell c = route_map_cell(m, route.rows[k].north, route.rows[k].east);
    EXPECT_EQ(c.row, m.points[k].row);
    EXPECT_EQ(c.col, m.points[k].col);
    const std::uint8_t ch = std::uint8_t(m.lines[std::size_t(c.row)][std::size_t(c.col)]);
    EXPECT_EQ(ch, k == 0 || k == 3 ? map_airport : map_point) << k;
  }
  const auto reach = joined(m, m.points[0]);
  for (const MapCell& p : m.points)
    EXPECT_TRUE(reach.count({p.row, p.col})) << p.row << "," << p.col;
  const std::string& base = m.lines[std::size_t(m.points[0].row)];
  EXPECT_EQ(base[3], char(map_horizontal));  // the first leg runs east
  // Labels where they cover nothing: DDD left of its point, AAA (the leg on its right, the edge
  // on its left) above it, BBB right after the line leaving it north-east.
  EXPECT_EQ(base.find("DDD"), std::size_t(75 - 4));
  EXPECT_EQ(m.lines[std::size_t(m.points[0].row - 1)].find("AAA"), std::size_t(1));
  EXPECT_EQ(base.substr(45, 5), std::string(1, char(map_point)) + "/BBB");

  // The aid 28 nm off the first leg is a dot, the one 210 nm off and the plain waypoint are not.
  const MapCell near = route_map_cell(m, B + 200, B + 2000);
  EXPECT_EQ(std::uint8_t(m.lines[std::size_t(near.row)][std::size_t(near.col)]), map_aid);
  int dots = 0;
  for (const std::string& l : m.lines)
    for (char ch : l) dots += std::uint8_t(ch) == map_aid;
  EXPECT_EQ(dots, 1);

  // A 250 nm scale bar: 250 / 11.69 = 21 columns.
  EXPECT_EQ(m.scale_miles, 250);
  EXPECT_EQ(m.scale_cols, 21);
  const std::string& bar = m.lines.back();
  EXPECT_EQ(std::uint8_t(bar[0]), 0xC3);
  EXPECT_EQ(std::uint8_t(bar[21]), 0xB4);
}

TEST_F(MapRoute, ARouteWithoutTwoPositionsIsNotDrawn) {
  route.count = 1;
  EXPECT_FALSE(route_map(route, nodes, 21, 78).usable);
  route.count = 2;
  route.rows[1].north = route.rows[1].east = 0;  // a point the node table lacks
  EXPECT_FALSE(route_map(route, nodes, 21, 78).usable);
}

struct MapScreen : zavtest::HeadlessKitTest, MapRouteData {
  void SetUp() override { StartKit(); }
};

TEST_F(MapScreen, ShowsTheMapUntilEsc) {
  Script("Down Esc");
  show_route_map(route, nodes, "AAA", "DDD");
  ASSERT_EQ(screens.size(), 2u);
  const std::string& s = screens[0];
  EXPECT_NE(s.find("Route map AAA - DDD"), std::string::npos) << s;
  EXPECT_NE(s.find("250 nm"), std::string::npos) << s;
  EXPECT_NE(s.find("The route to scale, north up"), std::string::npos);  // the help line
  EXPECT_EQ(screens[1], s);  // other keys leave the map as it is
  // The map's cells where the window puts them: frame row 1, canvas from row 2 and column 1.
  const RouteMap m = route_map(route, nodes, 21, 78);
  for (const MapCell& p : m.points)
    EXPECT_EQ(kit::KitScreen().Shown(2 + p.row, 1 + p.col).ch,
              m.lines[std::size_t(p.row)][std::size_t(p.col)] & 0xFF);
  // Closed again: the map's title is gone.
  EXPECT_EQ(kit::WindowCurrent(), 0);
}

TEST_F(MapScreen, NoMapForARouteWithoutPositions) {
  route.count = 1;
  Script("Enter");
  show_route_map(route, nodes, "AAA", "DDD");
  EXPECT_NE(screens.at(0).find("at least two points"), std::string::npos) << screens.at(0);
}

}  // namespace
}  // namespace zav
