// The assignment prompt, editor and view driven by scripted keys on the headless backend, with
// the program's resource library and procedure table.
#include "careers/assignment_screens.hpp"

#include <gtest/gtest.h>

#include "support/headless_kit.hpp"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "airport_table_fixture.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

using testing::make_airports;

constexpr int kYear = 2024;

class AssignmentScreens : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    airports = make_airports(
        "AAA Alpha (A) 09 27 ; closed\n"
        "BBB Bravo (B) 04 22 13\n"
        "CCC Charlie (C) 18\n"
        "DDD Delta without runways\n");
    ctx.record = &rec;
    ctx.airports = airports.get();
    bind_career_procedures(ctx);
    StartKit(user_procedures());
  }
  bool Shown(std::string_view text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Assignment 7: AAA to BBB, runway 13, an aircraft 0, switches 0xFF, weights and a
  // departure weather block whose uninterpreted bytes must come through.
  static CareerRecord sample() {
    CareerRecord r{};
    r.departure = 0;
    r.destination = 1;
    r.month = 6;
    r.day = 15;
    r.hour = 14;
    r.minute = 30;
    r.aircraft = 0;
    r.payload_kg = 2000;
    r.option = 3;
    r.number = 77;
    r.runway = 2;
    r.switches = 0xFF;
    r.weight_kg = 1000;
    std::memset(r.departure_weather.kept36, 0xAB, sizeof r.departure_weather.kept36);
    r.departure_weather.kept0[0] = 0x5A;
    r.departure_weather.pressure = 15744;  // 29.92 inHg
    r.departure_weather.condition = 2;
    return r;
  }

  static bool same(const CareerRecord& a, const CareerRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  std::unique_ptr<AirportTable> airports;
  CareerRecord rec{};
  CareerScreenContext ctx;
};

// Tabs from the departure list (the first field the cursor takes) to the departure weather.
constexpr std::string_view kToDepartureWeather = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ";

TEST_F(AssignmentScreens, SelectAssignmentKeepsTheNumberAndClampsIt) {
  struct Case {
    std::uint16_t start;
    const char* keys;
    std::uint16_t number;
    bool abandoned;
  };
  const Case cases[] = {
      {5, "\"42\" Enter", 42, false}, {5, "\"96\" Enter", 96, false}, {5, "\"0\" Enter", 1, false},
      {5, "\"97\" Enter", 1, false},  {5, "\"-3\" Enter", 1, false},  {12, "Esc", 12, true},
      {200, "Esc", 1, true},  // stored back, clamped, even when abandoned
  };
  for (const Case& c : cases) {
    Script(c.keys);
    std::uint16_t n = c.start;
    const int code = select_assignment(n);
    EXPECT_EQ(n, c.number) << c.keys;
    EXPECT_EQ(code == 1 || code == -2, c.abandoned) << c.keys << " gave " << code;
  }
}

TEST_F(AssignmentScreens, AcceptedEditStoresTheFieldsAndTheWeatherPanel) {
  rec = sample();
  CareerRecord want = rec;
  // departure AAA -> BBB; destination BBB -> CCC, whose only runway is 18; aircraft -> B767;
  // payload 5,000 lb; departure weather 30.00 inHg and 50 F.
  Script(std::string("Right Tab Right Tab Right Tab \"5000\" ") +
         "Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter \"30\" Tab \"50\" F10 F10");
  const int code = edit_assignment(ctx, 7, kYear);
  EXPECT_EQ(code & 128, 128);
  want.departure = 1;
  want.destination = 2;
  want.aircraft = 2;
  want.payload_kg = 2270;  // 5,000 x 454 / 1000
  want.runway = 0;         // the record's runway 2 is past CCC's list: its last runway
  // Untouched: the switches byte 0xFF and the 1,000 kg shown as 2,202 lb stay as stored.
  want.departure_weather.pressure = 16400;
  want.departure_weather.temperature = 10 * 256;
  EXPECT_TRUE(same(rec, want));
  EXPECT_EQ(rec.departure_weather.kept36[95], 0xAB);
  EXPECT_TRUE(Shown("Landing runway: 18"));
  EXPECT_EQ(ctx.editor, nullptr);
}

// Payloads and weights are never negative, as on the departure/destination screen.
TEST_F(AssignmentScreens, NegativeWeightsAreRefused) {
  const struct {
    const char* keys;
    bool refused;
  } cases[] = {
      {"Tab Tab Tab \"-5\" F10", true},
      {"Tab Tab Tab Tab Tab Tab Tab Tab \"-1\" F10", true},
      {"Tab Tab Tab \"0\" F10", false},
  };
  for (const auto& c : cases) {
    rec = sample();
    const CareerRecord before = rec;
    screens.clear();
    Script(c.keys);
    const int code = edit_assignment(ctx, 7, kYear);
    EXPECT_EQ(code == -2 || code == 1, c.refused) << c.keys;
    EXPECT_EQ(same(rec, before), c.refused) << c.keys;
    EXPECT_EQ(Shown("between 0 and"), c.refused) << c.keys;
  }
}

TEST_F(AssignmentScreens, AbandonedEditKeepsTheRecordButTheWeatherLeftIsWritten) {
  rec = sample();
  const CareerRecord before = rec;
  Script("Right Tab \"9999\" Esc");
  EXPECT_EQ(edit_assignment(ctx, 7, kYear), 1);
  EXPECT_TRUE(same(rec, before));

  // Leaving the weather field writes the panel at once, before the run ends.
  Script(std::string(kToDepartureWeather) + "Enter \"30\" F10 Tab Esc");
  EXPECT_EQ(edit_assignment(ctx, 7, kYear), 1);
  CareerRecord want = before;
  want.departure_weather.pressure = 16400;
  EXPECT_TRUE(same(rec, want));
}

TEST_F(AssignmentScreens, AltitudeThatDoesNotFitIsRefusedAndThePanelReopensOnIt) {
  rec = sample();
  rec.departure_weather.altitude_b = 1000;
  // Altitude B is the fourth field of the panel; the panel is left from the field after it.
  // The message waits for a key (Enter); the cursor stays on the weather field, whose panel
  // then opens on altitude B again.
  Script(std::string(kToDepartureWeather) +
         "Enter Tab Tab Tab \"214956\" Tab F10 Tab Enter "
         "F10 Enter "
         "Enter \"1000\" F10 F10");
  const int code = edit_assignment(ctx, 7, kYear);
  EXPECT_TRUE(Shown("An altitude of 214956 ft is too high"));
  EXPECT_EQ(code & 128, 128);
  EXPECT_EQ(rec.departure_weather.altitude_b, 304);  // 1,000 ft, never the wrapped value
}

TEST_F(AssignmentScreens, EmptyAirportDatabaseKeepsTheAirportsOfTheRecord) {
  auto empty = std::make_unique<AirportTable>();
  ctx.airports = empty.get();
  rec = sample();
  rec.departure = 4;
  rec.destination = 9;
  Script("F10");
  edit_assignment(ctx, 7, kYear);
  EXPECT_EQ(rec.departure, 4);
  EXPECT_EQ(rec.destination, 9);
  EXPECT_EQ(rec.runway, 2);
}

TEST_F(AssignmentScreens, ViewBrowseKeysAndMouse) {
  rec = sample();
  const CareerRecord before = rec;
  // The view's window starts on screen row 2: field 0 is on row 3, the panels on 10-12.
  struct Case {
    const char* keys;
    int code;
  };
  const Case cases[] = {
      {"PgUp", 20},         {"PgDn", 21},        {"Home", 16},
      {"End", 17},          {"Esc", 0},          {"Left Right Up Down PgDn", 21},
      {"mouse:2:3:20", 20}, {"mouse:2:8:20", 0}, {"mouse:1:3:20", 21},
      {"Enter", 1},  // any other key: the command loop shows the same record again
  };
  for (const Case& c : cases) {
    Script(c.keys);
    EXPECT_EQ(view_assignment(rec, 7, *airports, kYear), c.code) << c.keys;
  }
  EXPECT_TRUE(same(rec, before));
}

TEST_F(AssignmentScreens, ViewStepsThroughTheWeatherPanels) {
  rec = sample();
  rec.route_weather.temperature = 15 * 256;
  auto titled = [&](std::size_t step, std::string_view title) {
    return step < screens.size() && screens[step].find(title) != std::string::npos;
  };
  // Screens before each key: destination first, then back to en route and departure, which
  // stays; a click on the en-route row shows it.
  Script("Left Left Left mouse:1:11:20 Esc");
  EXPECT_EQ(view_assignment(rec, 7, *airports, kYear), 0);
  ASSERT_GE(screens.size(), 5u);
  EXPECT_TRUE(titled(0, "Destination weather"));
  EXPECT_TRUE(titled(1, "En-route weather"));
  EXPECT_NE(screens[1].find("Temperature:   59\u00b0F"), std::string::npos);
  EXPECT_TRUE(titled(2, "Departure weather"));
  EXPECT_NE(screens[2].find("Pressure:   29.92 inHg"), std::string::npos);
  EXPECT_TRUE(titled(3, "Departure weather"));
  EXPECT_TRUE(titled(4, "En-route weather"));
  // The record shown: airports through their display procedure, the first aircraft, both
  // switches, the payload in pounds.
  EXPECT_NE(screens[0].find("AAA Alpha (A)"), std::string::npos);
  EXPECT_NE(screens[0].find("BBB Bravo (B)"), std::string::npos);
  EXPECT_NE(screens[0].find("B737"), std::string::npos);
  EXPECT_NE(screens[0].find("4405 lb"), std::string::npos);
  EXPECT_NE(screens[0].find("2024-06-15"), std::string::npos);
}

TEST_F(AssignmentScreens, ListairportsProcedureCutsToTheBuffer) {
  const kit::UserProcedure* p =
      kit::ProcFind(user_procedures(), user_procedure_count(), "listairports");
  ASSERT_NE(p, nullptr);
  auto display = std::get<kit::DisplayProc>(p->routine);
  kit::ListHeader h{};
  kit::ListSelect(&h);
  const kit::ListNode paris = kit::ListInsert(0, "ABC", "Paris (F)");
  const kit::ListNode bare = kit::ListInsert(0, "XYZ");
  char buf[32];
  EXPECT_EQ(display(p->context, paris, 0, buf, 6), 1);
  EXPECT_STREQ(buf, "ABC P");
  EXPECT_EQ(display(p->context, paris, 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "ABC Paris (F)");
  EXPECT_EQ(display(p->context, bare, 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "XYZ ");
}

}  // namespace
}  // namespace zav
