// The map and the profile of a small route: what they draw, where they draw it, and names that
// would break the markup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "briefing/map_svg.hpp"
#include "briefing/profile_svg.hpp"
#include "navlog/navigation_log.hpp"
#include "navlog/route_fixture.hpp"
#include "network/node_file.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/projection.hpp"

namespace {

using zav::test::route_of;

// The elements of one class, in document order (each element is one line of the SVG).
std::vector<std::string> elements(const std::string& svg, const std::string& cls) {
  std::vector<std::string> found;
  std::size_t at = 0;
  const std::string key = "class=\"" + cls + "\"";
  while ((at = svg.find(key, at)) != std::string::npos) {
    const std::size_t start = svg.rfind('<', at), end = svg.find('>', at);
    found.push_back(svg.substr(start, end - start + 1));
    at = end;
  }
  return found;
}

double attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return NAN;
  return std::stod(element.substr(at + key.size()));
}

std::string text_attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return "<missing>";
  const std::size_t from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// A route east then north-east: A to a radio aid B to C, with an aid D 30 nm beside the first
// leg and an aid E 300 nm away.
struct SmallNetwork : ::testing::Test {
  std::unique_ptr<zav::RouteLegTable> route =
      route_of({{"A<&", "J1", 90, 200, 0}, {"B", "", 45, 150, 11430}, {"C", "", 0, 0, 0}});
  zav::NodeTable nodes;
  zav::AirportTable airports;
  zav::ProjectionParameters projection;
  SmallNetwork() {
    const zav::RouteLeg& b = route->rows[1];
    zav::node_table_append(nodes,
                           zav::make_aid("B", 11430, false, b.east - 16384, b.north - 16384, 800));
    zav::node_table_append(nodes,
                           zav::make_aid("D", 11250, false, 1000 + 700, 1000 + 30 * 7.145579, 600));
    zav::node_table_append(nodes, zav::make_aid("E", 11650, false, 1000, 1000 + 2144, 600));
  }
};

TEST_F(SmallNetwork, MapDrawsTheRouteAndTheAidsNearItWhereTheScalePutsThem) {
  const std::string svg = zav::route_map_svg(*route, nodes, airports, projection);
  const std::string head = svg.substr(0, svg.find('>'));
  const double east_mid = attribute(head, "data-east-mid"),
               north_mid = attribute(head, "data-north-mid");
  const double scale = attribute(head, "data-scale");
  ASSERT_GT(scale, 0);

  const auto points = elements(svg, "route-point");
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(elements(svg, "leg").size(), 2u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const zav::RouteLeg& r = route->rows[i];
    EXPECT_EQ(attribute(points[i], "data-north"), r.north);
    EXPECT_EQ(attribute(points[i], "data-east"), r.east);
    // North up: x grows with east, y falls with north, one scale for both.
    EXPECT_NEAR(attribute(points[i], "cx"), zav::kMapSvgWidth / 2.0 + (r.east - east_mid) * scale,
                0.01);
    EXPECT_NEAR(attribute(points[i], "cy"),
                zav::kMapSvgHeight / 2.0 - (r.north - north_mid) * scale, 0.01);
    // Latitude and longitude are the coordinate form's, to its 1/256 second; the form's
    // longitude grows westward, the map's eastward.
    zav::GeoAngle lat, lon;
    const char h = zav::grid_to_geographic(
        projection, lat, lon, {std::int32_t(r.north) * 65536, std::int32_t(r.east) * 65536});
    const double want_lat = lat.degrees + lat.minutes / 60.0 + lat.sub_minute / 921600.0;
    const double want_lon =
        (lon.degrees + lon.minutes / 60.0 + lon.sub_minute / 921600.0) * (h == 'W' ? 1 : -1);
    EXPECT_NEAR(attribute(points[i], "data-lat"), want_lat, 2e-6);
    EXPECT_NEAR(attribute(points[i], "data-lon"), want_lon, 2e-6);
  }
  EXPECT_EQ(text_attribute(points[0], "data-name"), "A&lt;&amp;");
  EXPECT_EQ(text_attribute(points[0], "data-role"), "departure");
  EXPECT_EQ(text_attribute(points[1], "data-role"), "aid");
  EXPECT_EQ(text_attribute(points[2], "data-role"), "destination");

  // B (on the route) and D (30 nm off it) with their reception circles; E is too far.
  const auto aids = elements(svg, "aid");
  ASSERT_EQ(aids.size(), 2u);
  EXPECT_EQ(text_attribute(aids[0], "data-name"), "B");
  EXPECT_EQ(text_attribute(aids[1], "data-name"), "D");
  const auto circles = elements(svg, "reception-circle");
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(attribute(circles[0], "r"), 800 * scale, 0.01);

  // The scale bar's length is its miles at the map's scale.
  const auto bar = elements(svg, "scale-bar");
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_NEAR(attribute(bar[0], "data-length"), attribute(bar[0], "data-miles") * 7.145579 * scale,
              0.01);
  EXPECT_EQ(elements(svg, "north-arrow").size(), 1u);
  EXPECT_FALSE(elements(svg, "parallel").empty());
  EXPECT_FALSE(elements(svg, "meridian").empty());
}

TEST_F(SmallNetwork, GraticuleLinesRunThroughTheProjectionsPositions) {
  const std::string svg = zav::route_map_svg(*route, nodes, airports, projection);
  const std::string head = svg.substr(0, svg.find('>'));
  const double east_mid = attribute(head, "data-east-mid"),
               north_mid = attribute(head, "data-north-mid");
  const double scale = attribute(head, "data-scale");
  // Every vertex of a parallel lies at its latitude when taken back through the projection.
  for (const std::string& line : elements(svg, "parallel")) {
    const double lat = attribute(line, "data-lat");
    const std::string pts = text_attribute(line, "points");
    const double x = std::stod(pts), y = std::stod(pts.substr(pts.find(',') + 1));
    const double east = east_mid + (x - zav::kMapSvgWidth / 2.0) / scale;
    const double north = north_mid - (y - zav::kMapSvgHeight / 2.0) / scale;
    zav::GeoAngle la, lo;
    zav::grid_to_geographic(
        projection, la, lo,
        {std::int32_t(std::lround(north * 65536)), std::int32_t(std::lround(east * 65536))});
    EXPECT_NEAR(la.degrees + la.minutes / 60.0 + la.sub_minute / 921600.0, lat, 1e-3)
        << line.substr(0, 80);
  }
}

TEST(MapSvg, ARouteWithoutTwoPlacedPointsSaysSoInsteadOfDrawing) {
  auto route = route_of({{"A", "", 90, 10, 0}, {"B", "", 0, 0, 0}});
  route->rows[1].north = route->rows[1].east = 0;  // a point the node table lacks
  const std::string svg = zav::route_map_svg(*route, zav::NodeTable{}, zav::AirportTable{},
                                             zav::ProjectionParameters{});
  EXPECT_NE(svg.find("class=\"map-empty\""), std::string::npos);
  EXPECT_TRUE(elements(svg, "route-point").empty());
}

TEST(ProfileSvg, LevelAndFuelFollowTheNavigationLog) {
  auto route =
      route_of({{"AAA", "J5", 90, 500, 0}, {"MID", "", 90, 500, 11450}, {"BBB", "", 0, 0}});
  zav::FlightPlanRequest req{};
  req.aircraft_type = 0;
  req.payload_lb = 30000;
  const auto plan = zav::navigation_plan(*route, req, 330, false);
  ASSERT_TRUE(plan);
  const zav::NavigationLog log = zav::navigation_log(*route, req, *plan, nullptr);
  const std::string svg = zav::flight_profile_svg(*route, *plan, log);

  const auto marks = elements(svg, "route-point");
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(attribute(marks[1], "data-distance"), 500);
  EXPECT_EQ(attribute(marks[2], "data-distance"), 1000);

  const auto level = elements(svg, "level-point");
  ASSERT_EQ(level.size(), 4u);
  EXPECT_EQ(text_attribute(level[1], "data-kind"), "top-of-climb");
  EXPECT_NEAR(attribute(level[1], "data-distance"), log.profile.top_of_climb, 0.05);
  EXPECT_EQ(attribute(level[1], "data-level"), 330);
  EXPECT_NEAR(attribute(level[2], "data-distance"), log.profile.top_of_descent, 0.05);
  EXPECT_EQ(attribute(level[3], "data-level"), 0);
  // The climb rises and the descent falls on the page (y grows downwards).
  EXPECT_LT(attribute(level[1], "cy"), attribute(level[0], "cy"));
  EXPECT_GT(attribute(level[3], "cy"), attribute(level[2], "cy"));

  const auto fuel = elements(svg, "fuel-leg");
  ASSERT_EQ(fuel.size(), log.rows.size());
  EXPECT_EQ(attribute(fuel.front(), "data-fuel-start"), log.fuel_start);
  for (std::size_t i = 0; i < fuel.size(); ++i)
    EXPECT_EQ(attribute(fuel[i], "data-fuel-end"), log.rows[i].fuel_remaining);
  EXPECT_EQ(attribute(fuel.back(), "data-fuel-end"), 5000);  // the B737's reserve
  EXPECT_EQ(text_attribute(fuel[0], "data-to"), "TOC");
}

}  // namespace
