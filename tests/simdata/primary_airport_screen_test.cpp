// The primary-airport editor on the headless kit: choosing, accepting and cancelling, the runway
// table and its limits, the runway-name list's add and delete; the editor's unit conversions.
#include "simdata/primary_airport_screen.hpp"

#include <gtest/gtest.h>

#include "support/headless_kit.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.hpp"
#include "sample_tables.hpp"
#include "screen/procedures.hpp"
#include "simdata/frequency.hpp"

namespace zav {
namespace {

constexpr double kVariation = -5.0;

class PrimaryScreen : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    tables.airports = zavtest::sample_airports();
    original = tables.airports;
    screen.tables = &tables;
    screen.variation = [](int, int) { return kVariation; };
    bind_primary_procedures(screen);
    StartKit(user_procedures());
  }
  int run(std::string_view script) {
    std::string err;
    EXPECT_TRUE(backend.LoadScript(script, &err)) << err;
    return edit_primary_airport(screen);
  }
  bool shown(std::string_view text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  static bool same(const PrimaryAirport& a, const PrimaryAirport& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  static std::vector<std::string> names(const PrimaryAirport& a) {
    std::vector<std::string> v;
    for (int i = 0; i < a.runway_name_count; ++i) v.emplace_back(a.runway_names[i]);
    return v;
  }

  zavtest::TempDir dir;
  SimulatorTables tables{dir.path()};
  PrimaryAirports original{};
  PrimaryAirportScreen screen;
};

// Fields of "primairports" in Tab order from the code: name 1, frequency 1 at 10, the runway
// table 15, the runway names 16.
constexpr const char* kToFrequency1 = "Tab Tab Tab Tab Tab Tab Tab Tab Tab ";
constexpr const char* kToRunways = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ";
constexpr const char* kToNames = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ";

// A typed value the record cannot hold is refused with the field's range instead of being
// held at the record's limit or encoded wrongly; the airport stays as it was. The accepted
// limits store the record's extremes.
TEST_F(PrimaryScreen, ValuesTheRecordCannotHoldAreRefused) {
  const struct {
    const char* field;  // Tabs from the code
    const char* typed;
    bool refused;
    const char* range;
  } cases[] = {
      {"Tab Tab Tab ", "99999", true, "between -16384 and 49152"},
      {"Tab Tab Tab Tab ", "-16385", true, "between -16384 and 49152"},
      {"Tab Tab Tab ", "49152", false, ""},
      {"Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ", "18000", true, "between 10000 and 17999"},
      {"Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ", "17999", false, ""},
  };
  for (const auto& c : cases) {
    tables.airports = original;
    tables.selected_airport = 0;
    screens.clear();
    const int result = run(std::string("Enter ") + c.field + "\"" + c.typed + "\" F10");
    EXPECT_EQ(result, c.refused ? -2 : 0) << c.typed;
    if (c.refused) {
      EXPECT_TRUE(same(tables.airports[0], original[0])) << c.typed;
      EXPECT_TRUE(shown(c.range)) << c.typed;
    }
  }
  EXPECT_EQ(tables.airports[0].frequency_1, encode_frequency(17999));
  tables.airports = original;
  run(std::string("Enter Tab Tab Tab \"49152\" F10"));
  EXPECT_EQ(tables.airports[0].first_position.north, 0x7FFFFFFF);
}

TEST_F(PrimaryScreen, AcceptStoresTheEditsAndKeepsTheRest) {
  tables.selected_airport = 1;
  const int result =
      run(std::string("Down Down Enter Tab \"Harbour\" ") + kToFrequency1 + "\"11850\" F10");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tables.selected_airport, 3);

  PrimaryAirport expected = original[3];
  zavtest::set_text(expected.name, sizeof expected.name, "Harbour");
  expected.frequency_1 = encode_frequency(11850);
  // The positions, shown as floats without the 7/65536 below their precision, stay as stored.
  EXPECT_TRUE(same(tables.airports[3], expected))
      << tables.airports[3].name << " " << tables.airports[3].second_position.heading;
  for (int k = 0; k < primary_airport_count; ++k) {
    if (k == 3) continue;
    EXPECT_TRUE(same(tables.airports[k], original[k])) << k;
  }
}

TEST_F(PrimaryScreen, CancellingLeavesTheTablesAsTheyWere) {
  struct Case {
    const char* what;
    std::string script;
    int result;
    int selected;
    bool editor_opened;
  };
  const Case cases[] = {
      {"choice cancelled", "Down Down Esc", 1, 0, false},
      {"editor cancelled", "Down Enter Tab \"Changed\" Esc", -2, 1, true},
      // The runway table was kept and left, then the editor cancelled.
      {"runways kept, editor cancelled",
       std::string("Enter ") + kToRunways + "Enter \"XYZ\" F10 Tab Esc", -2, 0, true},
      {"accepted without a change", "Enter F10", -2, 0, true},
  };
  for (const Case& c : cases) {
    tables.airports = original;
    tables.selected_airport = 0;
    screens.clear();
    EXPECT_EQ(run(c.script), c.result) << c.what;
    EXPECT_EQ(tables.selected_airport, c.selected) << c.what;
    for (int k = 0; k < primary_airport_count; ++k)
      EXPECT_TRUE(same(tables.airports[k], original[k])) << c.what << " " << k;
    EXPECT_EQ(shown("Foreign name:"), c.editor_opened) << c.what;
  }
}

TEST_F(PrimaryScreen, RunwayTableStoresTrueHeadingsAndAddsRows) {
  // Row 0: name, heading 45 magnetic, frequency; then down two rows to the empty one below the
  // last and give it a frequency.
  EXPECT_EQ(run(std::string("Enter ") + kToRunways +
                "Enter \"04R\" Tab \"45\" Tab \"11155\" Down Down \"11200\" F10 F10"),
            0);
  const PrimaryAirport& a = tables.airports[0];
  ASSERT_EQ(a.runway_entry_count, 3);
  const RunwayEntry e0 = a.runway_entries[0], e1 = a.runway_entries[1], e2 = a.runway_entries[2];
  EXPECT_STREQ(e0.name, "04R");
  EXPECT_EQ(e0.heading, 9100);  // 45 + 5 degrees: trunc(50.005 * 182)
  EXPECT_EQ(e0.frequency, encode_frequency(11155));
  EXPECT_EQ(e0.length_m, original[0].runway_entries[0].length_m);
  EXPECT_EQ(e0.east, original[0].runway_entries[0].east);
  EXPECT_EQ(std::memcmp(&e1, &original[0].runway_entries[1], sizeof e1), 0);  // -100 degrees
  EXPECT_EQ(e2.frequency, encode_frequency(11200));
  EXPECT_EQ(names(a), (std::vector<std::string>{"09L", "27R"}));
  EXPECT_TRUE(shown("■ Runway table"));
}

// A runway row added and left empty is dropped on accept: it is neither stored (frequency 0,
// position -16384) nor converted (no variation is looked up at the grid's corner).
TEST_F(PrimaryScreen, ARunwayRowAddedAndLeftEmptyIsDropped) {
  std::vector<std::pair<int, int>> looked_up;
  screen.variation = [&](int east, int north) {
    looked_up.emplace_back(east, north);
    return kVariation;
  };
  for (const char* keys : {"Ins", "Down Ins", "Down Down Tab", "Ins Ins Down Down Down Ins"}) {
    SCOPED_TRACE(keys);
    tables.airports = original;
    looked_up.clear();
    run(std::string("Enter ") + kToRunways + "Enter " + keys + " F10 F10");
    const PrimaryAirport& a = tables.airports[0];
    ASSERT_EQ(a.runway_entry_count, 2);
    for (int i = 0; i < 2; ++i) {
      const RunwayEntry &e = a.runway_entries[i], &o = original[0].runway_entries[i];
      EXPECT_STREQ(e.name, o.name);
      EXPECT_EQ(e.frequency, o.frequency);
      EXPECT_EQ(e.length_m, o.length_m);
      EXPECT_EQ(e.north, o.north);
      EXPECT_EQ(e.east, o.east);
    }
    for (auto [e, n] : looked_up) EXPECT_FALSE(e == 0 && n == 0);
  }
  // A row added with only a name is a runway.
  tables.airports = original;
  EXPECT_EQ(run(std::string("Enter ") + kToRunways + "Enter Ins \"36\" F10 F10"), 0);
  ASSERT_EQ(tables.airports[0].runway_entry_count, 3);
  EXPECT_STREQ(tables.airports[0].runway_entries[0].name, "36");
}

TEST_F(PrimaryScreen, RunwaysPastTheTablesEightRowsAreKept) {
  PrimaryAirport& a = tables.airports[0];
  a.runway_entry_count = 10;
  for (int i = 0; i < 10; ++i) {
    a.runway_entries[i] = original[0].runway_entries[0];
    a.runway_entries[i].length_m = std::int16_t(1000 + i);
  }
  // A full table takes no further row; delete row 0 and keep the table.
  EXPECT_EQ(run(std::string("Enter ") + kToRunways + "Enter Ins F8 F10 F10"), 0);
  ASSERT_EQ(a.runway_entry_count, 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a.runway_entries[i].length_m, 1001 + i) << i;

  // Deleting the only row leaves the airport without runways.
  tables.airports = original;
  tables.airports[0].runway_entry_count = 1;
  screens.clear();
  EXPECT_EQ(run(std::string("Enter ") + kToRunways + "Enter F8 F10 F10"), 0);
  EXPECT_EQ(tables.airports[0].runway_entry_count, 0);
}

TEST_F(PrimaryScreen, RunwayNamesAreAddedAndDeletedThroughTheList) {
  // Add "18" before the current name, delete the current one (09L) on Yes, mark both that are
  // left and decline their deletion.
  EXPECT_EQ(
      run(std::string("Enter ") + kToNames + "Ins \"18\" Enter F8 \"y\" F9 Down F9 F8 \"n\" F10"),
      0);
  EXPECT_EQ(names(tables.airports[0]), (std::vector<std::string>{"18", "27R"}));
  EXPECT_TRUE(shown("Delete this runway name?"));
  EXPECT_TRUE(shown("Delete the 2 marked runway names?"));

  // A name inserted alone is a change of the airport.
  tables.airports = original;
  EXPECT_EQ(run(std::string("Enter ") + kToNames + "Ins \"36\" Enter F10"), 0);
  EXPECT_EQ(names(tables.airports[0]), (std::vector<std::string>{"36", "09L", "27R"}));

  // An empty answer and a cancelled prompt add nothing.
  tables.airports = original;
  EXPECT_EQ(run(std::string("Enter ") + kToNames + "Ins Enter Ins \"XX\" Esc F10"), -2);
  EXPECT_EQ(names(tables.airports[0]), (std::vector<std::string>{"09L", "27R"}));
}

TEST_F(PrimaryScreen, ThirtyTwoRunwayNamesAreTheLimit) {
  PrimaryAirport& a = tables.airports[0];
  a.runway_name_count = max_runway_names;
  for (int i = 0; i < max_runway_names; ++i)
    zavtest::set_text(a.runway_names[i], 4, std::to_string(i));
  EXPECT_EQ(run(std::string("Enter ") + kToNames + "Ins Enter F8 \"y\" Ins \"NEW\" Enter F10"), 0);
  EXPECT_TRUE(shown("at most 32 runway names"));
  ASSERT_EQ(a.runway_name_count, max_runway_names);
  EXPECT_STREQ(a.runway_names[0], "NEW");  // room again once one was deleted
  EXPECT_STREQ(a.runway_names[1], "1");
}

TEST(PrimaryUnits, ShownAndStoredValues) {
  const PositionVariation west5 = [](int, int) { return -5.0; };
  const PositionVariation none;
  EXPECT_FLOAT_EQ(shown_heading(0, 0, 0, west5), 355.0f);
  EXPECT_EQ(stored_heading(355.0f, 0, 0, west5), 0);
  // Headings from 180 degrees true on are the record's negative values, and keep them.
  for (int h : {-546, -18200, -1, 32000, 9100, 1})
    EXPECT_EQ(stored_heading(shown_heading(std::int16_t(h), 9, 9, west5), 9, 9, west5), h) << h;
  EXPECT_EQ(stored_heading(270.0f, 0, 0, none), -90 * 182);

  // 180 degrees true goes with the higher headings, whatever the float's last bit: 179.7 shown
  // at a variation of -0.3 is 179.99999... before the nudge.
  for (double variation : {0.0, -0.3, 2.5, -7.1}) {
    const PositionVariation at = [variation](int, int) { return variation; };
    const struct {
      int true_degrees;
      std::int16_t stored;
    } cases[] = {{179, 179 * 182}, {180, -180 * 182}, {181, -179 * 182}};
    for (const auto& c : cases) {
      const float shown = float(c.true_degrees + variation);
      EXPECT_EQ(stored_heading(shown, 0, 0, at), c.stored) << c.true_degrees << " at " << variation;
      EXPECT_NEAR(shown_heading(c.stored, 0, 0, at), shown, 1e-4)
          << c.true_degrees << " at " << variation;
    }
  }

  EXPECT_FLOAT_EQ(shown_position(0), 16384.0f);
  EXPECT_EQ(stored_position(16385.5f), 98304);
  EXPECT_EQ(stored_position(16383.5f), -32768);
  EXPECT_EQ(shown_height(0), 2000);
  EXPECT_EQ(stored_height(2328), 100);
  EXPECT_EQ(feet_of_metres(2000), 6560);
  EXPECT_EQ(metres_of_feet(6560), 2000);
}

// Heights and lengths round to the nearest unit both ways, below zero as above it: every stored
// value comes back from what it shows, and a typed value comes back as typed wherever a metre can
// hold it. The expectations are computed here with the plain nearest-integer rounding.
TEST(PrimaryUnits, HeightsAndLengthsRoundToTheNearestUnit) {
  EXPECT_EQ(stored_height(130), -570) << "130 ft shown is 1870 ft below the shown zero";
  EXPECT_EQ(shown_height(-570), 130);
  EXPECT_EQ(shown_height(-5), 1984);  // -16.4 ft
  EXPECT_EQ(shown_height(5), 2016);   // 16.4 ft
  EXPECT_EQ(metres_of_feet(-1), 0);
  EXPECT_EQ(metres_of_feet(-2), -1);  // -0.61 m
  EXPECT_EQ(metres_of_feet(2), 1);
  for (int m = -3000; m <= 3000; ++m) {
    const std::int16_t metres = std::int16_t(m);
    const std::int16_t feet = feet_of_metres(metres);
    ASSERT_EQ(feet, std::lround(m * 3.28)) << m;
    ASSERT_EQ(metres_of_feet(feet), metres) << m;
    ASSERT_EQ(shown_height(metres), std::lround(m * 3.28) + 2000) << m;
    ASSERT_EQ(stored_height(shown_height(metres)), metres) << m;
  }
  for (int f = -9000; f <= 9000; ++f) {
    const std::int16_t feet = std::int16_t(f);
    // The stored constant 0.3048780487804878 is a hair under 1 / 3.28, so 41 ft is 12 m.
    ASSERT_EQ(metres_of_feet(feet), std::lround(f * 0.3048780487804878L)) << f;
    ASSERT_EQ(stored_height(feet), std::lround((f - 2000) * 0.3048780487804878L)) << f;
    // A typed value the metres can hold (one some stored value shows) comes back as typed.
    if (feet_of_metres(metres_of_feet(feet)) == f) {
      EXPECT_EQ(shown_height(stored_height(std::int16_t(f + 2000))), f + 2000) << f;
    }
  }
}

}  // namespace
}  // namespace zav
