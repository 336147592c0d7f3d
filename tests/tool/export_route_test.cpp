// zavtool export-route read back by other tools' readers: the GPX by Debian's gpxpy, the CSV by
// Python's csv module, the JSON by nlohmann; and zavtool route --explain on a small directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/projection.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using nlohmann::json;
using zavtest::zavtool;

// Debian's Python, which has Debian's python3-gpxpy (another python on PATH may not).
const char* const kPython = "/usr/bin/python3";

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a Python script on a file and parses what it prints as JSON.
json python_json(const std::filesystem::path& dir, const std::string& script,
                 const std::string& file) {
  std::ofstream(dir / "read.py") << script;
  const auto r = zavtest::run_command(std::string(kPython) + " " + (dir / "read.py").string() +
                                      " " + file + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  return json::parse(r.out, nullptr, false);
}

const std::string kGpxReader = R"(import gpxpy, json, sys
g = gpxpy.parse(open(sys.argv[1], encoding="utf-8"))
print(json.dumps([[p.name, p.description, p.latitude, p.longitude, p.type]
                  for r in g.routes for p in r.points]))
)";
const std::string kCsvReader = R"(import csv, json, sys
print(json.dumps(list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))))
)";

// A small directory: AAA and CCC joined by a stored route through a waypoint whose name needs
// quoting in CSV and escaping in XML, on an airway with a code page 437 letter (0x8E, shown as
// "Ä"); AAA and BBB computed; BBB and CCC stored as "no route"; DDD without a position.
struct ExportTool : ::testing::Test {
  zavtest::TempDir d;
  std::filesystem::path dir = d / "sim";
  ExportTool() {
    std::filesystem::create_directory(dir);
    std::ofstream(dir / "AIRPORT.ZAV", std::ios::binary) << "AAA Alpha) 09 27; -16384 16384 0\r\n"
                                                            "BBB Bravo) 09; -16384 20384 0\r\n"
                                                            "CCC Charlie) 18; -18384 18384 0\r\n"
                                                            "DDD Delta) 18;\r\n";
    zav::NodeTable nodes;
    zav::node_table_append(nodes, zav::make_aid("AAA", 11500, false, 0, 0, 600));
    zav::node_table_append(nodes, zav::make_aid("P", 11000, false, 2500, 0, 500));
    zav::node_table_append(nodes, zav::make_aid("Q", 11100, false, 1000, 600, 700));
    zav::node_table_append(nodes, zav::make_node("V,\"&<", 0, 1000, 1000, 0));
    zav::node_table_append(nodes, zav::make_aid("CCC", 11230, false, 2000, 2000, 600));
    EXPECT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir, "nodes.bin"));
    auto routes = zav::route_file_empty();
    for (int a : {0, 1, 3})
      for (int b : {0, 1, 3}) zav::route_index_set(routes, a, b, zav::kRouteCompute);
    EXPECT_EQ(zav::route_file_add(routes, 0, 2,
                                  {"AAA",
                                   "CCC",
                                   {{"J\x8E"
                                     "9",
                                     {{"AAA", 22}, {"V,\"&<", 22}, {"CCC", 22}}}}},
                                  false),
              0);
    EXPECT_TRUE(zav::route_file_write(routes, dir));
  }
  std::string at() const { return " --dir " + dir.string(); }
  json exported_json(const std::string& pair) const {
    const auto r = zavtool("export-route " + pair + " --format json" + at(), "/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    return json::parse(r.out, nullptr, false);
  }
};

// The JSON's positions are the projection's, to the micro-degree; the names are UTF-8.
TEST_F(ExportTool, JsonPointsComeFromTheRouteAndTheProjection) {
  const json j = exported_json("AAA CCC");
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["source"], "stored");
  EXPECT_EQ(j["route"], "AAA J\u00c49 CCC");
  ASSERT_EQ(j["points"].size(), 3u);
  EXPECT_EQ(j["points"][1]["name"], "V,\"&<");
  EXPECT_EQ(j["points"][1]["airway"], "J\u00c49");
  EXPECT_EQ(j["points"][1]["type"], "waypoint");
  EXPECT_EQ(j["points"][0]["type"], "airport");
  EXPECT_EQ(j["points"][2]["type"], "airport");
  EXPECT_EQ(j["points"][2]["frequency"], 112.3);
  EXPECT_EQ(j["points"][2]["length"], nullptr);
  zav::ProjectionParameters p;
  zav::load_projection_parameters(p, dir.string());
  for (const json& pt : j["points"]) {
    const auto g =
        zav::grid_to_degrees(p, {pt["north"].get<int>() * 65536, pt["east"].get<int>() * 65536});
    EXPECT_NEAR(pt["latitude"].get<double>(), g.latitude, 1e-9);
    EXPECT_NEAR(pt["longitude"].get<double>(), g.longitude, 1e-9);
  }
}

TEST_F(ExportTool, GpxReadBackByGpxpy) {
  if (zavtest::run_command(std::string(kPython) + " -c 'import gpxpy' 2>/dev/null").status != 0)
    GTEST_SKIP() << "Debian's python3-gpxpy is not installed (scripts/setup.sh installs it)";
  for (const std::string pair : {"AAA CCC", "AAA BBB"}) {
    SCOPED_TRACE(pair);
    const json want = exported_json(pair);
    const auto gpx = d / "route.gpx";
    ASSERT_EQ(
        zavtool("export-route " + pair + " --format gpx --output " + gpx.string() + at()).status,
        0);
    const json got = python_json(d.path(), kGpxReader, gpx.string());
    ASSERT_TRUE(got.is_array());
    ASSERT_EQ(got.size(), want["points"].size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const json& w = want["points"][i];
      EXPECT_EQ(got[i][0], w["name"]);
      EXPECT_EQ(got[i][1], w["airway"]);  // null when none
      EXPECT_NEAR(got[i][2].get<double>(), w["latitude"].get<double>(), 1e-6);
      EXPECT_NEAR(got[i][3].get<double>(), w["longitude"].get<double>(), 1e-6);
      EXPECT_EQ(got[i][4], w["type"]);
    }
  }
}

TEST_F(ExportTool, CsvReadBackByACsvReader) {
  const json want = exported_json("AAA CCC");
  const auto csv = d / "route.csv";
  ASSERT_EQ(zavtool("export-route AAA CCC --format csv --output " + csv.string() + at()).status, 0);
  const json rows = python_json(d.path(), kCsvReader, csv.string());
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            json({"name", "airway", "latitude", "longitude", "frequency", "course", "length"}));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const json& w = want["points"][i - 1];
    EXPECT_EQ(rows[i][0], w["name"]);
    EXPECT_EQ(rows[i][1], w["airway"]);
    EXPECT_NEAR(std::stod(rows[i][2].get<std::string>()), w["latitude"].get<double>(), 1e-6);
    EXPECT_NEAR(std::stod(rows[i][3].get<std::string>()), w["longitude"].get<double>(), 1e-6);
    EXPECT_EQ(rows[i][6], w["length"].is_null() ? "" : std::to_string(w["length"].get<int>()));
  }
  EXPECT_EQ(rows[3][4], "112.30");
  EXPECT_EQ(rows[1][4], "115.00");
}

// Standard output and --output give the same bytes; what cannot be exported says why.
TEST_F(ExportTool, OutputAndRefusals) {
  const auto text = zavtool("export-route AAA BBB --format text" + at(), "/dev/null");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "AAA DCT Q DCT BBB\n");
  const auto out = d / "route.txt";
  std::ofstream(out) << "old contents";
  ASSERT_EQ(zavtool("export-route AAA BBB --format text --output " + out.string() + at()).status,
            0);
  EXPECT_EQ(slurp(out), text.out);
  // The file named is the one written: another spelling of it is another file.
  ASSERT_EQ(zavtool("export-route AAA BBB --format csv --output " + (d / "ROUTE.TXT").string() +
                    at()).status,
            0);
  EXPECT_EQ(slurp(out), text.out);
  EXPECT_EQ(slurp(d / "ROUTE.TXT").substr(0, 5), "name,");
  EXPECT_EQ(zavtool("export-route AAA BBB --format text --output -" + at()).out, text.out);

  const std::string nodes_before = slurp(dir / "nodes.bin");
  struct Refusal {
    std::string args;
    int status;
    std::string says;
  };
  const std::vector<Refusal> refusals = {
      {"BBB CCC --format gpx", 1, "no route between BBB and CCC"},
      {"AAA AAA --format gpx", 1, "no route between AAA and AAA"},
      {"AAA DDD --format csv", 1, "destination airport's line has no position"},
      {"AAA BBB --format kml", 2, "--format"},
      {"AAA BBB", 2, "--format is required"},
      {"AAA ZZZ --format gpx", 2, "unknown airport \"ZZZ\""},
      {"AAA BBB --format gpx --output " + (dir / "NODES.BIN").string(), 1,
       "is one of the simulator's files in"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.args);
    const auto run = zavtool("export-route " + r.args + at());
    EXPECT_EQ(run.status, r.status);
    EXPECT_NE(run.out.find(r.says), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
  EXPECT_EQ(slurp(dir / "nodes.bin"), nodes_before);

  // A directory without an airport database: the line is right, the work cannot be done.
  const auto empty = dir / "empty";
  std::filesystem::create_directory(empty);
  const auto none = zavtool("export-route AAA BBB --format gpx --dir " + empty.string());
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("no airport database (AIRPORT.ZAV)"), std::string::npos) << none.out;
}

// --explain: the route by the aid in reach with each leg's margin and the search's choice, and
// the reason in words and in JSON for each pair without a usable route. The route is the same
// with and without it.
TEST_F(ExportTool, ExplainSaysWhyTheRouteGoesAsItDoes) {
  const auto text = zavtool("route AAA BBB --explain" + at());
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(
      text.out,
      "AAA - BBB: computed route, 591 nm\n"
      "Legs and reception margins (the two ends' ranges against the length):\n"
      "  AAA   -> Q       163 nm  ranges   84 +   98 nm  margin   +19 nm\n"
      "  Q     -> BBB     428 nm  ranges   98 +    0 nm  margin  -330 nm  (out of reception)\n"
      "The search, point by point:\n"
      "  At AAA (range 84 nm, 560 nm direct to BBB):\n"
      "    Q       591 nm via it (428 nm on from it)\n"
      "    took Q: the least distance to BBB (591 nm)\n"
      "  At Q (range 98 nm, 428 nm direct to BBB):\n"
      "    no aid in reach leads nearer to BBB: direct to BBB\n");
  const json plain = json::parse(zavtool("route AAA BBB --json" + at(), "/dev/null").out);
  const json j = json::parse(zavtool("route AAA BBB --explain --json" + at(), "/dev/null").out);
  ASSERT_EQ(j["legs"].size() + 1, plain["rows"].size());
  for (std::size_t i = 0; i < j["legs"].size(); ++i) {
    EXPECT_EQ(j["legs"][i]["from"], plain["rows"][i]["point"]);
    EXPECT_EQ(j["legs"][i]["length"], plain["rows"][i]["length"]);
  }
  EXPECT_EQ(j["found"], true);
  EXPECT_EQ(j["steps"][0]["decision"], "least_remaining");

  struct NoRoute {
    std::string pair;
    int status;
    std::string reason, says;
  };
  const std::vector<NoRoute> cases = {
      {"BBB CCC", 0, "stored_no_route", "The route file holds \"no route\" for BBB - CCC."},
      {"AAA DDD", 1, "no_position", "The line of DDD in the airport database has no position."},
      {"BBB AAA", 0, "no_aid_in_range", "No aid within range of BBB leads towards AAA"},
      {"CCC CCC", 0, "same_airport", "Departure and destination are the same airport."},
  };
  for (const NoRoute& c : cases) {
    SCOPED_TRACE(c.pair);
    const auto t = zavtool("route " + c.pair + " --explain" + at());
    EXPECT_EQ(t.status, c.status);
    EXPECT_NE(t.out.find(c.says), std::string::npos) << t.out;
    const auto r = zavtool("route " + c.pair + " --explain --json" + at(), "/dev/null");
    const json e = json::parse(r.out, nullptr, false);
    EXPECT_EQ(e["found"], false);
    EXPECT_EQ(e["reason"], c.reason);
    EXPECT_NE(e["reason_text"].get<std::string>().find(c.says), std::string::npos);
  }
}

}  // namespace

namespace {

// 600 aids 40 grid units apart on a line, listed from the far end: the search that the route
// list runs reaches its deepest level, and --explain says so in words and in JSON.
TEST(RouteExplainTool, TheDepthLimitInWordsAndJson) {
  zavtest::TempDir d;
  std::ofstream(d / "AIRPORT.ZAV", std::ios::binary) << "AAA Alpha) 09; -16384 4284 0\r\n"
                                                        "BBB Bravo) 27; -16384 28384 0\r\n";
  zav::NodeTable nodes;
  for (int i = 599; i >= 0; --i)
    zav::node_table_append(
        nodes, zav::make_aid('C' + std::to_string(i), 11000, false, -12000 + 40 * i, 0, 491));
  ASSERT_TRUE(zav::route_file_write(zav::node_file_image(nodes), d.path(), "nodes.bin"));
  const std::string at = " --dir " + d.path().string();
  const json j = json::parse(zavtool("route AAA BBB --explain --json" + at, "/dev/null").out);
  const std::string deepest = j["steps"].back()["at"];
  const auto text = zavtool("route AAA BBB --explain" + at);
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("\nThe search reached its depth limit of 99 levels at " + deepest +
                          ": the route goes direct from there.\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(
      text.out.find("The route list holds 98 aids: the last 1 of the search's path are left out."),
      std::string::npos);
  EXPECT_EQ(j["found"], false);
  EXPECT_EQ(j["reason"], "depth_limit");
  EXPECT_EQ(j["steps"].back()["decision"], "depth_limit");
  EXPECT_EQ(j["aids_left_out"], 1);
}

}  // namespace
