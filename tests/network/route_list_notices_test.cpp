// What the route list says about a route it cannot measure whole: points missing from the node
// table, airports without a position, and a stored route longer than its total can hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures.hpp"
#include "kit/kit.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "network/route_list_screen.hpp"
#include "support/headless_kit.hpp"

namespace zav {
namespace {

constexpr int B = 16384;

// AAA and BBB with positions, CCC without; aids P1 at the grid's south-west corner and P2 at its
// north-east corner (6,485 nm apart). Stored: AAA to BBB through P1, ZZ (no node), P2 and ZZ
// again; BBB to AAA back and forth between the corners eleven times (71,335 nm); AAA to CCC is
// computed.
struct RouteNotices : public zavtest::HeadlessKitTest {
  test::TempDir dir;
  AirportTable airports = test::airports_from(test::airport_line("AAA", B, B) +
                                              test::airport_line("BBB", B, B + 700) +
                                              "CCC CCC Field) 09 27\n");
  NodeTable nodes = test::nodes_of({make_aid("P1", 11300, false, -16384, -16384, 929),
                                    make_aid("P2", 11310, false, 16383, 16383, 929)});
  std::optional<DosFile> routes;

  RouteNotices() {
    auto img = route_file_empty();
    RouteRecord gap{"AAA", "BBB", {{"J1", {{"P1", 10}, {"ZZ", 20}, {"P2", 30}, {"ZZ", 0}}}}, true};
    EXPECT_EQ(route_file_add(img, 0, 1, gap, false), 0);
    RouteRecord far{"BBB", "AAA", {{"J2", {}}}, true};
    for (int i = 0; i < 12; ++i) far.groups[0].points.push_back({i % 2 ? "P2" : "P1", 45});
    EXPECT_EQ(route_file_add(img, 1, 0, far, false), 0);
    route_index_set(img, 0, 2, kRouteCompute);
    EXPECT_TRUE(route_file_write(img, dir.path));
    routes = DosFile::open(dir.path, "routes.bin", OpenMode::read);
    StartKit();
  }
  std::optional<RoutePlanFields> run(int dep, int dst, std::string_view keys) {
    Script(keys);
    screens.clear();
    RouteListContext ctx{nodes, airports};
    ctx.routes_file = &*routes;
    ctx.print_destination = (dir.path / "report.txt").string();
    return route_list(ctx, dep, dst);
  }
  bool shown(std::string_view text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RouteNotices, TheRouteListNamesWhatHasNoPosition) {
  struct Case {
    int dep, dst;
    const char* notice;  // shown before the list
    bool doubtful;
  } cases[] = {
      {0, 1, "Not in the node table: ZZ.", true},
      {0, 2, "No position in the airport table: CCC.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    const auto plan = run(c.dep, c.dst, "Enter Esc \"n\"");
    ASSERT_TRUE(plan);
    EXPECT_TRUE(shown(c.notice));
    EXPECT_TRUE(shown("Route from")) << "the list follows the notice";
    EXPECT_EQ(plan->distance_doubtful, c.doubtful);
  }
  // A route whose points are all known says nothing.
  nodes = test::nodes_of({make_aid("P1", 11300, false, -16384, -16384, 929),
                          make_aid("P2", 11310, false, 16383, 16383, 929),
                          make_node("ZZ", 0, 0, 0, 0)});
  const auto plan = run(0, 1, "Esc \"n\"");
  ASSERT_TRUE(plan);
  EXPECT_FALSE(plan->distance_doubtful);
  EXPECT_FALSE(shown("Not in the node table"));
}

TEST_F(RouteNotices, ARouteLongerThanTheTotalHoldsIsRefused) {
  RouteLegTable table{};
  auto path = std::make_unique<PathTable>();
  const auto image = routes->read_up_to(kRouteFileMax);
  ASSERT_TRUE(image);
  routes->seek(0);
  const RouteListResult res = route_list_build(table, std::span<const std::uint8_t>(*image), 1, 0,
                                               nodes, airports, *path);
  EXPECT_EQ(res.total_miles, 11 * 6485L);
  EXPECT_TRUE(res.too_long());

  EXPECT_FALSE(run(1, 0, "Enter \"n\""));
  EXPECT_TRUE(shown("The route adds up to 71335 nm, more than the 65535 nm"));
  EXPECT_FALSE(shown("Route from")) << "the wrapped total is never shown";
}

}  // namespace
}  // namespace zav
