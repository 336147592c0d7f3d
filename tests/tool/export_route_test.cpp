// zavtool export-route read back by other tools' readers: the GPX by Debian's gpxpy, the CSV by
// Python's csv module, the JSON by nlohmann; and zavtool route --explain on a small directory.
#include <gtest/gtest.h>

#include <algorithm>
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
    // To the 7 decimals the document gives, the longitude east positive: the simulator's
    // longitude, which grows westward, negated.
    EXPECT_NEAR(pt["latitude"].get<double>(), g.latitude, 5.1e-8);
    EXPECT_NEAR(pt["longitude"].get<double>(), -g.longitude, 5.1e-8);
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
    EXPECT_EQ(rows[i][1], w["airway"].is_null() ? json("") : w["airway"]);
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
      {"AAA AAA --format gpx", 2, "departure and destination are the same airport"},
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

// One status per situation, the same for every command: 0 done, 1 the work could not be done
// (no route, a refused or unflyable plan, a file that cannot be read), 2 a usage error.
TEST_F(ExportTool, OneStatusPerSituationForEveryCommand) {
  const std::string out = (d / "out").string();
  const std::string flight = " --type B737 --payload 1000";
  const std::vector<std::string> commands = {
      "route {}",        "route {} --explain", "navlog {}" + flight,
      "briefing {}" + flight + " --html " + out + ".html",
      "export-route {} --format json", "map {} --svg " + out + ".svg",
      "profile {}" + flight + " --svg " + out + ".svg"};
  const std::filesystem::path empty = d / "empty";
  std::filesystem::create_directory(empty);
  struct Row {
    const char* situation;
    std::string pair, dir;
    int status;
    bool planned_only = false;  // for the commands that plan a flight
  };
  const std::vector<Row> rows = {
      {"done", "AAA BBB", dir.string(), 0},
      {"no route", "BBB CCC", dir.string(), 1},
      {"an airport without a position", "AAA DDD", dir.string(), 1},
      {"no airport database", "AAA BBB", empty.string(), 1},
      {"a leg that cannot be flown", "AAA BBB --wind 0/900/0-45000", dir.string(), 1, true},
      {"the same airport twice", "AAA AAA", dir.string(), 2},
      {"an unknown airport", "AAA ZZZ", dir.string(), 2},
      {"an unknown option", "AAA BBB --bogus", dir.string(), 2},
  };
  for (const std::string& c : commands) {
    const bool plans = c.find(flight) != std::string::npos;
    for (const Row& r : rows) {
      if (r.planned_only && !plans) continue;
      std::string cmd = c;
      cmd.replace(cmd.find("{}"), 2, r.pair);
      SCOPED_TRACE(cmd + " (" + r.situation + ")");
      const auto run = zavtool(cmd + " --dir " + r.dir);
      EXPECT_EQ(run.status, r.status) << run.out;
    }
  }
  struct Plan {
    std::string args;
    int status;
  };
  for (const Plan& p : std::vector<Plan>{
           {"--type B737 --distance 1000 --payload 1", 0},
           {"--type B737 --distance 40000 --payload 1 --wind 0/999/0-100000", 1},
           {"--type B999 --distance 1000 --payload 1", 2},
           {"--type B737 --distance 1000 --payload 1 --bogus", 2}}) {
    SCOPED_TRACE(p.args);
    EXPECT_EQ(zavtool("plan " + p.args).status, p.status);
  }
}

// Names that are markup: the airway "A&B<" and the point "V,\"&<" come out of every export and
// picture as well-formed documents that read back as the same text.
TEST(MarkupNames, EveryExportAndPictureReadsBackItsNames) {
  zavtest::TempDir d;
  std::ofstream(d / "AIRPORT.ZAV", std::ios::binary) << "AAA Alpha) 09; -16384 16384 0\r\n"
                                                       "CCC Charlie) 18; -18384 18384 0\r\n";
  zav::NodeTable nodes;
  zav::node_table_append(nodes, zav::make_aid("AAA", 11500, false, 0, 0, 600));
  zav::node_table_append(nodes, zav::make_node("V,\"&<", 0, 1000, 1000, 0));
  zav::node_table_append(nodes, zav::make_aid("CCC", 11230, false, 2000, 2000, 600));
  ASSERT_TRUE(zav::route_file_write(zav::node_file_image(nodes), d.path(), "nodes.bin"));
  auto routes = zav::route_file_empty();
  ASSERT_EQ(zav::route_file_add(routes, 0, 1,
                                {"AAA", "CCC", {{"A&B<", {{"AAA", 44}, {"V,\"&<", 44}, {"CCC", 0}}}}},
                                false),
            0);
  ASSERT_TRUE(zav::route_file_write(routes, d.path()));
  const std::string at = " --dir " + d.path().string();
  const auto gpx = d / "r.gpx", svg = d / "m.svg", html = d / "b.html";
  ASSERT_EQ(zavtool("export-route AAA CCC --format gpx --output " + gpx.string() + at).status, 0);
  ASSERT_EQ(zavtool("map AAA CCC --svg " + svg.string() + at).status, 0);
  ASSERT_EQ(zavtool("briefing AAA CCC --type B737 --payload 1000 --html " + html.string() + at).status, 0);
  // Python's XML parser: a document that is not well-formed fails it.
  const std::string reader = R"(import json, sys, xml.etree.ElementTree as ET
texts = []
for f in sys.argv[1].split(","):
    root = ET.parse(f).getroot()
    texts += [t for e in root.iter() for t in [e.text or ""] + list(e.attrib.values())]
print(json.dumps(texts))
)";
  const json texts = python_json(d.path(), reader, gpx.string() + "," + svg.string());
  ASSERT_TRUE(texts.is_array());
  auto holds = [&](const std::string& s) {
    return std::find(texts.begin(), texts.end(), json(s)) != texts.end();
  };
  EXPECT_TRUE(holds("A&B<"));                    // the airway of the legs in the GPX
  EXPECT_TRUE(holds("V,\"&<"));                  // the point, in the GPX and the map
  EXPECT_TRUE(holds("AAA A&B< CCC"));            // the route string
  const json j = json::parse(zavtool("export-route AAA CCC --format json" + at, "/dev/null").out);
  EXPECT_EQ(j["route"], "AAA A&B< CCC");
  EXPECT_EQ(j["points"][1]["airway"], "A&B<");
  const std::string page = slurp(html);
  EXPECT_NE(page.find("A&amp;B&lt;"), std::string::npos);
  EXPECT_EQ(page.find("A&B<"), std::string::npos);
  EXPECT_EQ(page.find("V,\"&<"), std::string::npos);
}

// Two aids whose ranges of 100 nm each just meet over their 200 nm leg: a margin of 0 is out of
// reception (the search takes an aid only when the ranges overlap); one grid unit closer is in.
TEST(ExplainMargins, ALegWhoseRangesJustMeetIsOutOfReception) {
  for (const int east : {1430, 1423}) {
    SCOPED_TRACE(east);
    zavtest::TempDir d;
    std::ofstream(d / "AIRPORT.ZAV", std::ios::binary)
        << "AAA Alpha) 09; -16384 16384 0\r\nBBB Bravo) 27; -16384 " << 16384 + east << " 0\r\n";
    zav::NodeTable nodes;
    zav::node_table_append(nodes, zav::make_aid("AAA", 11500, false, 0, 0, 715));
    zav::node_table_append(nodes, zav::make_aid("BBB", 11600, false, east, 0, 715));
    ASSERT_TRUE(zav::route_file_write(zav::node_file_image(nodes), d.path(), "nodes.bin"));
    const auto t = zavtool("route AAA BBB --explain --dir " + d.path().string());
    ASSERT_EQ(t.status, 0) << t.out;
    const std::string length = east == 1430 ? "200" : "199";
    const std::string margin = east == 1430 ? "    +0 nm  (out of reception)\n" : "    +1 nm\n";
    EXPECT_NE(t.out.find("  AAA   -> BBB     " + length + " nm  ranges  100 +  100 nm  margin" +
                         margin),
              std::string::npos)
        << t.out;
  }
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
      {"BBB CCC", 1, "stored_no_route", "The route file holds \"no route\" for BBB - CCC."},
      {"AAA DDD", 1, "no_position", "The line of DDD in the airport database has no position."},
      {"BBB AAA", 0, "no_aid_in_range", "No aid within range of BBB leads towards AAA"},
      {"CCC CCC", 2, "same_airport", "Departure and destination are the same airport."},
  };
  // A usage error is named on standard error as well, in the one line every command gives.
  EXPECT_EQ(zavtool("route CCC CCC --explain" + at(), "&1 >/dev/null").out,
            "zavtool route: departure and destination are the same airport\n");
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

// A line of `aids` aids `spacing` grid units apart from east -12000, listed from the far end so
// that the nearest is always tried first, between AAA at -12100 and BBB at `destination`.
std::string line_directory(const zavtest::TempDir& d, int aids, int spacing, int destination) {
  std::ofstream(d / "AIRPORT.ZAV", std::ios::binary)
      << "AAA Alpha) 09; -16384 4284 0\r\nBBB Bravo) 27; -16384 " << 16384 + destination
      << " 0\r\n";
  zav::NodeTable nodes;
  for (int i = aids - 1; i >= 0; --i)
    zav::node_table_append(
        nodes, zav::make_aid('C' + std::to_string(i), 11000, false, -12000 + spacing * i, 0, 491));
  EXPECT_TRUE(zav::route_file_write(zav::node_file_image(nodes), d.path(), "nodes.bin"));
  return " --dir " + d.path().string();
}

// 600 aids 40 grid units apart: the route's own search reaches its deepest level, and --explain
// says so in words and in JSON, at the route's end and at the aid whose way on stops there.
TEST(RouteExplainTool, TheDepthLimitInWordsAndJson) {
  zavtest::TempDir d;
  const std::string at = line_directory(d, 600, 40, 12000);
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
  // The step before weighs the deepest aid, whose way on is the one that stops there.
  const json& before = j["steps"][j["steps"].size() - 2];
  ASSERT_EQ(before["took"], deepest);
  int weighed = 0;
  for (const json& w : before["weighed"])
    if (w["name"] == deepest) {
      ++weighed;
      EXPECT_EQ(w["depth_limit"], true);
      EXPECT_EQ(w["depth_limit_at"], deepest);
    }
  EXPECT_EQ(weighed, 1);
  EXPECT_NE(text.out.find(" nm on from it), the search on from it stopped at its depth limit of "
                          "99 levels at " + deepest + " and went direct from there\n"),
            std::string::npos);
}

// A search that goes down to its limit only on ways it does not keep names the limit at the aids
// weighed from which it did, and only there; a search that never goes so deep names it nowhere.
TEST(RouteExplainTool, TheDepthLimitOnlyWhereTheSearchReachesIt) {
  struct Line {
    int aids, spacing, destination;
    bool reaches;
  };
  // 400 aids 60 apart: below C0 the search walks the line one aid a level; 60 aids: at most 60
  // levels.
  for (const Line& l : std::vector<Line>{{400, 60, 12000, true}, {60, 60, -8400, false}}) {
    SCOPED_TRACE(l.aids);
    zavtest::TempDir d;
    const std::string at = line_directory(d, l.aids, l.spacing, l.destination);
    const auto text = zavtool("route AAA BBB --explain" + at);
    EXPECT_EQ(text.status, 0);
    const json j = json::parse(zavtool("route AAA BBB --explain --json" + at, "/dev/null").out);
    EXPECT_EQ(j["found"], true);
    EXPECT_TRUE(j["reason"].is_null());
    const json& first = j["steps"][0]["weighed"][0];
    EXPECT_EQ(first["name"], "C0");
    EXPECT_EQ(first["depth_limit"], l.reaches);
    EXPECT_TRUE(first["depth_limit_at"].is_null());
    int marked = 0, lines = 0;
    for (const json& s : j["steps"])
      for (const json& w : s["weighed"]) {
        marked += w["depth_limit"] == true;
        EXPECT_TRUE(w["depth_limit_at"].is_null());
      }
    for (std::size_t p = 0; (p = text.out.find("depth limit", p)) != std::string::npos; ++p)
      ++lines;
    EXPECT_EQ(lines, marked) << text.out;  // once for each aid marked, nowhere else
    if (l.reaches) {
      EXPECT_GT(marked, 0);
      const std::string via = std::to_string(first["via"].get<int>());
      EXPECT_NE(text.out.find("\n    C0    " + std::string(5 - via.size(), ' ') + via +
                              " nm via it (" + std::to_string(first["remaining"].get<int>()) +
                              " nm on from it), the search on from it reached its depth limit of "
                              "99 levels on ways it did not keep\n"),
                std::string::npos)
          << text.out;
    }
  }
}

}  // namespace
