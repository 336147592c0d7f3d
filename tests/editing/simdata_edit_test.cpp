// The primary-airport editor with its runway table and the coordinate dialog, and the centre
// editor with its sectors, on the demo executable: one typed value changes only its own bytes,
// everything passed through is stored as read, and the saved executable differs nowhere else.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "editing_fixture.hpp"
#include "screen/procedures.hpp"
#include "simdata/centre_screen.hpp"
#include "simdata/coordinate_procs.hpp"
#include "simdata/frequency.hpp"
#include "simdata/primary_airport_screen.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {
namespace {

std::string tabs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "Tab ";
  return s;
}

class SimdataEdits : public zavtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    exe = Bytes("ZAV.EXE");
    foreign = Bytes("FOREIGN.ZAV");
    ASSERT_EQ(tables.open_simulator_tables(), 0);
    load_projection_parameters(projection, demo.path());
    coordinates.projection = &projection;
    screen.tables = &tables;
    centres.tables = &tables;
    bind_primary_procedures(screen);
    bind_centre_screen_procedures(centres);
    bind_coordinate_procedures(coordinates);
    StartKit(user_procedures());
    airports = tables.airports;
    centre_table = tables.centres;
  }
  // The saved files are the demo's again once `restore` puts the typed values back.
  void ExpectSavedFilesDifferOnlyIn(const std::function<void()>& restore) {
    ASSERT_EQ(tables.save_simulator_tables(), 0);
    EXPECT_NE(Bytes("ZAV.EXE"), exe) << "the typed values were saved";
    restore();
    ASSERT_EQ(tables.save_simulator_tables(), 0);
    EXPECT_EQ(Bytes("ZAV.EXE"), exe);
    EXPECT_EQ(Bytes("FOREIGN.ZAV"), foreign);
  }

  SimulatorTables tables{demo.path()};
  ProjectionParameters projection{};
  CoordinateContext coordinates;
  PrimaryAirportScreen screen;
  CentreScreenContext centres;
  PrimaryAirports airports{};
  Centres centre_table{};
  std::vector<std::uint8_t> exe, foreign;
};

TEST_F(SimdataEdits, EveryPrimaryAirportWithItsRunwaysKeepsAllButTheTypedFrequency) {
  // Frequency 5 typed; the runway table entered, a row inserted and deleted again (every row
  // moves and comes back), the first row's cells passed through; the coordinate dialog of the
  // first position opened and accepted as shown; the airport accepted.
  for (int k = 0; k < primary_airport_count; ++k) {
    const int typed =
        decode_frequency(airports[std::size_t(k)].frequency_5) == 12345 ? 12346 : 12345;
    tables.selected_airport = k;
    Keys("Enter " + tabs(3) + "F2 F10 " + tabs(11) + "\"" + std::to_string(typed) +
         "\" Tab Enter Ins F8 " + tabs(5) + "F10 F10");
    ASSERT_EQ(edit_primary_airport(screen), 0) << "airport " << k;
    const PrimaryAirport& after = tables.airports[std::size_t(k)];
    const auto diff = zavtest::differing(after, airports[std::size_t(k)]);
    EXPECT_TRUE(zavtest::only_within(diff, offsetof(PrimaryAirport, frequency_5), 2))
        << "airport " << k << ", first offset " << (diff.empty() ? 0 : diff[0]);
    EXPECT_EQ(after.frequency_5, encode_frequency(typed));
  }
  ExpectSavedFilesDifferOnlyIn([&] {
    for (int k = 0; k < primary_airport_count; ++k)
      tables.airports[std::size_t(k)].frequency_5 = airports[std::size_t(k)].frequency_5;
  });
}

TEST_F(SimdataEdits, StoredExtremesOfAnAirportAreAcceptedAsTheyStand) {
  PrimaryAirport& a = tables.airports[4];
  a.first_position = {0x7FFFFFFF, std::int32_t(0x80000000u), std::int16_t(-32768)};
  a.second_position = {-1, 1, 32767};
  a.height = -32768;
  a.frequency_1 = 0x7FFF;  // digits that are not decimal
  a.frequency_2 = 0xFFFF;
  a.runway_entry_count = 1;
  std::memset(a.runway_entries, 0, sizeof a.runway_entries);  // the table holds one entry
  a.runway_entries[0] = {{'X', 'Y', 'Z', 0}, -1, 0x7FFF, -32768, 32767, -32768, 0x1234};
  const PrimaryAirport before = a;
  tables.selected_airport = 4;
  Keys("Enter Tab \"Extreme\" " + tabs(14) + "Enter " + tabs(5) + "F10 F10");
  ASSERT_EQ(edit_primary_airport(screen), 0);
  const auto diff = zavtest::differing(a, before);
  std::string offsets;
  for (std::size_t o : diff) offsets += std::to_string(o) + " ";
  EXPECT_TRUE(zavtest::only_within(diff, offsetof(PrimaryAirport, name), sizeof a.name))
      << "differing offsets " << offsets;
}

TEST_F(SimdataEdits, CentresWithTheirSectorsKeepAllButTheTypedBound) {
  // Stored extremes in centre 9: bounds beyond the grid bias both ways, a frequency word that is
  // not decimal.
  Centre& x = tables.centres[9];
  x.min_north = -32768;
  x.max_north = 32767;
  x.sectors[0].frequency = 0x7FFF;
  x.sectors[3].min_east = -20000;
  const Centres before = tables.centres;
  // Every row's sectors entered and passed through, then centre 2's northern edge typed.
  std::string keys;
  for (int j = 0; j < centre_count; ++j) keys += "Tab Enter " + tabs(19) + "F10 " + tabs(5);
  keys += tabs(6 * 2 + 3) + "\"17000\" F10";
  Keys(keys);
  EXPECT_EQ(edit_control_centres(centres), kit::kCompletionChanged);
  for (int j = 0; j < centre_count; ++j) {
    const auto diff = zavtest::differing(tables.centres[std::size_t(j)], before[std::size_t(j)]);
    if (j != 2) {
      EXPECT_TRUE(diff.empty()) << "centre " << j << ", first offset " << diff[0];
      continue;
    }
    EXPECT_TRUE(zavtest::only_within(diff, offsetof(Centre, max_north), 2));
    EXPECT_EQ(tables.centres[2].max_north, 17000 - 16384);
  }
  ExpectSavedFilesDifferOnlyIn([&] { tables.centres = centre_table; });
}

}  // namespace
}  // namespace zav
