// The control-centre editor on the headless backend: a row's airport and area, the sector
// sub-form behind each row, and what accepting or abandoning keeps.
#include "simdata/centre_screen.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screen/procedures.hpp"
#include "simdata/frequency.hpp"
#include "support/headless_kit.hpp"

namespace zav {
namespace {

// Moves from the first field of "center" to the airport choice of `row` (six fields a row).
std::string to_row(int row) {
  std::string s;
  for (int i = 0; i < 6 * row; ++i) s += "Tab ";
  return s;
}

class CentreScreen : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    for (int k = 0; k < primary_airport_count; ++k)
      std::snprintf(tables.airports[std::size_t(k)].name, 20, "%c%s", 'A' + k, "irfield");
    for (int j = 0; j < centre_count; ++j) {
      Centre& c = tables.centres[std::size_t(j)];
      c = {std::int16_t(100 * j),
           std::int16_t(100 * j + 50),
           std::int16_t(-100 * j),
           std::int16_t(-100 * j + 50),
           0,
           std::int16_t(j),
           0,
           {}};
      for (int s = 0; s < 4; ++s)
        c.sectors[s] = {std::int16_t(10 * s), std::int16_t(10 * s + 5), std::int16_t(j),
                        std::int16_t(j + 1), encode_frequency(12000 + 100 * j + s)};
    }
    tables.centres[3].airport_index = 5;
    ctx.tables = &tables;
    bind_centre_screen_procedures(ctx);
    StartKit(user_procedures());
    before = tables.centres;
  }
  int run(const std::string& script) {
    Script(script);
    return edit_control_centres(ctx);
  }
  bool shown(const std::string& text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  bool same(int j) const {
    return std::memcmp(&tables.centres[std::size_t(j)], &before[std::size_t(j)], sizeof(Centre)) ==
           0;
  }

  SimulatorTables tables;
  CentreScreenContext ctx;
  Centres before{};
};

// Row 3: airport "Airfield" (index 0) chosen by type-ahead, the default sector's southern edge
// and the row's area typed, both forms accepted.
const std::string kEditRow3 = to_row(3) +
                              "\"A\" Tab Enter \"17000\" Tab Tab Tab Tab \"12345\" F10 "
                              "Tab \"16384\" Tab \"17000\" Tab \"16000\" Tab \"16500\" ";

TEST_F(CentreScreen, AcceptStoresAirportAreaAndSectorsOfTheRowsCentre) {
  EXPECT_EQ(run(kEditRow3 + "F10"), kit::kCompletionChanged);
  EXPECT_TRUE(shown(" 3 Firfield"));                                   // index 5 is the sixth name
  EXPECT_TRUE(shown(" Default  16387  16388   16414  16419  12303"));  // Sector 3 in the first row

  const Centre& c = tables.centres[3];
  EXPECT_EQ(c.airport_index, 0);
  EXPECT_EQ(c.min_north, 0);
  EXPECT_EQ(c.max_north, 616);
  EXPECT_EQ(c.min_east, -384);
  EXPECT_EQ(c.max_east, 116);
  EXPECT_EQ(c.sectors[3].min_north, 17000 - 16384);
  EXPECT_EQ(c.sectors[3].frequency, encode_frequency(12345));
  EXPECT_EQ(std::memcmp(c.sectors, before[3].sectors, 3 * sizeof(Sector)), 0);
  for (int j = 0; j < centre_count; ++j) {
    if (j != 3) {
      EXPECT_TRUE(same(j)) << j;
    }
  }
}

// An edge typed beyond what the 16-bit grid value holds is refused; one the record holds beyond
// the grid bias stays as it stands when the form is accepted.
TEST_F(CentreScreen, EdgesTakeWhatTheRecordHolds) {
  tables.centres[0].min_north = -20000;  // shown as 61920
  tables.centres[0].max_north = 20000;   // shown as 36384
  before = tables.centres;
  EXPECT_EQ(run(to_row(1) + "Tab Tab \"49152\" F10"), kit::kCompletionAbandoned);
  EXPECT_TRUE(shown("between 0 and 49151"));
  EXPECT_EQ(run(to_row(1) + "Tab Tab \"49151\" F10"), kit::kCompletionChanged);
  EXPECT_EQ(tables.centres[1].min_north, 32767);
  EXPECT_TRUE(same(0)) << "the stored edges of centre 0 were accepted as they stand";
}

TEST_F(CentreScreen, AbandonedFormsChangeNothing) {
  // The sub-form left with Esc, then the editor.
  const std::string script = to_row(3) + "\"A\" Tab Enter \"17000\" Esc Tab \"17000\" Esc";
  EXPECT_NE(run(script), kit::kCompletionChanged);
  for (int j = 0; j < centre_count; ++j) EXPECT_TRUE(same(j)) << j;
}

// Sector changes reach the table however the sub-form and the editor are left, and the editor
// then answers "changed" so that the command loop marks them for saving.
TEST_F(CentreScreen, SectorChangesStayHoweverTheFormsAreLeft) {
  // "A" chooses the row's airport, which only an accepted editor stores.
  const struct {
    const char* how;
    std::string keys;
    int airport;
  } cases[] = {
      {"sub-form accepted, editor abandoned", "\"A\" Tab Enter \"17000\" F10 Esc", 7},
      {"sub-form left with Esc, editor abandoned", "\"A\" Tab Enter \"17000\" Tab Esc Esc", 7},
      {"sub-form left with Esc, editor accepted", "\"A\" Tab Enter \"17000\" Tab Esc F10", 0},
  };
  for (const auto& c : cases) {
    tables.centres = before;
    EXPECT_EQ(run(to_row(7) + c.keys), kit::kCompletionChanged) << c.how;
    EXPECT_EQ(tables.centres[7].sectors[3].min_north, 17000 - 16384) << c.how;
    EXPECT_EQ(tables.centres[7].airport_index, c.airport) << c.how;
    for (int j = 0; j < centre_count; ++j) {
      if (j != 7) {
        EXPECT_TRUE(same(j)) << c.how << " " << j;
      }
    }
  }
  // A sub-form passed through without a change marks nothing.
  tables.centres = before;
  EXPECT_NE(run(to_row(7) + "\"A\" Tab Enter Esc Esc"), kit::kCompletionChanged);
  for (int j = 0; j < centre_count; ++j) EXPECT_TRUE(same(j)) << j;
}

TEST_F(CentreScreen, AnAirportIndexOutsideTheTableIsKept) {
  tables.centres[2].airport_index = 40;
  before = tables.centres;
  EXPECT_EQ(run(to_row(2) + "Tab Tab \"16000\" F10"), kit::kCompletionChanged);
  EXPECT_EQ(tables.centres[2].airport_index, 40);
  EXPECT_EQ(tables.centres[2].min_north, -384);
}

}  // namespace
}  // namespace zav
