// The navigation log screen on the headless kit: the table and totals as shown, paging through a
// long log, the print question and the printed page.
#include "navlog/navlog_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "careers/units.hpp"
#include "route_fixture.hpp"
#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"

namespace zav {
namespace {

// Drives the navigation log screen with scripted keys and checks the text it drew, the code it
// returned and the file it printed. A test builds a route by hand and passes it to make, which
// computes plan and log from the shared req, so a change to req has to come first. run then shows
// that log and gathers the picture before each key in screens. The code is 1 after a yes to the
// print question, 0 after a no, and -2 when there is no log to show.
struct NavLogScreenTest : zavtest::HeadlessKitTest {
  zavtest::TempDir dir;
  FlightPlanRequest req{};
  FlightPlanResult plan{};
  NavigationLog log;

  void SetUp() override {
    StartKit();
    std::memset(&req, 0, sizeof req);
    req.payload_lb = 30000;
    // Six bytes are three letters, two blanks and the closing NUL.
    std::memcpy(req.departure_text, "DEP  ", 6);
    std::memcpy(req.destination_text, "DST  ", 6);
  }
  void make(const RouteLegTable& route) {
    // The result is dereferenced unchecked, so navigation_plan has to yield one for each route
    // used here, even where the log is refused afterwards.
    plan = *navigation_plan(route, req, 330, false);
    log = navigation_log(route, req, plan, {});
  }
  int run(std::string_view keys) {
    Script(keys);
    // Drops the pictures of an earlier run, so that at(0) is the one before this run's first key.
    screens.clear();
    NavLogScreen in;
    in.log = &log;
    in.plan = &plan;
    in.print_destination = (dir / "log.txt").string();
    in.form_feed = true;
    return navigation_log_screen(in);
  }
  bool shown(const std::string& screen, std::string_view text) const {
    return screen.find(text) != std::string::npos;
  }
};

TEST_F(NavLogScreenTest, ShowsTheLegsAndTotalsAndPrintsOnYes) {
  make(*test::route_of({{"DEP", "J1", 0, 300},
                        {"AAA", "", 0, 400, 11450},
                        {"BBB", "J2", 0, 300},
                        {"DST", "", 0, 0}}));
  EXPECT_EQ(run("Esc \"n\""), 0);
  const std::string& s = screens.at(0);
  EXPECT_TRUE(shown(s, "Navigation log DEP - DST  B737 FL330")) << s;
  // Every row inside the frame, its last column blank before the frame's right edge.
  EXPECT_TRUE(
      shown(s, "║From  To    Airway Freq.   TC  MC Wind    WCA HDG  GS Dist  Time Total   Fuel ║"))
      << s;
  // The climb takes 114 of the first leg's 300 nm, so the leg is split at TOC and the next row
  // carries the other 186. The last column is fuel left: 18522 less 2999 burned is 15523.
  EXPECT_TRUE(
      shown(s, "║DEP   TOC   J1            000 000 calm     +0 000 305  114  0:23  0:23  15523 ║"))
      << s;
  // The 11450 set on AAA prints as 114.50 in the row that ends there. The total time runs on: 0:23
  // + 0:25 = 0:48.
  EXPECT_TRUE(
      shown(s, "║TOC   AAA   J1     114.50 000 000 calm     +0 000 442  186  0:25  0:48  13384 ║"))
      << s;
  EXPECT_TRUE(
      shown(s, "║TOD   DST   J2            000 000 calm     +0 000 281  123  0:26  2:32   5000 ║"))
      << s;
  EXPECT_TRUE(
      shown(s, "║                                                                              ║"))
      << s;
  EXPECT_TRUE(shown(s, "Block fuel 18522 lb  climb 114 nm to TOC, descent 123 nm from TOD")) << s;
  EXPECT_TRUE(
      shown(s, "Total 1000 nm  block time 2:32  fuel used 13522 lb  left 5000 lb (reserve)"))
      << s;
  // The planner truncates each phase's minutes: a minute less than the legs add up to.
  EXPECT_TRUE(
      shown(s, "║Leg by leg 2:32, 18522 lb; fuel planner (one mean course) 2:31, 18522 lb      ║"))
      << s;
  EXPECT_TRUE(shown(s, "Up/Down PgUp/PgDn Home/End scroll")) << s;  // the help line
  // Esc closes the table; the second picture is the question that "n" then answers.
  EXPECT_TRUE(shown(screens.at(1), "Print the navigation log?"));
  EXPECT_FALSE(dir.exists("log.txt"));

  EXPECT_EQ(run("Esc \"y\""), 1);
  const std::string page = dir.read("log.txt");
  const std::string title = "Navigation log DEP - DST  B737 FL330";
  // The title has 36 characters, so (80 - 36) / 2 = 22 blanks centre it on the page.
  EXPECT_EQ(page.substr(0, page.find("\r\n")), std::string((80 - title.size()) / 2, ' ') + title);
  EXPECT_NE(
      page.find(
          "\r\nDEP   TOC   J1            000 000 calm     +0 000 305  114  0:23  0:23  15523\r\n"),
      std::string::npos)
      << page;
  EXPECT_NE(page.find("\r\nTotal 1000 nm  block time 2:32"), std::string::npos);
  EXPECT_NE(page.find("\r\nLeg by leg 2:32, 18522 lb; fuel planner (one mean course) 2:31, 18522 lb\r\n"),
            std::string::npos);
  EXPECT_EQ(page.back(), '\f');
  // The first line feed directly follows the first carriage return, so the title line does not end
  // in a bare line feed.
  EXPECT_EQ(page.find('\n'), page.find("\r\n") + 1);

  EXPECT_EQ(run("Esc \"y\""), 1);  // a second log is appended
  EXPECT_EQ(dir.read("log.txt"), page + page);
}

TEST_F(NavLogScreenTest, PagesThroughALongLog) {
  // Twenty 60 nm legs: 22 rows with the top of climb and descent, 15 shown at a time.
  std::vector<test::LegSpec> legs;
  static const char* names[] = {"P00", "P01", "P02", "P03", "P04", "P05", "P06",
                                "P07", "P08", "P09", "P10", "P11", "P12", "P13",
                                "P14", "P15", "P16", "P17", "P18", "P19", "P20"};
  // An empty group continues J1 from the first leg.
  for (int i = 0; i < 20; ++i) legs.push_back({names[i], i ? "" : "J1", 90, 60});
  legs.push_back({names[20], "", 0, 0});
  make(*test::route_of(legs));
  ASSERT_EQ(log.rows.size(), 22u);
  // With 22 rows and 15 shown, the last top row is 7, so one PgDn already reaches the page that
  // End shows. Screen 0 is before PgDn, 1 after it, 2 after Home, 3 after End and 4 after Up.
  run("PgDn Home End Up Esc \"n\"");
  EXPECT_TRUE(shown(screens.at(0), "║P00   P01")) << screens.at(0);
  EXPECT_FALSE(shown(screens.at(0), "P19   P20"));
  EXPECT_TRUE(shown(screens.at(1), "P19   P20"));  // the last page, full
  EXPECT_FALSE(shown(screens.at(1), "P00   P01"));
  EXPECT_EQ(screens.at(2), screens.at(0));  // Home
  EXPECT_EQ(screens.at(3), screens.at(1));  // End
  EXPECT_NE(screens.at(4), screens.at(3));  // a line up
}

TEST_F(NavLogScreenTest, AnUnflyableLegIsNamedAndNothingIsShownOrAsked) {
  const auto route = test::route_of({{"DEP", "J1", 0, 300}, {"DST", "", 0, 0}});
  // Must be set before make. A wind of 450 square to the 000 course is all crosswind, more than a
  // heading correction can offset.
  req.route_weather.wind[0] = {degrees_to_heading(90), 450, 0, 14000};
  make(*route);
  ASSERT_TRUE(log.refused);
  // Enter closes the message. The "y" is there to answer a print question if one wrongly came up,
  // which would leave a log.txt.
  EXPECT_EQ(run("Enter \"y\""), -2);
  EXPECT_TRUE(shown(screens.at(0), "No navigation log: the leg DEP - DST (true course 000")) << screens.at(0);
  EXPECT_TRUE(shown(screens.at(0), "the crosswind reaches")) << screens.at(0);
  EXPECT_EQ(screens.size(), 1u);
  EXPECT_FALSE(dir.exists("log.txt"));
}

TEST_F(NavLogScreenTest, NoRouteSaysSoAndAsksNothing) {
  // Without make the log keeps its default state, with no rows, and the screen reports the missing
  // route.
  EXPECT_EQ(run("Enter \"y\""), -2);
  EXPECT_TRUE(shown(screens.at(0), "no route between the two airports")) << screens.at(0);
  EXPECT_FALSE(dir.exists("log.txt"));
}

}  // namespace
}  // namespace zav
