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
  // Shown 16484 16584 is 40 degrees 14 minutes north, 87 degrees 49 minutes east.
  EXPECT_EQ(int(pts[0].latitude * 60), 40 * 60 + 14);
  EXPECT_EQ(int(pts[0].longitude * 60), 87 * 60 + 49);
  for (const RoutePoint& pt : pts) {
    SCOPED_TRACE(pt.name);
    GeoAngle lat, lon;
    const char h = grid_to_geographic(p, lat, lon, {pt.north * 65536, pt.east * 65536});
    const double la = lat.degrees + lat.minutes / 60.0 + lat.sub_minute / 921600.0;
    double lo = lon.degrees + lon.minutes / 60.0 + lon.sub_minute / 921600.0;
    if (h == 'W') lo = -lo;
    // The form's split adds 1/720000 degree and truncates to 1/921600.
    EXPECT_NEAR(pt.latitude + 1.388888888888889e-06, la, 1.1e-6);
    EXPECT_NEAR(pt.longitude + (h == 'W' ? -1.388888888888889e-06 : 1.388888888888889e-06), lo,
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
  EXPECT_EQ(pts[0].airway, "");
  EXPECT_EQ(pts[1].airway, "J1");
  EXPECT_EQ(pts[2].airway, "J1");  // an empty group continues the one above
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
      {"a run on one airway is written once",
       {leg("DIRECT", "XCV", 1, 1), leg("UL211", "POSUV", 1, 1), leg("", "XMK", 1, 1),
        leg("", "QMR", 1, 1)},
       "XCV UL211 QMR"},
      {"each airway ends at the point where it is left",
       {leg("", "XCV", 1, 1), leg("UL211", "POSUV", 1, 1), leg("UL212", "QMR", 1, 1)},
       "XCV UL211 POSUV UL212 QMR"},
      {"an airway after direct legs",
       {leg("", "AAA", 1, 1), leg("", "V1", 1, 1), leg("J9", "W1", 1, 1), leg("", "BBB", 1, 1)},
       "AAA DCT V1 J9 BBB"},
      {"the same airway named again after another",
       {leg("", "A", 1, 1), leg("J1", "B", 1, 1), leg("J2", "C", 1, 1), leg("J1", "D", 1, 1)},
       "A J1 B J2 C J1 D"},
  };
  const ProjectionParameters p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(route_string(route_points(table_of(c.rows), p)), c.want);
  }
}

}  // namespace
}  // namespace zav
