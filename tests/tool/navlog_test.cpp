// zavtool navlog and plan --compare as programs: a stored 1,000 nm route due east in two legs,
// logged as text, JSON and CSV, and the comparison of every type and level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "support/zavtool_run.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

// AAA to BBB through MID: 3,573 grid units (500 nm) each, stored as airway J5. CCC has no route.
struct NavlogTool : ::testing::Test {
  std::filesystem::path dir;
  NavlogTool() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer. The fixture is
    // built anew for each test, which may therefore rewrite the files freely.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavnavlog-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    // Binary mode keeps the line ends as written. A line's position is the airport's index: AAA 0,
    // BBB 1, CCC 2. BBB lies 23530 - 16384 = 7146 units east of AAA, the offset its node has
    // below.
    std::ofstream(dir / "AIRPORT.ZAV", std::ios::binary) << "AAA Alpha) 09 27; -16384 16384 0\r\n"
                                                            "BBB Bravo) 09; -16384 23530 0\r\n"
                                                            "CCC Charlie) 18; -20384 16384 0\r\n";
    // Nodes are placed relative to AAA, and the route's points are looked up among them by name,
    // so the two airports need nodes as well as MID.
    zav::NodeTable nodes;
    zav::node_table_append(nodes, zav::make_node("AAA", 0, 0, 0, 0));
    zav::node_table_append(nodes, zav::make_aid("MID", 11450, false, 3573, 0, 1200));
    zav::node_table_append(nodes, zav::make_node("BBB", 0, 7146, 0, 0));
    EXPECT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir, "nodes.bin"));
    auto routes = zav::route_file_empty();
    // The number beside a point is the course of the leg that leaves it; BBB ends the route and
    // has 0.
    EXPECT_EQ(zav::route_file_add(
                  routes, 0, 1,
                  {"AAA", "BBB", {{"J5", {{"AAA", 90}, {"MID", 90}, {"BBB", 0}}}}, true}, false),
              0);
    // Marks AAA to CCC as having no route, which the last refusal case relies on.
    zav::route_index_set(routes, 0, 2, zav::kRouteNone);
    EXPECT_TRUE(zav::route_file_write(routes, dir));
  }
  ~NavlogTool() override { std::filesystem::remove_all(dir); }
  std::string at() const { return " --dir " + dir.string(); }
};

// Still air: the climb's 22.5 minutes at the plan's still-air climb speed (114 nm, 305 kt), the
// cruise at 442 kt, the descent's 26.2 minutes over 123 nm; fuel 2,999 lb for the climb, the
// plan's cruise flow over the cruise, 5,000 left. The planner truncates each phase to the minute,
// so its block time is a minute shorter, and the log says so.
TEST_F(NavlogTool, TextLogOfTheBestLevel) {
  const ToolRun r = zavtool("navlog aaa BBB --type B737 --payload 30000" + at());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "AAA - BBB  B737  FL330  1000 nm  block fuel 18522 lb  block time 2:32\n"
            "\n"
            "From  To    Airway    Freq  TC  MC Wind    WCA HDG  GS Dist  Time Total   Fuel\n"
            "AAA   TOC   J5             090 090 calm     +0 090 305  114  0:23  0:23  15523\n"
            "TOC   MID   J5      114.50 090 090 calm     +0 090 442  386  0:52  1:15  11079\n"
            "MID   TOD   J5             090 090 calm     +0 090 442  377  0:51  2:06   6729\n"
            "TOD   BBB   J5             090 090 calm     +0 090 281  123  0:26  2:32   5000\n"
            "\n"
            "Total 1000 nm  2:32  fuel used 13522 lb  remaining 5000 lb (reserve)\n"
            "Leg by leg 2:32, 18,522 lb; fuel planner (one mean course) 2:31, 18,522 lb\n");
}

TEST_F(NavlogTool, JsonAndCsvCarryTheSameLog) {
  // A 60-knot wind from the north at cruise altitude: a correction to the left on every leg.
  const ToolRun r = zavtool(
      "navlog AAA BBB --type B737 --payload 30000 --level 330 "
      "--wind 0/60/30000-36000 --json" +
      at());
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["level"], 330);
  EXPECT_EQ(j["distance"], 1000);
  EXPECT_EQ(j["fuel_remaining"], 5000);
  ASSERT_EQ(j["rows"].size(), 4u);
  const auto& cruise = j["rows"][1];
  EXPECT_EQ(cruise["from"], "TOC");
  EXPECT_EQ(cruise["to"], "MID");
  EXPECT_EQ(cruise["frequency"], 114.5);
  EXPECT_EQ(cruise["frequency_shown"], "11450");
  EXPECT_EQ(cruise["wind_from"], 0);
  EXPECT_EQ(cruise["wind_speed"], 60);
  EXPECT_EQ(cruise["correction"], -8);  // asin(60/442) = 7.8
  EXPECT_EQ(cruise["heading"], 82);
  EXPECT_EQ(cruise["ground_speed"], 438);
  EXPECT_TRUE(j["rows"][0]["wind_from"].is_null());  // climbing below the layer
  int minutes = 0;
  for (const auto& row : j["rows"]) minutes += row["minutes"].get<int>();
  EXPECT_EQ(minutes, j["total_minutes"]);

  const ToolRun c = zavtool("navlog AAA BBB --type B737 --payload 30000 --csv" + at(), "/dev/null");
  ASSERT_EQ(c.status, 0) << c.out;
  EXPECT_EQ(c.out.substr(0, c.out.find('\n')),
            "from,to,airway,frequency,true_course,variation,magnetic_course,level,wind_from,"
            "wind_speed,correction,heading,true_airspeed,ground_speed,distance,minutes,"
            "elapsed_minutes,fuel_used,fuel_remaining");
  EXPECT_NE(c.out.find("\nTOC,MID,J5,114.50,90,0.0,90,330,,0,0,90,442,442,386,52,75,4444,11079\n"),
            std::string::npos)
      << c.out;
  // The CSV holds the legs; the planner's figures go beside it, on standard error.
  EXPECT_EQ(c.out.find("Leg by leg"), std::string::npos);
  const ToolRun e = zavtool("navlog AAA BBB --type B737 --payload 30000 --csv" + at(), "&1 >/dev/null");
  EXPECT_EQ(e.out, "zavtool navlog: note: Leg by leg 2:32, 18,522 lb; fuel planner (one mean course) "
                   "2:31, 18,522 lb\n");
  // JSON: the planner's figures and the same line; numbers at their precision. The planner
  // takes no part of a wind square to the mean course; the legs fly it at 438 kt.
  EXPECT_EQ(j["planner"]["total_minutes"], 151);
  EXPECT_EQ(j["planner"]["fuel_start"], 18522);
  EXPECT_GT(j["fuel_start"].get<int>(), 18522);
  EXPECT_TRUE(j["planner_note"].is_string());
  const double toc = j["top_of_climb_nm"].get<double>();
  EXPECT_LT(toc, 114.45);  // the crosswind in the last of the climb
  EXPECT_EQ(toc * 10, std::round(toc * 10));
}

TEST_F(NavlogTool, CsvQuotesAFieldWithAComma) {
  // Replaces the fixture's route file with one whose airway name holds the separator. Without
  // quotes the later columns would shift by one.
  auto routes = zav::route_file_empty();
  EXPECT_EQ(zav::route_file_add(
                routes, 0, 1,
                {"AAA", "BBB", {{"J,5", {{"AAA", 90}, {"MID", 90}, {"BBB", 0}}}}, true}, false),
            0);
  ASSERT_TRUE(zav::route_file_write(routes, dir));
  const ToolRun c = zavtool("navlog AAA BBB --type B737 --payload 30000 --csv" + at());
  ASSERT_EQ(c.status, 0) << c.out;
  EXPECT_NE(c.out.find("\nTOC,MID,\"J,5\",114.50,90,"), std::string::npos) << c.out;
}

TEST_F(NavlogTool, RefusesWhatItCannotLog) {
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"AAA BBB --type B999 --payload 1", 2, "unknown aircraft type"},
      {"AAA BBB --type S360 --payload 1 --level 200", 2, "not a cruise level"},
      {"AAA ZZZ --type B737 --payload 1", 2, "unknown airport \"ZZZ\""},
      {"AAA AAA --type B737 --payload 1", 2, "same airport"},
      {"AAA BBB --type B737 --payload 1 --wind 1/2", 2, "DIR/SPEED/LOW-HIGH"},
      {"AAA BBB --type B737 --payload 1 --wind 270/50/0-1000x", 2, "--wind 270/50/0-1000x: expected"},
      {"AAA BBB --type B737 --payload 1 --json --csv", 2, "exclude"},
      {"AAA CCC --type B737 --payload 1", 1, "no route between AAA and CCC"},
      // A leg that cannot be flown: the work cannot be done.
      {"AAA BBB --type B737 --payload 1 --wind 0/450/0-45000", 1,
       "the leg AAA - MID (true course 090, FL"},
      {"AAA BBB --type B737 --payload 1 --wind 90/460/0-45000", 1,
       "cannot be flown in the wind 090/460: the ground speed falls to zero or below"},
  };
  for (const Case& c : cases) {
    const ToolRun r = zavtool("navlog " + c.args + at());
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(PlanCompare, EveryTypeAgainstEveryLevel) {
  const ToolRun t = zavtool("plan --compare --distance 1000 --payload 30000");
  ASSERT_EQ(t.status, 0) << t.out;
  // The B737 worked plan at FL330, marked best; the S360 cannot fly above FL150.
  EXPECT_NE(
      t.out.find("level          B737          B767          B747          A320          S360\n"),
      std::string::npos)
      << t.out;
  const auto fl330 = t.out.find("\nFL330   18522 2:31*");
  ASSERT_NE(fl330, std::string::npos) << t.out;
  const std::string line = t.out.substr(fl330 + 1, t.out.find('\n', fl330 + 1) - fl330 - 1);
  // Five characters for the level and 14 for a type's column: four filled columns end at 61, a
  // fifth would reach 75.
  EXPECT_LE(line.size(), 5u + 4 * 14);  // nothing in the S360's column
  EXPECT_NE(t.out.find("\nFL370 "), std::string::npos);

  const ToolRun r = zavtool("plan --compare --distance 1000 --payload 30000 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["types"].size(), 5u);
  EXPECT_EQ(j["types"][0]["type"], "B737");
  EXPECT_EQ(j["types"][0]["best_level"], 330);
  EXPECT_EQ(j["types"][0]["levels"].size(), 24u);  // FL100 to FL330
  // Levels go up in steps of ten, so index 23 is FL100 plus 230, the last one the B737 has.
  EXPECT_EQ(j["types"][0]["levels"][23]["total_fuel"], 18522);
  EXPECT_EQ(j["types"][0]["levels"][23]["block_time"], "2:31");
  EXPECT_EQ(j["types"][4]["type"], "S360");
  EXPECT_EQ(j["types"][4]["levels"].size(), 6u);   // FL100 to FL150
  EXPECT_EQ(j["types"][2]["levels"].size(), 28u);  // the B747 reaches FL370

  // The comparison goes through the levels itself, so naming one is refused.
  EXPECT_EQ(zavtool("plan --compare --distance 1000 --payload 1 --level 330").status, 2);
}

}  // namespace
