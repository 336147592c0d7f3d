// Grid to latitude/longitude and back with the built-in projection constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>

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

// Exact results with the built-in constants, worked independently at 53 and at 64 bits of
// mantissa (both agree; no result lies near a truncation step). The positions are the values
// after the 0.5 is added, with their fraction, so a rounding off by one fails here.
TEST(Conversion, GridPositionsOfLatitudesAndLongitudesExactly) {
  const ProjectionParameters p;
  struct Case {
    GeoAngle lat, lon;
    std::int32_t north, east;
  } cases[] = {
      {{40, 14, 0}, {87, 49, 0}, 1080011134, 1087140150},       // .773, .779
      {{35, 0, 7680}, {95, 30, 1000}, 936545353, 910948989},    // .631, .765
      {{25, 45, 300}, {80, 10, 12000}, 679963678, 1294503612},  // .588, .842
      {{47, 59, 9000}, {100, 1, 5}, 1311942443, 848719125},     // .448, .175
  };
  for (const Case& c : cases) {
    const GridPoint g = geographic_to_grid(p, 'E', c.lat, c.lon);
    EXPECT_EQ(g.north, c.north) << c.lat.degrees << " " << c.lon.degrees;
    EXPECT_EQ(g.east, c.east) << c.lat.degrees << " " << c.lon.degrees;
  }
}

// The last step adds 0.5 and truncates: half a 1/65536 unit goes up, a hair less goes down.
// Without a radius (rho_scale 0) and on the reference longitude the offsets alone place the
// point, so the exact values are known.
TEST(Conversion, HalfAUnitRoundsUpAndLessRoundsDown) {
  ProjectionParameters p;
  p.reference_longitude = 90.0;
  p.rho_scale = 0.0;
  p.rho_origin = 768.0;  // three grid units north
  const double half = 1.0 / 131072, hair = 1.0 / (1LL << 40);
  struct Case {
    double north_offset, east_offset;
    std::int32_t north, east;
  } cases[] = {
      {-half, half, 16387 * 65536, 16384 * 65536 + 1},
      {-half - hair, half - hair, 16387 * 65536 - 1, 16384 * 65536},
  };
  for (const Case& c : cases) {
    p.north_offset_out = c.north_offset;
    p.east_offset_out = c.east_offset;
    const GridPoint g = geographic_to_grid(p, 'E', {40, 0, 0}, {90, 0, 0});
    EXPECT_EQ(g.north, c.north);
    EXPECT_EQ(g.east, c.east);
  }
}

// The angles come out truncated after 0.005 second is added; worked like the positions above.
TEST(Conversion, LatitudesAndLongitudesOfGridPositionsExactly) {
  const ProjectionParameters p;
  struct Case {
    GridPoint g;
    GeoAngle lat, lon;
  } cases[] = {
      {shown(100, 200), {40, 14, 9440}, {87, 49, 12157}},  // .66, .09
      {{shown(-3000, 0).north + 12345, shown(0, 2500).east - 40000},
       {32, 47, 9058},
       {81, 42, 186}},  // .47, .54
      {{shown(7000, 0).north, shown(0, -6000).east + 32768},
       {54, 27, 8357},
       {111, 15, 912}},  // .92, .09
  };
  for (const Case& c : cases) {
    GeoAngle lat, lon;
    EXPECT_EQ(grid_to_geographic(p, lat, lon, c.g), 'E');
    EXPECT_EQ(std::tuple(lat.degrees, lat.minutes, lat.sub_minute),
              std::tuple(c.lat.degrees, c.lat.minutes, c.lat.sub_minute));
    EXPECT_EQ(std::tuple(lon.degrees, lon.minutes, lon.sub_minute),
              std::tuple(c.lon.degrees, c.lon.minutes, c.lon.sub_minute));
  }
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
  // What is printed reads back as it was printed: every second to two decimals, in the form the
  // formatter writes.
  for (int hundredths = 0; hundredths < 6000; ++hundredths) {
    char text[40];
    std::snprintf(text, sizeof text, "40\xC2\xB0" "14'%02d.%02d\"N", hundredths / 100,
                  hundredths % 100);
    const auto g = parse_geo_text(text, false);
    ASSERT_TRUE(g) << text;
    ASSERT_EQ(format_geo_text(g->angle, g->hemisphere), text);
  }
  EXPECT_EQ(format_geo_text({40, 14, 15359}, 'N'), "40\xC2\xB0" "14'59.99\"N");
  EXPECT_EQ(format_geo_text({7, 3, 128}, 'W'), "7\xC2\xB0" "03'00.50\"W");
}
