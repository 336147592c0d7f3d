// Every route of the demo directory as it goes outside the program: from the departure airport
// to the destination airport in the navigation log, the export and the route string, and
// positions whose bearings agree with the courses the program flies.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using nlohmann::json;

// The initial great-circle bearing from one latitude/longitude to another, degrees 0-360, east
// positive: the textbook formula, independent of the program's projection.
double bearing(double lat1, double lon1, double lat2, double lon2) {
  const double r = 3.14159265358979323846 / 180;
  const double y = std::sin((lon2 - lon1) * r) * std::cos(lat2 * r);
  const double x = std::cos(lat1 * r) * std::sin(lat2 * r) -
                   std::sin(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
  const double b = std::atan2(y, x) / r;
  return b < 0 ? b + 360 : b;
}

double angle_between(double a, double b) {
  const double d = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
  return d;
}

// The route string of a filed flight plan, for the demo's pairs that show its rules: a first
// leg on a group named DIRECT, and groups each written with the point where they end.
TEST(DemoRoutes, RouteStrings) {
  zavtest::TempDir t;
  const std::string dir = (t / "sim").string();
  ASSERT_EQ(zavtest::zavtool("demo " + dir).status, 0);
  struct Case {
    const char* pair;
    const char* string;
  };
  const Case cases[] = {{"XCV QMR", "XCV DCT POSUV UL211 QMR\n"},
                        {"XEV QGV", "XEV XEV1D TOPAF UB396 NAKIG QGV3C QGV\n"}};
  for (const Case& c : cases) {
    const zavtest::ToolRun r = zavtest::zavtool(
        std::string("export-route ") + c.pair + " --format text --dir " + dir, "/dev/null");
    EXPECT_EQ(r.status, 0) << c.pair;
    EXPECT_EQ(r.out, c.string) << c.pair;
  }
}

TEST(DemoRoutes, FromAirportToAirportWithBearingsThatAgreeWithTheCourses) {
  zavtest::TempDir t;
  const std::string dir = (t / "sim").string();
  ASSERT_EQ(zavtest::zavtool("demo " + dir).status, 0);
  // The demo's stored routes start and end at their airports: check has nothing to say.
  const zavtest::ToolRun check = zavtest::zavtool("check " + dir);
  EXPECT_EQ(check.status, 0) << check.out;

  int stored = 0, computed = 0, legs = 0;
  for (int from = 0; from < 26; ++from)
    for (int to = 0; to < 26; ++to) {
      if (from == to) continue;
      const std::string pair = std::to_string(from) + " " + std::to_string(to);
      const zavtest::ToolRun e =
          zavtest::zavtool("export-route " + pair + " --format json --dir " + dir, "/dev/null");
      if (e.status == 1) continue;  // no route for the pair
      ASSERT_EQ(e.status, 0) << pair;
      SCOPED_TRACE(pair);
      const json j = json::parse(e.out);
      (j["source"] == "stored" ? stored : computed) += 1;
      const std::string dep = j["departure"]["code"], dst = j["destination"]["code"];
      const json& pts = j["points"];
      ASSERT_GE(pts.size(), 2u);
      EXPECT_EQ(pts.front()["name"], dep);
      EXPECT_EQ(pts.back()["name"], dst);
      const std::string line = j["route"];
      EXPECT_EQ(line.substr(0, dep.size() + 1), dep + " ");
      EXPECT_EQ(line.substr(line.size() - dst.size() - 1), " " + dst);
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (pts[i]["length"].is_null() || pts[i]["length"].get<int>() < 20) continue;
        ++legs;
        const double b = bearing(pts[i]["latitude"], pts[i]["longitude"], pts[i + 1]["latitude"],
                                 pts[i + 1]["longitude"]);
        EXPECT_LE(angle_between(b, pts[i]["course"].get<int>()), 10.0)
            << pts[i]["name"] << " to " << pts[i + 1]["name"] << ": bearing " << b
            << ", course " << pts[i]["course"];
      }
      // The navigation log flies the same points from the airport to the airport.
      const zavtest::ToolRun n = zavtest::zavtool(
          "navlog " + pair + " --type B737 --payload 30000 --json --dir " + dir, "/dev/null");
      ASSERT_EQ(n.status, 0) << n.out;
      const json log = json::parse(n.out);
      EXPECT_EQ(log["rows"].front()["from"], dep);
      EXPECT_EQ(log["rows"].back()["to"], dst);
      EXPECT_EQ(log["distance"], j["distance"]);
      // Numbers at their documented precision: variation to 0.1 degree, as written.
      for (const json& row : log["rows"]) {
        const double v = row["variation"];
        EXPECT_EQ(v * 10, std::round(v * 10)) << n.out.substr(n.out.find("variation"), 40);
      }
    }
  // Both kinds of route were seen, and enough legs to mean something.
  EXPECT_GE(stored, 10);
  EXPECT_GE(computed, 100);
  EXPECT_GE(legs, 500);
}

}  // namespace
