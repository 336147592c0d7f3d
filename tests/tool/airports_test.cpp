// zavtool airports: every line of the airport database, the ones past the primary 26 included,
// with its position and whether a stored route starts or ends there, as text and as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "network/route_file.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

// 26 primary airports P00..P25 and ZBK past them; P03 has no position; one stored route P00 to
// P01, and P02 to P03 marked "compute one", which is no stored route.
struct AirportsTool : ::testing::Test {
  zavtest::TempDir dir;
  AirportsTool() {
    std::string text;
    for (int i = 0; i < 26; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "P%02d Port %d (Field) 09 27; -%d %d 0\r\n", i, i, 1000 + i,
                    2000 + 10 * i);
      text += i == 3 ? "P03 Port 3 (Field) 09\r\n" : line;
    }
    text += "ZBK Zebra (Key) 18; -30000 123 0\r\n";
    dir.write("AIRPORT.ZAV", text);
    auto routes = zav::route_file_empty();
    EXPECT_EQ(zav::route_file_add(routes, 0, 1, {"P00", "P01", {{"J1", {{"P00", 90}, {"P01", 0}}}}, true},
                                  false),
              0);
    zav::route_index_set(routes, 2, 3, zav::kRouteCompute);
    EXPECT_TRUE(zav::route_file_write(routes, dir.path()));
  }
  std::string at() const { return " --dir " + dir.path().string(); }
};

TEST_F(AirportsTool, ListsEveryAirportAsText) {
  const ToolRun r = zavtool("airports" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string expected_start =
      "index code name                      north   east primary stored routes\n"
      "    0 P00  Port 0 (Field)             1000   2000 yes     yes\n"
      "    1 P01  Port 1 (Field)             1001   2010 yes     yes\n"
      "    2 P02  Port 2 (Field)             1002   2020 yes     no\n"
      "    3 P03  Port 3 (Field)                -      - yes     no\n";
  EXPECT_EQ(r.out.substr(0, expected_start.size()), expected_start) << r.out;
  const std::string expected_end =
      "   26 ZBK  Zebra (Key)               30000    123 no      no\n"
      "27 airports\n";
  ASSERT_GE(r.out.size(), expected_end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - expected_end.size()), expected_end) << r.out;
}

TEST_F(AirportsTool, ListsEveryAirportAsJson) {
  const ToolRun r = zavtool("airports --json" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["airports"].size(), 27u);
  EXPECT_EQ(j["airports"][0], nlohmann::json::parse(R"j({"index":0,"code":"P00","name":"Port 0 (Field)",
      "north":1000,"east":2000,"primary":true,"stored_routes":true})j"));
  EXPECT_EQ(j["airports"][1]["stored_routes"], true);  // the end of a route counts too
  EXPECT_EQ(j["airports"][2]["stored_routes"], false);
  EXPECT_EQ(j["airports"][3]["north"], nullptr);
  EXPECT_EQ(j["airports"][25]["primary"], true);
  EXPECT_EQ(j["airports"][26], nlohmann::json::parse(R"j({"index":26,"code":"ZBK",
      "name":"Zebra (Key)","north":30000,"east":123,"primary":false,"stored_routes":false})j"));
}

TEST_F(AirportsTool, WithoutRoutesNoneIsStoredAndTroubleIsSaid) {
  std::filesystem::remove(dir / "routes.bin");
  ToolRun r = zavtool("airports --json" + at(), "/dev/null");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["airports"][0]["stored_routes"], false);

  std::filesystem::create_directory(dir / "routes.bin");  // there, but not readable as a file
  r = zavtool("airports" + at());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "zavtool airports: cannot read routes.bin in full in " + dir.path().string() + "\n");

  zavtest::TempDir empty;
  r = zavtool("airports --dir " + empty.path().string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "zavtool airports: no airport database (AIRPORT.ZAV) in " +
                       empty.path().string() + "\n");
  EXPECT_EQ(zavtool("airports extra").out, "zavtool airports: unexpected argument 'extra'\n");
}

}  // namespace
