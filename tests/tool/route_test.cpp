// zavtool route on a small simulator directory written with the network's writers.
#include <gtest/gtest.h>

#include "support/zavtool_run.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "network/node_file.hpp"
#include "network/route_file.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

// Gives each test its own simulator directory and runs zavtool route on it, checking computed and
// stored routes, warnings and refusals. The airports and nodes lie on one west-east line, 1000
// grid units or about 140 nm apart: AAA, V1, BBB, W1, CCC. AAA-BBB is marked to be computed,
// CCC-AAA has a stored record, and BBB-CCC has neither. Tests that need other data overwrite the
// node and route files before they run the tool.
struct RouteTool : ::testing::Test {
  std::filesystem::path dir;
  RouteTool() {
    // mkdtemp replaces the X's in place, so it needs a writable string and not the temporary path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavroute-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a command reads it.
    std::ofstream(dir / "AIRPORT.ZAV", std::ios::binary)
        << "AAA Alpha) 09 27; -16384 16384 0\r\n"
           "BBB Bravo) 09; -16384 18384 0\r\n"
           "CCC Charlie) 18; -16384 20384 0\r\n";
    zav::NodeTable nodes;
    zav::node_table_append(nodes, zav::make_aid("V1", 11730, false, 1000, 0, 1200));
    zav::node_table_append(nodes, zav::make_node("W1", 0, 3000, 0, 0));
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir, "nodes.bin"));
    auto routes = zav::route_file_empty();
    zav::route_index_set(routes, 0, 1, zav::kRouteCompute);
    // Stored from CCC to AAA, so a request from AAA to CCC has to turn the record round.
    EXPECT_EQ(zav::route_file_add(routes, 2, 0, {"CCC", "AAA", {{"J9", {{"W1", 270}, {"V1", 270}}}}, true},
                                  true),
              0);
    EXPECT_TRUE(zav::route_file_write(routes, dir));
  }
  // Also runs when a fatal assertion ends a test early, so no directory stays behind.
  ~RouteTool() override { std::filesystem::remove_all(dir); }
  std::string at() const { return " --dir " + dir.string(); }
};

// V1 was made with east 1000 and range 1200. The listing adds 16384 to the position, giving 17384,
// and turns the range into miles, 168.
TEST_F(RouteTool, ComputedRouteAsText) {
  const ToolRun r = zavtool("route aaa BBB" + at());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "AAA - BBB: computed route\n"
            "Group   Point    Freq Course Length Range  North   East\n"
            "        AAA               89    140        16384  16384\n"
            "        V1     117.30     92    140   168  16384  17384\n"
            "        BBB                                16384  18384\n"
            "Total distance: 280 nm\n"
            "Mean course: 0\n");
}

TEST_F(RouteTool, StoredRouteFromTheOtherEndAsJson) {
  const ToolRun r = zavtool("route 0 2 --json" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  // The record runs between V1 and W1, 140 nm from each airport: the route list's rows stay as
  // stored, and the flight adds the legs from and to the airports.
  ASSERT_EQ(j["warnings"].size(), 2u);
  EXPECT_EQ(j["warnings"][0], "the stored route begins at V1, 140 nm from AAA: a direct leg from "
                              "the airport is added to the flight");
  EXPECT_EQ(j["warnings"][1], "the stored route ends at W1, 140 nm from CCC: a direct leg to the "
                              "airport is added to the flight");
  EXPECT_EQ(j["source"], "stored");
  EXPECT_EQ(j["reversed"], true);
  ASSERT_EQ(j["rows"].size(), 2u);
  EXPECT_EQ(j["rows"][0]["point"], "V1");
  EXPECT_EQ(j["rows"][0]["group"], "J9");
  EXPECT_EQ(j["rows"][0]["frequency"], 117.3);
  EXPECT_EQ(j["rows"][0]["frequency_shown"], "11730");
  EXPECT_EQ(j["rows"][1]["frequency"], nullptr);
  // The record holds course 270 from W1 to V1; flown the other way that is 270 - 180 = 90. A row's
  // course and length belong to the leg that leaves it, so the last row has no course.
  EXPECT_EQ(j["rows"][0]["course"], 90);
  EXPECT_EQ(j["rows"][0]["length"], 280);
  EXPECT_EQ(j["rows"][1]["course"], nullptr);
  // Only the stored leg from V1 to W1 counts here: 2000 units, 280 nm. The two added airport legs
  // of 140 nm are not in it.
  EXPECT_EQ(j["distance"], 280);
  EXPECT_EQ(j["mean_course"], 90);
}

TEST_F(RouteTool, NoRouteAndBadAirports) {
  ToolRun r = zavtool("route BBB CCC" + at());
  EXPECT_EQ(r.status, 1);  // the work cannot be done
  EXPECT_EQ(r.out, "No route between BBB and CCC.\n");
  r = zavtool("route AAA XYZ" + at());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("unknown airport \"XYZ\""), std::string::npos);
  // An airport may be given by its index, but with three airports 9 is out of range. Bad arguments
  // end with status 2.
  r = zavtool("route AAA 9" + at());
  EXPECT_EQ(r.status, 2);
}

// A stored record of 120 points, written byte by byte (the route editor refuses it): the first
// 100 are shown, and every command that uses the route says how many are left out, so the
// distance is known to cover only the points shown.
TEST_F(RouteTool, AStoredRouteLongerThanTheTableIsSaidToBeCut) {
  auto routes = zav::route_file_empty();
  // Must come before the bytes are appended: the current size is the offset at which the record
  // will start.
  zav::route_index_set(routes, 0, 1, std::uint16_t(routes.size()));
  // The two airport codes, then the number of groups, 2.
  for (char c : std::string("AAABBB\x02")) routes.push_back(std::uint8_t(c));
  int point = 0;
  // Each group is its name, a zero byte, its point count and then six bytes a point. The point
  // counter runs on across both groups, so W2 and W1 keep alternating and no two neighbours are
  // the same.
  for (const auto& [name, count] : {std::pair<std::string, int>{"J1", 100}, {"J2", 20}}) {
    for (char c : name) routes.push_back(std::uint8_t(c));
    routes.push_back(0);
    routes.push_back(std::uint8_t(count));
    for (int i = 0; i < count; ++i, ++point)
      for (int b : {int('W'), point % 2 ? int('1') : int('2'), 0, 0, 0, 45}) routes.push_back(std::uint8_t(b));
  }
  zav::NodeTable nodes;
  zav::node_table_append(nodes, zav::make_node("W1", 0, 1000, 0, 0));
  zav::node_table_append(nodes, zav::make_node("W2", 0, 1715, 0, 0));  // 100 nm on
  ASSERT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir, "nodes.bin"));
  ASSERT_TRUE(zav::route_file_write(routes, dir));

  const ToolRun r = zavtool("route AAA BBB --json" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["rows"].size(), 100u);
  // Each leg is 1715 - 1000 = 715 units, about 100 nm, and 100 points have 99 legs between them.
  EXPECT_EQ(j["distance"], 9900);  // 99 legs of the 119
  EXPECT_EQ(j["complete"], false);
  // Other warnings may stand beside this one, so the list is searched; find() == 0 asks for a
  // message that begins with the text.
  bool said = false;
  for (const auto& w : j["warnings"])
    said = said || w.get<std::string>().find("the stored route has 20 points more than the 100 the "
                                             "route list holds") == 0;
  EXPECT_TRUE(said) << j["warnings"];
  // The shell applies redirections from left to right: standard error goes to the captured output
  // first, then standard output is dropped. The other order would lose both.
  const ToolRun n = zavtool("navlog AAA BBB --type B737 --payload 1000" + at(), "&1 >/dev/null");
  EXPECT_NE(n.out.find("zavtool navlog: warning: the stored route has 20 points more"),
            std::string::npos)
      << n.out;
}

TEST_F(RouteTool, PointsWithoutAPositionWarnAndATotalTooLongIsRefused) {
  zav::NodeTable nodes;
  zav::node_table_append(nodes, zav::make_aid("V1", 11730, false, 1000, 0, 1200));
  zav::node_table_append(nodes, zav::make_node("P1", 0, -16384, -16384, 0));
  zav::node_table_append(nodes, zav::make_node("P2", 0, 16383, 16383, 0));
  ASSERT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir, "nodes.bin"));
  auto routes = zav::route_file_empty();
  ASSERT_EQ(zav::route_file_add(routes, 0, 1, {"AAA", "BBB", {{"J1", {{"V1", 90}, {"ZZ", 90}}}}, true},
                                false),
            0);
  // The points jump between opposite corners of the grid, 6485 nm a leg. Twelve points make 11
  // legs, 71335 nm; with one leg fewer the 64850 nm would still fit under 65535.
  zav::RouteRecord far{"AAA", "CCC", {{"J2", {}}}, true};
  for (int i = 0; i < 12; ++i) far.groups[0].points.push_back({i % 2 ? "P2" : "P1", 45});
  ASSERT_EQ(zav::route_file_add(routes, 0, 2, far, false), 0);
  ASSERT_TRUE(zav::route_file_write(routes, dir));

  const std::string warning =
      "zavtool route: warning: route point ZZ is not in the node table: the legs to and from it "
      "are left out, so the distance may be short\n";
  ToolRun r = zavtool("route AAA BBB --json" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0);
  const auto j = nlohmann::json::parse(r.out);
  // ZZ has no position, so the route's end cannot be measured; its start, V1, lies 140 nm out.
  ASSERT_EQ(j["warnings"].size(), 2u);
  EXPECT_NE(j["warnings"][0].get<std::string>().find("ZZ is not in the node table"), std::string::npos);
  EXPECT_NE(j["warnings"][1].get<std::string>().find("begins at V1, 140 nm from AAA"), std::string::npos);
  r = zavtool("route AAA BBB" + at(), "&1 >/dev/null");
  // Only the start is compared, because the warning about V1 follows.
  EXPECT_EQ(r.out.substr(0, warning.size()), warning) << "the text output warns on standard error";

  r = zavtool("route AAA CCC --json" + at());
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so no part of the route may be printed before the refusal.
  EXPECT_EQ(r.out, "zavtool route: the route adds up to 71335 nm, more than the 65535 nm its total can hold\n");
}

}  // namespace
