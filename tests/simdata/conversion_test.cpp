// Grid to latitude/longitude and back with the built-in projection constants.
#include <gtest/gtest.h>

#include <cmath>

#include "simdata/geo_text.hpp"
#include "simdata/projection.hpp"

using namespace zav;

namespace {

GridPoint shown(int north, int east) { return {(north + 16384) * 65536, (east + 16384) * 65536}; }

}  // namespace

TEST(Conversion, WorkedPositionNear) {
  const ProjectionParameters p;
  GeoAngle lat, lon;
  const char h = grid_to_geographic(p, lat, lon, shown(100, 200));  // shown 16484, 16584
  EXPECT_EQ(h, 'E');
  EXPECT_EQ(lat.degrees, 40);
  EXPECT_EQ(lat.minutes, 14);
  EXPECT_EQ(lon.degrees, 87);
  EXPECT_EQ(lon.minutes, 49);
}

TEST(Conversion, RoundTripStaysWithinAThousandthOfAGridUnit) {
  // About 1,000 nautical miles around the origin; much farther out the projection's scale
  // makes the 1/256-second steps worth more than a thousandth of a grid unit.
  const ProjectionParameters p;
  for (int north = -7500; north <= 7500; north += 1250) {
    for (int east = -7500; east <= 7500; east += 1250) {
      for (int frac : {0, 12345, 40000}) {
        const GridPoint g{shown(north, east).north + frac, shown(north, east).east - frac};
        GeoAngle lat, lon;
        const char h = grid_to_geographic(p, lat, lon, g);
        const GridPoint back = geographic_to_grid(p, h, lat, lon);
        EXPECT_LE(std::abs(double(back.north) - g.north) / 65536, 0.001) << north << " " << east;
        EXPECT_LE(std::abs(double(back.east) - g.east) / 65536, 0.001) << north << " " << east;
      }
    }
  }
}

TEST(Conversion, ReferenceLongitudeHasNoEastOffsetFromTheProjection) {
  const ProjectionParameters p;
  const std::int32_t expected = std::int32_t(std::trunc((p.east_offset_out + 16384) * 65536 + 0.5));
  for (std::int16_t lat : {25, 40, 55}) {
    const GridPoint g = geographic_to_grid(p, 'E', {lat, 0, 0}, {89, 30, 0});
    EXPECT_EQ(g.east, expected) << lat;
  }
}

TEST(Conversion, HemisphereAndSeconds) {
  ProjectionParameters p;
  p.reference_longitude = 1.0;  // an area around the prime meridian
  GeoAngle lat, lon;
  const GridPoint west = geographic_to_grid(p, 'W', {40, 0, 0}, {2, 30, 0});
  EXPECT_EQ(grid_to_geographic(p, lat, lon, west), 'W');
  EXPECT_EQ(lon.degrees, 2) << "shown positive with the west switch";
  EXPECT_EQ(lon.minutes, 30);
  EXPECT_EQ(lat.degrees, 40);
  const GridPoint east = geographic_to_grid(p, 'E', {40, 0, 0}, {0, 30, 0});
  EXPECT_EQ(grid_to_geographic(p, lat, lon, east), 'E');
  EXPECT_EQ(lon.minutes, 30);

  EXPECT_EQ(seconds_to_sub_minute(59.999f), 15359);
  EXPECT_EQ(seconds_to_sub_minute(0.0f), 0);
  EXPECT_FLOAT_EQ(sub_minute_to_seconds(15360 / 2), 30.0f);
}

TEST(Conversion, DegenerateInputGivesNumbersNotACrash) {
  const ProjectionParameters p;
  GeoAngle lat, lon;
  // East chosen so that v is exactly zero; a far north point puts u below zero.
  const std::int32_t zero_v = std::int32_t(16384 * 65536 - std::lround(p.east_offset_in * 65536));
  for (GridPoint g : {GridPoint{shown(0, 0).north, zero_v}, GridPoint{INT32_MAX, INT32_MIN},
                      GridPoint{INT32_MIN, INT32_MAX}}) {
    grid_to_geographic(p, lat, lon, g);
    EXPECT_LE(std::abs(int(lat.degrees)), 360);
  }
  const GridPoint pole = geographic_to_grid(p, 'E', {90, 0, 0}, {0, 0, 0});
  (void)pole;
}

TEST(Conversion, GeographicText) {
  struct Case { const char* text; bool lon; bool ok; int d, m, sub; char h; } cases[] = {
      {"40:14:20.5N", false, true, 40, 14, 5248, 'N'},
      {"40\xC2\xB0" "14'20.5\"S", false, true, 40, 14, 5248, 'S'},
      {"87 49 59.999 w", true, true, 87, 49, 15359, 'W'},
      {"E87 49", true, true, 87, 49, 0, 'E'},
      {"12", true, true, 12, 0, 0, 'E'},
      {"40:14:20N", true, false, 0, 0, 0, 0},       // latitude letter for a longitude
      {"40.5:14N", false, false, 0, 0, 0, 0},       // only the seconds may have a fraction
      {"-40:14N", false, false, 0, 0, 0, 0},
      {"91N", false, false, 0, 0, 0, 0},
      {"40:60N", false, false, 0, 0, 0, 0},
      {"40:10:60N", false, false, 0, 0, 0, 0},
      {"1:2:3:4E", true, false, 0, 0, 0, 0},
      {"NE", true, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto g = parse_geo_text(c.text, c.lon);
    ASSERT_EQ(g.has_value(), c.ok) << c.text;
    if (!g) continue;
    EXPECT_EQ(g->angle.degrees, c.d) << c.text;
    EXPECT_EQ(g->angle.minutes, c.m) << c.text;
    EXPECT_EQ(g->angle.sub_minute, c.sub) << c.text;
    EXPECT_EQ(g->hemisphere, c.h) << c.text;
  }
  EXPECT_EQ(format_geo_text({40, 14, 15359}, 'N'), "40\xC2\xB0" "14'59.99\"N");
  EXPECT_EQ(format_geo_text({7, 3, 128}, 'W'), "7\xC2\xB0" "03'00.50\"W");
}
