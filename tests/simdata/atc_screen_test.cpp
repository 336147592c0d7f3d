// The ATC frequency data of a route: airport frequencies in their order, the centre sectors along
// the route and the destination's runways with magnetic headings.
#include "simdata/atc_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simdata/frequency.hpp"

namespace zav {
namespace {

constexpr int B = 16384;

struct AtcFixture : ::testing::Test {
  PrimaryAirports airports{};
  Centres centres{};
  AtcFrequencyData data{};
  AtcFixture() {
    for (int k = 0; k < primary_airport_count; ++k) {
      PrimaryAirport& a = airports[std::size_t(k)];
      std::snprintf(a.name, sizeof a.name, "Airport %d", k);
      a.frequency_1 = encode_frequency(11000 + k);
      a.frequency_2 = encode_frequency(12000 + k);
      a.frequency_3 = encode_frequency(13000 + k);
      a.frequency_4 = encode_frequency(14000 + k);
      a.frequency_5 = encode_frequency(15000 + k);
    }
    // Centre 2 (named after airport 9) covers east 0-1000, north 0-1000; its sector 1 the
    // west half. Every other centre lies far away.
    for (int c = 0; c < centre_count; ++c) centres[std::size_t(c)] = {-30000, -29000, -30000, -29000, 0, 0, 0, {}};
    Centre& c2 = centres[2];
    c2 = {0, 1000, 0, 1000, 0, 9, 0, {}};
    c2.sectors[0] = {-5, -1, -5, -1, encode_frequency(12100)};
    c2.sectors[1] = {0, 500, 0, 1000, encode_frequency(12150)};
    c2.sectors[2] = {-5, -1, -5, -1, encode_frequency(12200)};
    c2.sectors[3] = {0, 0, 0, 0, encode_frequency(12250)};
  }
  std::string enroute() const {
    std::string s;
    for (int i = 0; i < data.enroute_count; ++i)
      s += std::string(data.enroute[i].centre) + "/" + std::to_string(data.enroute[i].frequency) + " ";
    return s;
  }
  bool fill(int dep, int dst, const std::vector<AtcRoutePoint>& route, const AtcVariation& var = {}) {
    return atc_frequency_fill(data, airports, centres, dep, dst, "DDD D", "HHH H", route, var);
  }
};

TEST_F(AtcFixture, AirportFrequenciesInTheirOrder) {
  ASSERT_TRUE(fill(3, 7, {}));
  EXPECT_STREQ(data.departure_code, "DDD");
  EXPECT_STREQ(data.destination_code, "HHH");
  const int dep[5] = {11003, 12003, 13003, 14003, 15003};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(int(data.departure[i]), dep[i]) << i;
  const int dst[4] = {11007, 15007, 14007, 13007};  // frequencies 1, 5, 4, 3
  for (int i = 0; i < 4; ++i) EXPECT_EQ(int(data.destination[i]), dst[i]) << i;
  EXPECT_EQ(int(data.enroute_count), 0);
}

TEST_F(AtcFixture, SectorsAlongTheRoute) {
  // Sector 1, sector 1 again, then outside sectors 0-2 (sector 3), out of every centre, back in
  // sector 3: three rows.
  ASSERT_TRUE(fill(3, 7, {{B + 100, B + 100}, {B + 200, B + 400}, {B + 100, B + 800},
                          {B + 2000, B + 2000}, {B + 900, B + 900}}));
  EXPECT_EQ(enroute(), "Airport 9/12150 Airport 9/12250 Airport 9/12250 ");

  std::vector<AtcRoutePoint> zigzag;  // changes sector at every point: only 40 rows fit
  for (int i = 0; i < 50; ++i) zigzag.push_back({B + 100, B + (i % 2 ? 900 : 100)});
  ASSERT_TRUE(fill(3, 7, zigzag));
  EXPECT_EQ(int(data.enroute_count), kAtcEnrouteRows);
}

TEST_F(AtcFixture, RunwaysWithMagneticHeadings) {
  PrimaryAirport& h = airports[7];
  h.runway_entry_count = 2;
  std::memcpy(h.runway_entries[0].name, "09L", 4);
  h.runway_entries[0].heading = 0;
  h.runway_entries[0].frequency = encode_frequency(10950);
  h.runway_entries[0].east = 10;
  h.runway_entries[0].north = -20;
  std::memcpy(h.runway_entries[1].name, "27R", 4);
  h.runway_entries[1].heading = -90 * 182;  // west, held as a negative value
  std::vector<std::pair<int, int>> asked;
  const AtcVariation var = [&](int east, int north) {
    asked.push_back({east, north});
    return -5.0;
  };
  ASSERT_TRUE(fill(3, 7, {}, var));
  ASSERT_EQ(int(data.runway_count), 2);
  EXPECT_STREQ(data.runways[0].name, "09L");
  EXPECT_EQ(int(data.runways[0].frequency), 10950);
  EXPECT_FLOAT_EQ(float(data.runways[0].heading), 355.0f);  // 0 true at variation -5
  EXPECT_FLOAT_EQ(float(data.runways[1].heading), 265.0f);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], std::make_pair(B + 10, B - 20));  // shown east and north

  h.runway_entry_count = 30;  // more than the view holds
  ASSERT_TRUE(fill(3, 7, {}));
  EXPECT_EQ(int(data.runway_count), kAtcRunwayRows);
}

TEST_F(AtcFixture, IndexesOutsideThePrimaryAirportsAreRefused) {
  data.enroute_count = 77;
  for (auto [dep, dst] : {std::pair{3, 26}, {26, 3}, {-1, 3}, {3, 400}}) {
    EXPECT_FALSE(fill(dep, dst, {{B + 100, B + 100}})) << dep << " " << dst;
    EXPECT_EQ(int(data.enroute_count), 77);
  }
}

}  // namespace
}  // namespace zav
