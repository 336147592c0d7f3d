// The latitude/longitude switch of coordinate pairs: the edit key on a north or east field
// shows the pair in "gx7coord", and a changed latitude comes back as converted grid values.
#include "simdata/coordinate_procs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "screen/procedures.hpp"
#include "simdata/centre_screen.hpp"
#include "simdata/projection.hpp"

namespace zav {
namespace {

#pragma pack(push, 1)
struct CoordTestData {
  float north, east;
  std::uint16_t rows;
  std::int16_t cells[3][2];  // north, east
};
#pragma pack(pop)
static_assert(sizeof(CoordTestData) == 22);
static_assert(offsetof(CoordTestData, east) == 4 && offsetof(CoordTestData, rows) == 8 &&
              offsetof(CoordTestData, cells) == 10);

class CoordinateProcs : public ::testing::Test {
 protected:
  void SetUp() override {
    coords.projection = &projection;
    bind_coordinate_procedures(coords);
    centres.tables = &tables;
    bind_centre_screen_procedures(centres);
    kit::KitOptions o;
    o.folder = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
    o.extra_files = {std::string(ZAV_SOURCE_DIR) + "/tests/simdata/coordinate_forms.toml"};
    o.backend = &backend;
    o.procedures = user_procedures();
    ASSERT_NE(kit::KitStart(o), nullptr);
    kit::KitSetExitHandler([](int) {});
    backend.OnStep([this](const std::string& s) { screens.push_back(s); });
  }
  // The procedure table outlives the fixture: no name may keep pointing at its contexts.
  void TearDown() override {
    backend.OnStep(nullptr);
    kit::KitEnd();
    reset_user_procedures();
  }
  void script(const std::string& s) {
    std::string error;
    ASSERT_TRUE(backend.LoadScript(s, &error)) << error;
  }
  // Whether a screen shows `words`, runs of blanks counting as one.
  bool shown(const std::string& words) const {
    for (const std::string& s : screens) {
      std::string flat;
      for (char ch : s)
        if (ch != ' ' || flat.empty() || flat.back() != ' ') flat += ch;
      if (flat.find(words) != std::string::npos) return true;
    }
    return false;
  }
  // The pair shown 16484 / 16584 (north 100, east 200) with its latitude made 41 degrees.
  GridPoint moved_north() const {
    GeoAngle lat, lon;
    const char h = grid_to_geographic(projection, lat, lon, {16484 * 65536, 16584 * 65536});
    lat.degrees = 41;
    return geographic_to_grid(projection, h, lat, lon);
  }
  CoordTestData run_test_form(const CoordTestData& in, const std::string& keys) {
    script(keys);
    kit::Form* form = kit::FormLoad(kit::KitLibrary(), "coordtest");
    CoordTestData out{};
    if (!form) return out;
    kit::FormPut(form, in);
    kit::FormRun(form);
    kit::FormGet(form, out);
    kit::FormFree(form);
    return out;
  }

  ProjectionParameters projection;  // the built-in values
  CoordinateContext coords;
  SimulatorTables tables;
  CentreScreenContext centres;
  kit::HeadlessBackend backend;
  std::vector<std::string> screens;
};

TEST_F(CoordinateProcs, AreaCornerShowsLatitudeLongitudeAndStoresTheConvertedPair) {
  Centre& c = tables.centres[0];
  c.min_north = 100;
  c.min_east = 200;
  // min_north is the third field of the row; its east partner two fields after it.
  script("Tab Tab F2 \"41\" F10 F10");
  EXPECT_EQ(edit_control_centres(centres), kit::kCompletionChanged);
  EXPECT_TRUE(shown("Latitude: 40 14 "));
  // Each longitude value stands under its latitude value.
  for (const std::string& s : screens) {
    const std::size_t lat = s.find("Latitude:"), lon = s.find("Longitude:");
    if (lat == s.npos || lon == s.npos) continue;
    const std::size_t lat_line = s.rfind('\n', lat) + 1, lon_line = s.rfind('\n', lon) + 1;
    for (const auto& [a, b] : {std::pair{"40", "87"}, {"14", "49"}, {"36.875", "47.488"}})
      EXPECT_EQ(s.find(a, lat) - lat_line, s.find(b, lon) - lon_line) << a << " / " << b;
    break;
  }
  EXPECT_TRUE(shown("Longitude: 87 49 "));
  EXPECT_TRUE(shown("East (No: west): Yes"));
  const GridPoint g = moved_north();
  EXPECT_EQ(c.min_north, g.north / 65536 - 16384);
  EXPECT_EQ(c.min_east, g.east / 65536 - 16384);
  EXPECT_NE(c.min_north, 100);
  EXPECT_EQ(c.max_north, 0);  // the other corner is not part of the pair
  EXPECT_EQ(c.max_east, 0);
}

TEST_F(CoordinateProcs, CancelledConversionLeavesThePair) {
  Centre& c = tables.centres[0];
  c.min_north = 100;
  c.min_east = 200;
  script("Tab Tab Tab Tab F2 \"41\" Esc F10");  // from the east field
  edit_control_centres(centres);
  EXPECT_EQ(c.min_north, 100);
  EXPECT_EQ(c.min_east, 200);
}

TEST_F(CoordinateProcs, APositionOutsideTheGridIsRefusedAndThePairKept) {
  Centre& c = tables.centres[0];
  c.min_north = 100;
  c.min_east = 200;
  script("Tab Tab F2 \"-60\" F10 Enter F10");
  edit_control_centres(centres);
  EXPECT_TRUE(shown("That latitude and longitude lie outside the simulator's grid."));
  EXPECT_EQ(c.min_north, 100);
  EXPECT_EQ(c.min_east, 200);
}

TEST_F(CoordinateProcs, FloatPairFromTheEastFieldGetsCommaText) {
  CoordTestData in{};
  in.north = 16484;
  in.east = 16584;
  const CoordTestData out = run_test_form(in, "Tab F2 \"41\" F10 F10");
  const GridPoint g = moved_north();
  EXPECT_EQ(out.north, float(g.north / 65536.0L));
  EXPECT_EQ(out.east, float(g.east / 65536.0L));
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", double(out.east));
  std::string comma = text;
  comma[comma.find('.')] = ',';
  EXPECT_TRUE(shown("East: " + comma));
}

// The dialog accepted with the seconds typed again as shown leaves a table row's grid pair as it
// was, although the projection there and back, truncated to whole grid units, would move it;
// half a second more moves it.
TEST_F(CoordinateProcs, DialogAcceptedAsShownKeepsThePair) {
  for (std::int16_t north = 16470; north < 16500; ++north) {
    CoordTestData in{};
    in.rows = 1;
    in.cells[0][0] = north;
    in.cells[0][1] = std::int16_t(north + 100);
    GeoAngle lat, lon;
    grid_to_geographic(projection, lat, lon, {north * 65536, (north + 100) * 65536});
    const double seconds = lat.sub_minute / 256.0;
    for (double typed : {seconds, seconds + 30.0}) {
      char text[16];
      std::snprintf(text, sizeof text, "%.3f", typed > 59.999 ? typed - 60 : typed);
      const CoordTestData out =
          run_test_form(in, std::string("Tab Tab F2 Tab Tab \"") + text + "\" F10 F10");
      const bool kept = out.cells[0][0] == in.cells[0][0] && out.cells[0][1] == in.cells[0][1];
      EXPECT_EQ(kept, typed == seconds) << north << " " << text;
    }
  }
}

// The hemisphere switched alone moves the point to the other side of Greenwich, with the degrees,
// minutes and seconds as shown; on a grid that straddles Greenwich, both ways.
TEST_F(CoordinateProcs, TheHemisphereSwitchedAloneMovesThePoint) {
  projection.reference_longitude = 0;
  for (const std::int16_t east : {12288, 20480}) {
    GeoAngle lat, lon;
    const char h = grid_to_geographic(projection, lat, lon, {16484 * 65536, east * 65536});
    ASSERT_EQ(h, east < 16384 ? 'E' : 'W');
    const auto flipped = geographic_to_grid_checked(projection, h == 'E' ? 'W' : 'E', lat, lon);
    ASSERT_TRUE(flipped) << east;
    CoordTestData in{};
    in.rows = 1;
    in.cells[0][0] = 16484;
    in.cells[0][1] = east;
    // The row's north cell; the dialog's seventh field says east ("y") or west ("n").
    const CoordTestData out = run_test_form(
        in, std::string("Tab Tab F2 Tab Tab Tab Tab Tab Tab ") + (h == 'E' ? "\"n\"" : "\"y\"") +
                " F10 F10");
    EXPECT_EQ(out.cells[0][0], flipped->north / 65536) << east;
    EXPECT_EQ(out.cells[0][1], flipped->east / 65536) << east;
    EXPECT_GT(std::abs(out.cells[0][1] - east), 1000) << east;
  }
}

TEST_F(CoordinateProcs, TableRowPairConvertsBothCellsOfTheRow) {
  CoordTestData in{};
  in.rows = 2;
  in.cells[0][0] = 1;
  in.cells[0][1] = 2;
  in.cells[1][0] = 16484;
  in.cells[1][1] = 16584;
  // Row 1's north cell, from the first field over the float pair.
  const CoordTestData out = run_test_form(in, "Tab Tab Down F2 \"41\" F10 F10");
  const GridPoint g = moved_north();
  EXPECT_EQ(out.cells[1][0], g.north / 65536);
  EXPECT_EQ(out.cells[1][1], g.east / 65536);
  EXPECT_EQ(out.cells[0][0], 1);
  EXPECT_EQ(out.cells[0][1], 2);
}

// Constants refused on loading: the edit key says why and converts nothing.
TEST_F(CoordinateProcs, RefusedConstantsAreNamedAndNothingIsConverted) {
  const std::string refused = "cannot read latlon.bin";
  coords.projection_refused = &refused;
  Centre& c = tables.centres[0];
  c.min_north = 100;
  c.min_east = 200;
  script("Tab Tab F2 Enter F10");
  edit_control_centres(centres);
  EXPECT_TRUE(shown("The projection constants cannot be taken:"));
  EXPECT_TRUE(shown("cannot read latlon.bin."));
  EXPECT_TRUE(shown("No position is converted"));
  EXPECT_FALSE(shown("Latitude:")) << "no conversion offered";
  EXPECT_EQ(c.min_north, 100);
  EXPECT_EQ(c.min_east, 200);
}

}  // namespace
}  // namespace zav
