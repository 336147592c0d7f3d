// The explanation of a route on small hand-made networks: what the search weighed and why it
// chose, the legs' reception margins, and the reason when there is no usable route.
#include "network/route_explain.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "fixtures.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "support/generated_network.hpp"

namespace zav {
namespace {

constexpr int B = 16384;

struct Explained {
  std::unique_ptr<RouteLegTable> table = std::make_unique<RouteLegTable>();
  std::unique_ptr<PathTable> path = std::make_unique<PathTable>();
  SearchTrace trace;
  RouteListResult result;
  RouteExplanation e;
};

Explained explain(const std::string& airports_text, const NodeTable& nodes, int dep, int dest,
                  std::optional<std::vector<std::uint8_t>> routes = std::nullopt) {
  Explained x;
  const AirportTable airports = test::airports_from(airports_text);
  std::optional<std::span<const std::uint8_t>> image;
  if (routes) image = std::span<const std::uint8_t>(*routes);
  x.result = route_list_build(*x.table, image, dep, dest, nodes, airports, *x.path, &x.trace);
  x.e = explain_route(*x.table, x.result, x.trace, *x.path, nodes);
  return x;
}

const std::string kPair = test::airport_line("AAA", B, B) + test::airport_line("BBB", B, B + 4000);

// P lies on the straight way but out of reach of the departure's aid and of Q; Q's range and the
// departure's overlap, so the route goes by Q, the only aid the search weighs, and each leg shows
// how far its ends' ranges overlap.
TEST(RouteExplain, TheRouteGoesByTheAidInReach) {
  const NodeTable nodes = test::nodes_of({make_aid("AAA", 11500, false, 0, 0, 600),
                                          make_aid("P", 11000, false, 2500, 0, 500),
                                          make_aid("Q", 11100, false, 1000, 600, 700)});
  const Explained x = explain(kPair, nodes, 0, 1);
  EXPECT_EQ(x.e.reason, NoRouteReason::none);
  ASSERT_EQ(x.e.steps.size(), 2u);
  const SearchStepExplained& first = x.e.steps[0];
  EXPECT_EQ(first.at, "AAA");
  EXPECT_EQ(first.range, 84);
  ASSERT_EQ(first.weighed.size(), 1u);
  EXPECT_EQ(first.weighed[0].name, "Q");
  EXPECT_TRUE(first.weighed[0].tried);
  EXPECT_EQ(first.decision, StepDecision::least_remaining);
  EXPECT_EQ(first.took, "Q");
  EXPECT_EQ(x.e.steps[1].at, "Q");
  EXPECT_EQ(x.e.steps[1].decision, StepDecision::none_in_reach);
  EXPECT_EQ(x.e.steps[1].took, "");

  ASSERT_EQ(x.e.legs.size(), 2u);
  const LegMargin& a = x.e.legs[0];
  EXPECT_EQ(a.from, "AAA");
  EXPECT_EQ(a.to, "Q");
  EXPECT_EQ(a.length, x.table->rows[0].length);
  EXPECT_EQ(a.from_range, 84);  // 600 grid units
  EXPECT_EQ(a.to_range, 98);    // 700 grid units
  EXPECT_EQ(a.margin, 84 + 98 - a.length);
  EXPECT_GT(a.margin, 0);
  EXPECT_EQ(x.e.legs[1].to, "BBB");
  EXPECT_EQ(x.e.legs[1].to_range, 0);
}

// Why there is no usable route, for each way a pair can lack one.
TEST(RouteExplain, ReasonsForNoRoute) {
  auto none_stored = route_file_empty();
  route_index_set(none_stored, 0, 1, kRouteNone);
  const NodeTable far = test::nodes_of({make_aid("FAR", 11300, false, 9000, 9000, 600)});
  {
    SCOPED_TRACE("no aid in range of the departure: one direct leg");
    const Explained x = explain(kPair, far, 0, 1);
    EXPECT_EQ(x.e.reason, NoRouteReason::no_aid_in_range);
    ASSERT_EQ(x.e.steps.size(), 1u);
    EXPECT_TRUE(x.e.steps[0].weighed.empty());
    EXPECT_EQ(x.e.steps[0].decision, StepDecision::none_in_reach);
    ASSERT_EQ(x.e.legs.size(), 1u);
    EXPECT_EQ(x.e.legs[0].margin, -x.e.legs[0].length);
  }
  {
    SCOPED_TRACE("the pair stored as no route");
    const Explained x = explain(kPair, far, 0, 1, none_stored);
    EXPECT_EQ(x.e.reason, NoRouteReason::stored_no_route);
    EXPECT_TRUE(x.e.legs.empty());
    EXPECT_TRUE(x.trace.levels.empty());
  }
  {
    SCOPED_TRACE("one airport");
    EXPECT_EQ(explain(kPair, far, 1, 1).e.reason, NoRouteReason::same_airport);
  }
  {
    SCOPED_TRACE("an airport line without a position");
    const Explained x = explain(test::airport_line("AAA", B, B) + "BBB Bravo) 09 27\n", far, 0, 1);
    EXPECT_EQ(x.e.reason, NoRouteReason::no_position);
    EXPECT_EQ(x.e.unplaced, std::vector<std::string>{"BBB"});
  }
}

// 600 aids 40 grid units apart on one line, listed from the far end so that the nearest is tried
// first: the route's search reaches its deepest level, and the explanation says where.
TEST(RouteExplain, TheDepthLimit) {
  NodeTable nodes;
  for (int i = 599; i >= 0; --i)
    node_table_append(nodes,
                      make_aid('C' + std::to_string(i), 11000, false, -12000 + 40 * i, 0, 491));
  const Explained x =
      explain(test::airport_line("AAA", B, B - 12100) + test::airport_line("BBB", B, B + 12000),
              nodes, 0, 1);
  EXPECT_EQ(x.e.reason, NoRouteReason::depth_limit);
  ASSERT_FALSE(x.e.steps.empty());
  const SearchStepExplained& last = x.e.steps.back();
  EXPECT_EQ(last.decision, StepDecision::depth_limit);
  EXPECT_EQ(last.depth, kSearchMaxDepth);
  EXPECT_EQ(last.took, "");
  // The path has 99 aids; the table keeps 98 of them and the destination.
  EXPECT_EQ(x.e.steps.size(), 100u);
  EXPECT_EQ(x.e.aids_left_out, 1);
  EXPECT_EQ(int(x.table->count), kRouteLegRows);
}

// Three aids 491 grid units apart on a line, each reaching only the next, listed from the far
// end, and a departure whose aid reaches the first two; the search starts a few levels above its
// limit. It tries C0 first (the nearer of equal estimates); C0's way passes C1, another
// candidate, so C1 is tried too and taken, its way ending a level higher than C0's. From level
// 95 C0's way ends at level 98; from 96 it ends at the limit, at C2, and C1's at 98; from 97 C0's
// stops at C1, and C1's, the route's own, at C2.
TEST(RouteExplain, TheDepthLimitAndTheLevelAboveIt) {
  NodeTable nodes;
  for (int i = 2; i >= 0; --i)
    node_table_append(nodes, make_aid('C' + std::to_string(i), 11000, false, 100 + 491 * i, 0, 491));
  struct Case {
    int start;
    std::string c0_stops_at, c1_stops_at;  // empty: the way does not reach the limit
  };
  for (const Case& c : std::vector<Case>{{95, "", ""}, {96, "C2", ""}, {97, "C1", "C2"}}) {
    SCOPED_TRACE(c.start);
    auto path = std::make_unique<PathTable>();
    RouteSearch search(nodes, *path);
    SearchTrace trace;
    search.trace = &trace;
    const GridPoint start{B, B}, dest{B, B + 100 + 2 * 491 + 100};
    route_search_step(search, start, dest, start, 500, c.start);
    auto table = std::make_unique<RouteLegTable>();  // no legs: only the steps are looked at
    std::memcpy(table->rows[0].point, "AAA", 4);
    RouteListResult res;
    res.source = RouteSource::computed;
    const RouteExplanation e = explain_route(*table, res, trace, *path, nodes);
    ASSERT_FALSE(e.steps.empty());
    const auto& first = e.steps[0].weighed;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, "C0");
    EXPECT_EQ(first[1].name, "C1");
    EXPECT_TRUE(first[0].tried && first[1].tried);
    EXPECT_EQ(e.steps[0].took, "C1");
    EXPECT_EQ(first[0].depth_limit_at, c.c0_stops_at);
    EXPECT_EQ(first[0].depth_limit, !c.c0_stops_at.empty());
    EXPECT_EQ(first[1].depth_limit_at, c.c1_stops_at);
    EXPECT_EQ(first[1].depth_limit, !c.c1_stops_at.empty());
    // The one later step weighs C2, the route's next aid, whose way on is the route's own.
    ASSERT_GE(e.steps.size(), 2u);
    for (const WeighedAid& w : e.steps[1].weighed) {
      EXPECT_EQ(w.depth_limit_at, c.c1_stops_at);
      EXPECT_EQ(w.depth_limit, !c.c1_stops_at.empty());
    }
    const bool route_stops = !c.c1_stops_at.empty();
    EXPECT_EQ(e.reason, route_stops ? NoRouteReason::depth_limit : NoRouteReason::none);
    EXPECT_EQ(e.steps.back().decision,
              route_stops ? StepDecision::depth_limit : StepDecision::none_in_reach);
  }
}

// 400 aids 60 grid units apart, each reaching the 16 after it, listed from the far end: at every
// level the nearest aid is tried first, so below an aid C<j> tried at level t the search walks
// the line one aid a level down to level t + 399 - j, or to its limit of 99 where that is deeper.
// The route it keeps hops farther and never stops there: an aid weighed is marked exactly when
// that walk reaches level 99, and never with a point of its kept way.
TEST(RouteExplain, TheDepthLimitOnWaysNotKept) {
  NodeTable nodes;
  for (int i = 399; i >= 0; --i)
    node_table_append(nodes, make_aid('C' + std::to_string(i), 11000, false, -12000 + 60 * i, 0, 491));
  const Explained x =
      explain(test::airport_line("AAA", B, B - 12100) + test::airport_line("BBB", B, B + 12000),
              nodes, 0, 1);
  EXPECT_EQ(x.e.reason, NoRouteReason::none);
  int marked = 0, at_limit = 0, one_above = 0;
  for (const SearchStepExplained& s : x.e.steps) {
    ASSERT_TRUE(s.decision == StepDecision::least_remaining ||
                s.decision == StepDecision::none_in_reach);  // the step's place is its level
    for (const WeighedAid& w : s.weighed) {
      if (!w.tried) continue;
      const int deepest = s.depth + 1 + 399 - std::stoi(w.name.substr(1));
      SCOPED_TRACE(s.at + " weighs " + w.name);
      EXPECT_EQ(w.depth_limit, deepest >= kSearchMaxDepth);
      EXPECT_EQ(w.depth_limit_at, "");
      marked += w.depth_limit;
      at_limit += deepest == kSearchMaxDepth;
      one_above += deepest == kSearchMaxDepth - 1;
    }
  }
  EXPECT_GT(marked, 0);
  EXPECT_GT(at_limit, 0);  // walks that end at level 99 and at level 98 are both among them
  EXPECT_GT(one_above, 0);
}

// With a trace the search decides exactly as without one, and every step it explains leads to
// the next point of the route, through the shortcuts as well.
TEST(RouteExplain, TheTraceChangesNoRouteAndFollowsIt) {
  const test::GeneratedNetwork net = test::generate_network(600, 8000);
  auto plain = std::make_unique<RouteLegTable>(), traced = std::make_unique<RouteLegTable>();
  auto path = std::make_unique<PathTable>();
  int searched = 0, swapped = 0;
  for (int a = 0; a < 26; ++a)
    for (int b = 0; b < 26; ++b) {
      if (a == b) continue;
      SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
      int d1 = 0, c1 = 0, d2 = 0, c2 = 0;
      route_compute(*plain, a, b, net.nodes, net.airports, *path, d1, c1);
      SearchTrace trace;
      route_compute(*traced, a, b, net.nodes, net.airports, *path, d2, c2, &trace);
      ASSERT_EQ(std::memcmp(plain.get(), traced.get(), sizeof *plain), 0);
      RouteListResult res;
      res.source = RouteSource::computed;
      const RouteExplanation e = explain_route(*traced, res, trace, *path, net.nodes);
      ASSERT_GE(e.steps.size(), 1u);
      for (std::size_t i = 0; i + 1 < e.steps.size(); ++i)
        EXPECT_EQ(e.steps[i].took, e.steps[i + 1].at);
      // The walk is the route the table shows, point for point.
      for (std::size_t i = 0; i < e.steps.size() && int(i) < traced->count; ++i) {
        std::string point(traced->rows[i].point, strnlen(traced->rows[i].point, 5));
        point.erase(point.find_last_not_of(' ') + 1);
        EXPECT_EQ(e.steps[i].at, point) << "step " << i;
        EXPECT_EQ(e.steps[i].depth, int(i));
      }
      EXPECT_EQ(e.steps.back().took, "");
      searched += int(e.steps.size()) > 2;
      for (const auto& st : e.steps) swapped += st.decision == StepDecision::not_searched;
    }
  EXPECT_GT(searched, 100);
  EXPECT_GT(swapped, 0);  // shortcuts that put in another aid are followed too
}

}  // namespace
}  // namespace zav
