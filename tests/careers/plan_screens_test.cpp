// The flight-planning screens on the headless kit: the fuel plan's level steps, its print
// question and a bad aircraft type; the departure/destination screen's accept and abandon.
#include <gtest/gtest.h>

#include "support/headless_kit.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "airport_table_fixture.hpp"
#include "careers/depdest_screen.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/fuel_screen.hpp"
#include "kit/kit.hpp"
#include "support/tempdir.hpp"

namespace zav {
namespace {

class PlanScreens : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    StartKit();
  }
  // The screen the i-th scripted key acted on.
  const std::string& before_key(std::size_t i) const { return screens.at(i); }

};

// The screen line holding `text`.
std::string line_with(const std::string& screen, std::string_view text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return {};
  const std::size_t from = screen.rfind('\n', at);
  return screen.substr(from == std::string::npos ? 0 : from + 1,
                       screen.find('\n', at) - (from == std::string::npos ? 0 : from + 1));
}

FlightPlanRequest request(int type) {
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.departure = 2;
  req.destination = 5;
  req.aircraft_type = std::int16_t(type);
  req.payload_lb = 30000;
  req.distance = 1000;
  std::memcpy(req.departure_text, "ABC D", 6);
  std::memcpy(req.destination_text, "XYZ E", 6);
  return req;
}

TEST_F(PlanScreens, FuelPlanStepsBackToTheSamePlanAndPrintsOnlyOnYes) {
  zavtest::TempDir dir;
  const std::string report = (dir / "plan.txt").string();
  // Down a level and back, up at the highest level (nothing), leave, decline printing.
  Script("PgDn PgUp PgUp Esc \"n\"");
  EXPECT_EQ(plan_fuel(request(0), report, true), 330);

  const std::string& best = before_key(0);
  EXPECT_NE(best.find("ABC"), std::string::npos);
  EXPECT_NE(best.find("FL330"), std::string::npos);
  const std::string cruise = line_with(best, "║Cruise ");
  for (const char* value : {"2547", "8794", "01:43"})
    EXPECT_NE(cruise.find(value), std::string::npos) << cruise;
  EXPECT_NE(best.find("PgUp Level up"), std::string::npos);   // the keys on the help line
  EXPECT_NE(best.find("no speed limit"), std::string::npos);  // too fast at FL330 for the limit
  EXPECT_NE(before_key(1).find("FL320"), std::string::npos);
  EXPECT_EQ(before_key(2), best);
  EXPECT_EQ(before_key(3), best);
  EXPECT_NE(before_key(4).find("Print the flight plan?"), std::string::npos);
  EXPECT_FALSE(dir.exists("plan.txt"));

  // The limit switched on shows in the title; Yes writes the page of the plan shown.
  screens.clear();
  Script("PgDn Left Esc \"y\"");
  EXPECT_EQ(plan_fuel(request(0), report, false), 320);
  EXPECT_NE(before_key(2).find("300 kt limit"), std::string::npos);
  const std::string page = dir.read("plan.txt");
  EXPECT_NE(page.find("Cruise level 320"), std::string::npos) << page;
}

// The payload is shown with the plan, and stays on the screen when the level changes.
TEST_F(PlanScreens, TheFuelPlanShowsThePayloadItPlansWith) {
  zavtest::TempDir dir;
  for (std::int32_t payload : {30000, 1234}) {
    screens.clear();
    FlightPlanRequest req = request(0);
    req.payload_lb = payload;
    Script("PgDn Left Esc \"n\"");
    plan_fuel(req, (dir / "plan.txt").string(), true);
    const std::string text = "Payload " + std::to_string(payload) + " lb";
    for (int step : {0, 1, 2})
      EXPECT_NE(line_with(before_key(step), "Payload").find(text), std::string::npos)
          << step << "\n" << before_key(step);
  }
}

TEST_F(PlanScreens, TypeOutsideTheTableShowsTheMessageAndPlansNothing) {
  zavtest::TempDir dir;
  for (int type : {-1, 5}) {
    screens.clear();
    // A key for the message; a Yes that only a wrongly asked print question would take.
    Script("Enter \"y\"");
    EXPECT_EQ(plan_fuel(request(type), (dir / "plan.txt").string(), true), 0) << type;
    EXPECT_NE(before_key(0).find("no valid aircraft type"), std::string::npos) << type;
    EXPECT_FALSE(dir.exists("plan.txt")) << type;
  }
}

// A cruise longer than a plan's 16-bit minutes is refused, never shown wrapped; a distance the
// route list doubted is said before the plan.
TEST_F(PlanScreens, AFlightTooLongToHoldIsRefusedAndADoubtfulDistanceIsSaid) {
  zavtest::TempDir dir;
  const std::string report = (dir / "plan.txt").string();
  FlightPlanRequest far = request(0);
  far.distance = 40000;
  far.route_weather.wind[0] = {0, 1000, 0, 65535};  // a headwind at every level: 60 knots over ground
  EXPECT_TRUE(plan_too_long(far));
  far.distance = 30000;
  EXPECT_FALSE(plan_too_long(far)) << "30,000 minutes still fit";
  far.distance = 40000;
  Script("Enter \"y\"");
  EXPECT_EQ(plan_fuel(far, report, true), 0);
  EXPECT_NE(before_key(0).find("A flight of 40000 nm is too long to plan"), std::string::npos)
      << before_key(0);
  EXPECT_FALSE(dir.exists("plan.txt"));

  screens.clear();
  Script("Enter Esc \"n\"");
  EXPECT_EQ(plan_fuel(request(0), report, true, nullptr, true), 330);
  EXPECT_NE(before_key(0).find("the distance of 1000 nm may be short"), std::string::npos);
  EXPECT_NE(before_key(1).find("FL330"), std::string::npos) << "the plan follows";
}

TEST_F(PlanScreens, DepartureDestinationStoresOnAcceptOnly) {
  auto airports = testing::make_airports(testing::numbered_airports(30));
  // Aircraft one on (B747), payload 40000, departure one on; then accept or cancel.
  for (const char* end : {"F10", "Esc"}) {
    screens.clear();
    FlightPlanRequest req = request(1);
    const FlightPlanRequest before = req;
    Script(std::string("Right Tab \"40000\" Tab Right ") + end);
    const int code = ask_departure_destination(req, *airports);
    EXPECT_NE(before_key(0).find("A02 Airport 2 (X)"), std::string::npos) << before_key(0);
    EXPECT_NE(before_key(0).find("A05 Airport 5 (X)"), std::string::npos);
    EXPECT_NE(before_key(0).find("B767"), std::string::npos);
    if (std::string(end) == "Esc") {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(std::memcmp(&req, &before, sizeof req), 0);
      continue;
    }
    EXPECT_EQ(code, 128);
    EXPECT_EQ(+req.aircraft_type, 2);
    EXPECT_EQ(+req.payload_lb, 40000);
    EXPECT_EQ(+req.departure, 3);
    EXPECT_EQ(+req.destination, 5);
    EXPECT_EQ(+req.distance, 1000);  // the screen leaves the route to the command loop
  }
}

}  // namespace
}  // namespace zav
