// Route points for exports and maps: positions from the projection, the airway of each leg, and
// the one-line route.
#include "network/route_points.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "simdata/projection.hpp"

namespace zav {
namespace {

RouteLeg leg(const std::string& group, const std::string& point, int north, int east,
             int length = 0) {
  RouteLeg r{};
  std::memcpy(r.group, group.data(), std::min(group.size(), sizeof r.group - 1));
  std::memcpy(r.point, point.data(), std::min(point.size(), sizeof r.point - 1));
  r.north = std::uint16_t(north);
  r.east = std::uint16_t(east);
  r.length = std::int16_t(length);
  return r;
}

RouteLegTable table_of(const std::vector<RouteLeg>& rows) {
  RouteLegTable t{};
  t.count = std::int16_t(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) t.rows[i] = rows[i];
  return t;
}

// The positions are the coordinate form's, before its split into minutes and 1/256 seconds.
TEST(RoutePoints, PositionsAreTheProjections) {
  const ProjectionParameters p;
  const RouteLegTable t = table_of({leg("", "AAA  ", 16484, 16584, 50),
                                    leg("J1", "V1", 17000, 15000), leg("", "BBB", 12000, 20000)});
  const std::vector<RoutePoint> pts = route_points(t, p);
  ASSERT_EQ(pts.size(), 3u);
  // Shown 16484 16584 is 40 degrees 14 minutes north and, as the simulator counts, 87 degrees
  // 49 minutes "east": its longitudes grow westward, so outside the program that is 87 49 west.
  EXPECT_EQ(int(pts[0].latitude * 60), 40 * 60 + 14);
  EXPECT_EQ(int(pts[0].longitude * 60), -(87 * 60 + 49));
  for (const RoutePoint& pt : pts) {
    SCOPED_TRACE(pt.name);
    GeoAngle lat, lon;
    const char h = grid_to_geographic(p, lat, lon, {pt.north * 65536, pt.east * 65536});
    const double la = lat.degrees + lat.minutes / 60.0 + lat.sub_minute / 921600.0;
    double lo = lon.degrees + lon.minutes / 60.0 + lon.sub_minute / 921600.0;
    if (h == 'W') lo = -lo;
    // The form's split adds 1/720000 degree and truncates to 1/921600; the export negates.
    EXPECT_NEAR(pt.latitude + 1.388888888888889e-06, la, 1.1e-6);
    EXPECT_NEAR(-pt.longitude + (h == 'W' ? -1.388888888888889e-06 : 1.388888888888889e-06), lo,
                1.1e-6);
  }
  // Stored positions above 16383 are shown from 32768 on; north still runs north past there.
  const std::vector<RoutePoint> far =
      route_points(table_of({leg("", "N1", 32000, 16384), leg("", "N2", 32767, 16384),
                             leg("", "N3", 36384, 16384), leg("", "N4", 40000, 16384)}),
                   p);
  for (std::size_t i = 1; i < far.size(); ++i) {
    EXPECT_GT(far[i].latitude, far[i - 1].latitude) << i;
    EXPECT_LT(far[i].latitude - far[i - 1].latitude, 10.0) << i;
  }
  EXPECT_EQ(pts[0].name, "AAA");  // the padding blanks go
  // A point's airway is the group of the leg to it: the group of the row the leg starts at.
  EXPECT_EQ(pts[0].airway, "");
  EXPECT_EQ(pts[1].airway, "");
  EXPECT_EQ(pts[2].airway, "J1");
  EXPECT_EQ(pts[0].length, 50);
}

TEST(RoutePoints, RouteString) {
  struct Case {
    const char* what;
    std::vector<RouteLeg> rows;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"no points", {}, ""},
      {"legs without an airway are direct",
       {leg("", "XCV", 1, 1), leg("", "OPE", 1, 1), leg("", "XBV", 1, 1)},
       "XCV DCT OPE DCT XBV"},
      {"a group named DIRECT is DCT; a run on one airway is written once",
       {leg("DIRECT", "XCV", 1, 1), leg("UL211", "POSUV", 1, 1), leg("", "XMK", 1, 1),
        leg("", "QMR", 1, 1)},
       "XCV DCT POSUV UL211 QMR"},
      {"each airway ends at the point where it is left",
       {leg("J1", "XCV", 1, 1), leg("UL211", "POSUV", 1, 1), leg("UL212", "TUV", 1, 1),
        leg("", "QMR", 1, 1)},
       "XCV J1 POSUV UL211 TUV UL212 QMR"},
      {"an airway after direct legs",
       {leg("", "AAA", 1, 1), leg("", "V1", 1, 1), leg("J9", "W1", 1, 1), leg("", "BBB", 1, 1)},
       "AAA DCT V1 DCT W1 J9 BBB"},
      {"the same airway named again after another",
       {leg("J1", "A", 1, 1), leg("J2", "B", 1, 1), leg("J1", "C", 1, 1), leg("", "D", 1, 1)},
       "A J1 B J2 C J1 D"},
  };
  const ProjectionParameters p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(route_string(route_points(table_of(c.rows), p)), c.want);
  }
  // With a type and level known, the speed and level group follows the departure.
  EXPECT_EQ(route_speed_level(442, 330), "N0442F330");
  EXPECT_EQ(route_speed_level(150, 90), "N0150F090");
  EXPECT_EQ(route_string(route_points(table_of(cases[2].rows), p), route_speed_level(442, 330)),
            "XCV N0442F330 DCT POSUV UL211 QMR");
}

// The route from airport to airport: a direct leg added where the table starts or ends at
// another point, none where it starts and ends at the airport itself.
TEST(FlownRoute, LegsAddedFromAndToTheAirports) {
  const AirportTable airports = [] {
    AirportTable t;
    const std::string text = "DEP Start (Field) 09 ; - 16384 16384 0\nDST End (Field) 27 ; - 16384 "
                             "20000 0\n";
    std::copy(text.begin(), text.end(), t.text.begin());
    return t;
  }();
  struct Case {
    const char* what;
    std::vector<RouteLeg> rows;
    int departure_gap, destination_gap;  // -1: nothing added
    std::string string;
  };
  const int gap = 16384 + 715;  // 100 nm east of DEP
  const std::vector<Case> cases = {
      {"from airport to airport", {leg("J1", "DEP", 16384, 16384, 506), leg("", "DST", 16384, 20000)},
       -1, -1, "DEP J1 DST"},
      {"an aid 100 nm out at each end",
       {leg("J1", "V1", 16384, gap, 306), leg("", "V2", 16384, 20000 - 715)},
       100, 100, "DEP DCT V1 J1 V2 DCT DST"},
      {"the airport's name on another place",
       {leg("J1", "DEP", 16384, gap, 406), leg("", "DST", 16384, 20000)},
       100, -1, "DEP DCT DEP J1 DST"},
  };
  const ProjectionParameters p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FlownRoute f = flown_route(table_of(c.rows), airports, 0, 1);
    EXPECT_EQ(f.departure_gap, c.departure_gap);
    EXPECT_EQ(f.destination_gap, c.destination_gap);
    const std::size_t want = c.rows.size() + (c.departure_gap >= 0) + (c.destination_gap >= 0);
    ASSERT_EQ(f.rows.size(), want);
    EXPECT_EQ(std::string(f.rows.front().point), "DEP");
    EXPECT_EQ(std::string(f.rows.back().point), "DST");
    EXPECT_EQ(f.added.front(), c.departure_gap >= 0);
    EXPECT_EQ(f.added[f.rows.size() - 2], c.destination_gap >= 0);
    if (c.departure_gap >= 0) {
      EXPECT_EQ(f.rows[0].length, 100);
      EXPECT_EQ(f.rows[0].course, 89);  // due east, truncated as the route search does
      EXPECT_EQ(leg_airway(f.legs(), f.added, 0), "");
    }
    int total = 0;
    for (std::size_t i = 0; i + 1 < f.rows.size(); ++i) total += f.rows[i].length;
    EXPECT_EQ(f.total, total);
    const std::vector<RoutePoint> pts = route_points(f, p);
    EXPECT_EQ(route_string(pts), c.string);
    EXPECT_EQ(pts.back().added, c.destination_gap >= 0);
  }
}

}  // namespace
}  // namespace zav
