// The route list screen on the headless backend: stored, reversed and computed routes with their
// plan fields, paging, the ATC view when the simulator's tables are known, and the report's
// question.
#include "network/route_list_screen.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/headless_kit.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.hpp"
#include "kit/kit.hpp"
#include "network/route_file.hpp"
#include "simdata/frequency.hpp"

namespace zav {
namespace {

constexpr int B = 16384;

// Airports AAA to HHH (3 is DDD, 7 is HHH) and X08 to X30 further east; aids P1 to P20 715 grid
// units (100 nm) apart going east. Stored: HHH to DDD in three groups, EEE to FFF through 20 aids;
// AAA to BBB is computed; CCC and DDD have no route.
struct RouteListScreen : public zavtest::HeadlessKitTest {
  test::TempDir dir;
  AirportTable airports;
  NodeTable nodes;
  std::optional<DosFile> routes;
  std::unique_ptr<SimulatorTables> sim;

  RouteListScreen() {
    std::string text;
    // The stored routes begin and end at their airports: HHH and EEE at P1, DDD at P5, FFF at
    // P20; CCC lies 200 units east of P1, GGG at P3.
    const int east[8] = {0, 100, 200, 715 * 4, 0, 715 * 19, 715 * 2, 0};
    for (int i = 0; i < 8; ++i) text += test::airport_line(std::string(3, char('A' + i)), B, B + east[i]);
    for (int i = 8; i <= 30; ++i) text += test::airport_line("X" + std::to_string(10 + i).substr(0, 2), B, B + 715 * i);
    airports = test::airports_from(text);
    for (int i = 0; i < 20; ++i)
      node_table_append(nodes, make_aid("P" + std::to_string(i + 1), 11300 + i, false, 715 * i, 0, 929));
    auto img = route_file_empty();
    RouteRecord r{"HHH", "DDD", {{"J1", {{"P1", 10}, {"P2", 20}}}, {"J2", {{"P3", 30}}},
                               {"J3", {{"P4", 40}, {"P5", 0}}}}, true};
    EXPECT_EQ(route_file_add(img, 7, 3, r, true), 0);
    RouteRecord along{"EEE", "FFF", {{"LONG", {}}}, true};
    for (int i = 0; i < 20; ++i) along.groups[0].points.push_back({"P" + std::to_string(i + 1), 90});
    EXPECT_EQ(route_file_add(img, 4, 5, along, false), 0);
    route_index_set(img, 0, 1, kRouteCompute);
    // CCC to GGG, written byte by byte (the encoder refuses it): 120 points at P2 (515 units,
    // 72 nm east of CCC and 100 nm short of GGG) in two groups of 100 and 20.
    route_index_set(img, 2, 6, std::uint16_t(img.size()));
    for (char c : std::string("CCCGGG\x02")) img.push_back(std::uint8_t(c));
    for (const auto& [name, count] : {std::pair<std::string, int>{"FAR", 100}, {"FAR2", 20}}) {
      for (char c : name) img.push_back(std::uint8_t(c));
      img.push_back(0);
      img.push_back(std::uint8_t(count));
      for (int i = 0; i < count; ++i)
        for (int b : {int('P'), int('2'), 0, 0, 0, 0}) img.push_back(std::uint8_t(b));
    }
    EXPECT_TRUE(route_file_write(img, dir.path));
    routes = DosFile::open(dir.path, "routes.bin", OpenMode::read);

    StartKit();
  }
  std::string report_path() const { return (dir.path / "report.txt").string(); }
  std::optional<RoutePlanFields> run(int dep, int dst, std::string_view keys, bool with_atc = false) {
    std::string err;
    EXPECT_TRUE(backend.LoadScript(keys, &err)) << err;
    screens.clear();
    RouteListContext ctx{nodes, airports};
    ctx.routes_file = &*routes;
    ctx.simulator = with_atc ? sim.get() : nullptr;
    ctx.print_destination = report_path();
    ctx.form_feed = true;
    return route_list(ctx, dep, dst);
  }
  std::string report() const {
    std::ifstream in(report_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool shown(std::string_view text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Simulator tables with frequencies by airport and one centre around the first aids.
  void make_simulator() {
    sim = std::make_unique<SimulatorTables>(dir.path);
    for (int k = 0; k < primary_airport_count; ++k) {
      PrimaryAirport& a = sim->airports[std::size_t(k)];
      std::snprintf(a.name, sizeof a.name, "Centre town %d", k);
      a.frequency_1 = encode_frequency(11800 + k);
      a.frequency_5 = encode_frequency(12500 + k);
    }
    for (Centre& c : sim->centres) c = {-30000, -29000, -30000, -29000, 0, 0, 0, {}};
    sim->centres[0] = {-100, 2000, -100, 100, 0, 5, 0, {}};
    for (int k = 0; k < 3; ++k) sim->centres[0].sectors[k] = {-5, -1, -5, -1, 0};
    sim->centres[0].sectors[3].frequency = encode_frequency(13275);
  }
};

TEST_F(RouteListScreen, StoredRouteWithItsRowsTotalAndPlanFields) {
  const auto plan = run(7, 3, "Esc \"n\"");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->distance, 400);
  EXPECT_EQ(plan->course, 25);
  EXPECT_STREQ(plan->departure_text, "HHH H");
  EXPECT_STREQ(plan->destination_text, "DDD D");
  ASSERT_FALSE(screens.empty());
  const std::string& s = screens.front();
  EXPECT_NE(s.find("Route list: Route from HHH to DDD"), std::string::npos) << s;
  EXPECT_NE(s.find(" J1       P1      11300     10    100    130  16384  16384"), std::string::npos) << s;
  EXPECT_NE(s.find("          P2      11301     20    100    130  16384  17099"), std::string::npos) << s;
  // The last point has no leg: course and length blank, frequency and range shown.
  EXPECT_NE(s.find("          P5      11304                  130  16384  19244"), std::string::npos) << s;
  EXPECT_NE(s.find("Total distance (nm)     400"), std::string::npos) << s;
  EXPECT_NE(s.find("PgUp/PgDn page  F5 Map"), std::string::npos) << s;  // the form's keys
}

TEST_F(RouteListScreen, RouteStoredTheOtherWayIsReversed) {
  const auto plan = run(3, 7, "Esc \"n\"");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->course, 205);
  EXPECT_STREQ(plan->departure_text, "DDD D");
  const std::string& s = screens.front();
  EXPECT_NE(s.find("Route from DDD to HHH"), std::string::npos) << s;
  EXPECT_NE(s.find(" J3       P5      11304    220    100"), std::string::npos) << s;
  EXPECT_NE(s.find("          P4      11303    210    100"), std::string::npos) << s;
  EXPECT_NE(s.find(" J1       P2      11301    190    100"), std::string::npos) << s;
  EXPECT_NE(s.find("          P1      11300                  130"), std::string::npos) << s;
}

// A stored route past the table's rows, or one that starts or ends away from its airport: a
// notice each before the list, and the distance handed on as doubtful. Routes that start and end
// at their airports within the table say nothing (the other tests go straight to the list).
TEST_F(RouteListScreen, NoticesForPointsLeftOutAndEndsAwayFromTheAirports) {
  const auto plan = run(2, 6, "Enter Enter Enter Esc \"n\"");
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->distance_doubtful);
  ASSERT_GE(screens.size(), 4u);
  EXPECT_NE(screens[0].find("The stored route has 20 points more than the 100 the route list"),
            std::string::npos)
      << screens[0];
  EXPECT_NE(screens[1].find("The stored route begins at P2, 72 nm from the departure airport"),
            std::string::npos)
      << screens[1];
  EXPECT_NE(screens[2].find("The stored route ends at P2, 100 nm from the destination airport"),
            std::string::npos)
      << screens[2];
  EXPECT_NE(screens[3].find("Route from CCC to GGG"), std::string::npos) << screens[3];

  const auto quiet = run(7, 3, "Esc \"n\"");
  ASSERT_TRUE(quiet);
  EXPECT_FALSE(quiet->distance_doubtful);
  EXPECT_NE(screens.front().find("Route from HHH to DDD"), std::string::npos);
}

TEST_F(RouteListScreen, ComputedRoutesAndPairsWithoutARoute) {
  const auto computed = run(0, 1, "Esc \"n\"");  // index entry 0
  ASSERT_TRUE(computed);
  EXPECT_EQ(computed->course, 0);
  EXPECT_STREQ(computed->destination_text, "BBB B");
  EXPECT_TRUE(shown("Route from AAA to BBB"));

  const auto far = run(3, 30, "Esc \"n\"");  // beyond the route index: always computed
  ASSERT_TRUE(far);
  EXPECT_GT(far->distance, 0);
  EXPECT_STREQ(far->destination_text, "X40 X");

  for (auto [dep, dst] : {std::pair{2, 3}, {3, 3}, {-1, 3}}) {  // 0xFFFF, equal, negative
    EXPECT_FALSE(run(dep, dst, "\"y\"")) << dep << " " << dst;
    EXPECT_FALSE(shown("Route from")) << dep << " " << dst;
    EXPECT_FALSE(shown("Print the route report?")) << dep << " " << dst;
  }
  EXPECT_FALSE(std::filesystem::exists(report_path()));
}

TEST_F(RouteListScreen, PagesThroughALongRoute) {
  // 20 rows, 16 shown: a page down shows the last 16, a line down does not go past them.
  run(4, 5, "PgDn Down Up PgUp Esc \"n\"");
  ASSERT_GE(screens.size(), 5u);
  EXPECT_NE(screens[0].find("LONG     P1 "), std::string::npos);
  EXPECT_EQ(screens[1].find(" P4 "), std::string::npos) << screens[1];  // rows 5 to 20
  EXPECT_NE(screens[1].find(" P5 "), std::string::npos) << screens[1];
  EXPECT_NE(screens[1].find(" P20 "), std::string::npos) << screens[1];
  EXPECT_EQ(screens[2], screens[1]);                                      // already at the end
  EXPECT_NE(screens[3].find(" P4 "), std::string::npos) << screens[3];   // one line up
  EXPECT_EQ(screens[3].find(" P3 "), std::string::npos) << screens[3];
  EXPECT_NE(screens[4].find("LONG     P1 "), std::string::npos) << screens[4];
}

TEST_F(RouteListScreen, AtcViewOnlyForKnownTablesAndPrimaryAirports) {
  make_simulator();
  run(3, 7, "Esc Esc \"n\"", true);
  EXPECT_TRUE(shown("ATC frequencies"));
  EXPECT_TRUE(shown("Centre town 5          13275"));
  EXPECT_TRUE(shown("11803"));  // the departure's frequency 1

  run(3, 30, "Esc Esc \"n\"", true);  // the destination is no primary airport
  EXPECT_FALSE(shown("ATC frequencies"));
  run(3, 7, "Esc Esc \"n\"", false);  // the simulator's build is not known
  EXPECT_FALSE(shown("ATC frequencies"));
}

TEST_F(RouteListScreen, ReportOnlyWhenAskedAndAppended) {
  for (const char* no : {"Esc \"n\"", "Esc Esc"}) {
    ASSERT_TRUE(run(7, 3, no));
    EXPECT_TRUE(shown("Print the route report?"));
    EXPECT_FALSE(std::filesystem::exists(report_path())) << no;
  }
  make_simulator();
  ASSERT_TRUE(run(7, 3, "Esc Esc \"y\"", true));
  EXPECT_TRUE(shown("The report has been appended to")) << screens.back();
  EXPECT_TRUE(shown("report.txt.")) << screens.back();
  const std::string once = report();
  EXPECT_NE(once.find("Route from HHH to DDD"), std::string::npos) << once;
  EXPECT_NE(once.find("      J1        P1    113,00        10       100       130     16384     16384\r\n"),
            std::string::npos) << once;
  EXPECT_NE(once.find("Total distance (nm):      400\r\n"), std::string::npos) << once;
  EXPECT_NE(once.find("ATC frequencies"), std::string::npos);
  EXPECT_NE(once.find("Centre town 5"), std::string::npos);
  ASSERT_TRUE(run(3, 7, "Esc \"y\""));  // without the tables: no ATC section
  const std::string both = report();
  ASSERT_EQ(both.substr(0, once.size()), once);
  const std::string second = both.substr(once.size());
  EXPECT_NE(second.find("Route from DDD to HHH"), std::string::npos);
  EXPECT_EQ(second.find("ATC frequencies"), std::string::npos);
}

TEST_F(RouteListScreen, ReportDestinationThatCannotBeOpenedIsNamed) {
  RouteListContext ctx{nodes, airports};
  ctx.routes_file = &*routes;
  ctx.print_destination = (dir.path / "no-such-dir" / "r.txt").string();
  std::string err;
  ASSERT_TRUE(backend.LoadScript("Esc \"y\" Enter", &err)) << err;
  screens.clear();
  EXPECT_TRUE(route_list(ctx, 7, 3));
  EXPECT_TRUE(shown("The report could not be written to")) << screens.back();
}

TEST_F(RouteListScreen, WithoutASpoolerThePrinterMessageTellsHowToPrintIntoAFile) {
  RouteListContext ctx{nodes, airports};
  ctx.routes_file = &*routes;
  ctx.print_destination = "LPT1";
  std::string err;  // loaded before PATH changes, so a failure here leaves it as it was
  ASSERT_TRUE(backend.LoadScript("Esc \"y\" Enter", &err)) << err;
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path / "no-programs-here").c_str(), 1);
  screens.clear();
  EXPECT_TRUE(route_list(ctx, 7, 3));
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(shown("There is no print spooler (lp) on this system")) << screens.back();
  EXPECT_TRUE(shown("start zavutil with the file's name")) << screens.back();
}

TEST_F(RouteListScreen, APrinterWhoseSpoolerFailsIsShownAsNotWritten) {
  RouteListContext ctx{nodes, airports};
  ctx.routes_file = &*routes;
  ctx.print_destination = "LPT1";
  std::filesystem::create_directory(dir.path / "bin");
  {
    std::ofstream lp(dir.path / "bin" / "lp");
    lp << "#!/bin/sh\n/bin/cat >/dev/null\necho 'lp: no printer' >&2\nexit 1\n";
  }
  ::chmod((dir.path / "bin" / "lp").c_str(), 0755);
  std::string err;  // loaded before PATH changes, so a failure here leaves it as it was
  ASSERT_TRUE(backend.LoadScript("Esc \"y\" Enter", &err)) << err;
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path / "bin").c_str(), 1);
  screens.clear();
  EXPECT_TRUE(route_list(ctx, 7, 3));
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(shown("The report could not be written to LPT1.")) << screens.back();
  EXPECT_FALSE(shown("handed to the printer's spooler")) << screens.back();
}

TEST_F(RouteListScreen, ViewKeyShowsTheMapAndEscReturnsToTheList) {
  run(7, 3, "F5 Esc Esc \"n\"");
  ASSERT_GE(screens.size(), 3u);
  EXPECT_NE(screens[1].find("Route map HHH - DDD"), std::string::npos) << screens[1];
  EXPECT_EQ(screens[1].find("Airway   Point"), std::string::npos);  // the map covers the list
  EXPECT_EQ(screens[2], screens[0]);  // the list again, its help line included

  // A stored route away from its airports: the map flies the legs to and from them, the
  // airports at its two ends.
  run(2, 6, "Enter Enter Enter F5 Esc Esc \"n\"");
  ASSERT_GE(screens.size(), 5u);
  const std::string& map = screens[4];
  EXPECT_NE(map.find("Route map CCC - GGG"), std::string::npos) << map;
  EXPECT_NE(map.find("║ CCC                            P2                                        GGG ║"),
            std::string::npos)
      << map;
  EXPECT_NE(map.find("║  █──────────────────────────────■─────────────────────────────────────────█  ║"),
            std::string::npos)
      << map;
}

}  // namespace
}  // namespace zav
