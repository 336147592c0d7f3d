// The explanation of a route from the route list's table and its search's trace.
#include "network/route_explain.hpp"

#include <algorithm>
#include <cstring>

#include "network/units.hpp"

namespace zav {

namespace {

std::string name_of(const char* s, std::size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string node_name(const NodeTable& nodes, int n) {
  if (n < 0 || n >= nodes.count) return {};
  return name_of(nodes.nodes[std::size_t(n)].name, sizeof nodes.nodes[0].name);
}

// The trace's record of the level standing on `node` (-1: the departure's), preferring one that
// took `next`: a reused level was searched once, wherever it was first met.
const SearchLevel* level_on(const SearchTrace& trace, int node, int next) {
  const SearchLevel* any = nullptr;
  for (const SearchLevel& l : trace.levels) {
    if (l.node != node) continue;
    if (l.chosen == next) return &l;
    if (!any) any = &l;
  }
  return any;
}

SearchStepExplained step_of(const SearchLevel& l, const NodeTable& nodes) {
  SearchStepExplained s;
  s.depth = l.depth;
  s.direct = grid_to_miles(l.direct);
  s.dropped = l.dropped;
  s.widened = l.widened;
  s.stopped_early = l.stopped_early;
  for (const SearchCandidate& c : l.candidates) {
    WeighedAid w;
    w.name = node_name(nodes, c.node);
    w.estimate = grid_to_miles(c.estimate);
    w.tried = c.tried;
    if (c.tried) {
      w.remaining = grid_to_miles(c.remaining);
      w.via = grid_to_miles(c.hop + c.remaining);
    }
    w.detour = c.detour;
    w.shared = c.shared;
    s.weighed.push_back(std::move(w));
  }
  s.best = node_name(nodes, l.best);
  s.took = node_name(nodes, l.chosen);
  if (l.depth_limit)
    s.decision = StepDecision::depth_limit;
  else if (l.chosen < 0)
    s.decision = StepDecision::none_in_reach;
  else if (l.shortcut_skip)
    s.decision = StepDecision::shortcut_skip;
  else if (l.shortcut_swap)
    s.decision = StepDecision::shortcut_swap;
  return s;
}

}  // namespace

RouteExplanation explain_route(const RouteLegTable& table, const RouteListResult& result,
                               const SearchTrace& trace, const PathTable& path,
                               const NodeTable& nodes) {
  RouteExplanation e;
  if (result.source == RouteSource::none) {
    e.reason = result.stored_no_route ? NoRouteReason::stored_no_route : NoRouteReason::same_airport;
    return e;
  }
  if (result.source == RouteSource::computed && result.compute_result != kRouteComputeOk) {
    e.reason = NoRouteReason::no_position;
    e.unplaced = result.unplaced_airports;
    return e;
  }
  const int rows = table.count < 0 ? 0 : table.count > kRouteLegRows ? kRouteLegRows : table.count;
  for (int i = 0; i + 1 < rows; ++i) {
    const RouteLeg& a = table.rows[i];
    const RouteLeg& b = table.rows[i + 1];
    LegMargin m;
    m.from = name_of(a.point, sizeof a.point);
    m.to = name_of(b.point, sizeof b.point);
    m.length = a.length;
    m.from_range = a.range;
    m.to_range = b.range;
    m.margin = a.range + b.range - a.length;
    e.legs.push_back(std::move(m));
  }
  if (result.source != RouteSource::computed || trace.levels.empty()) return e;

  // The route's points as the search left them: the departure, then the path of row 0.
  std::vector<int> points{-1};
  for (int k = 0; k < kPathRows && path.entries[0][k] >= 0; ++k) points.push_back(path.entries[0][k]);
  // The table keeps the departure, at most 98 aids and the destination.
  e.aids_left_out = std::max(0, int(points.size()) - 1 - (kRouteLegRows - 2));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int next = i + 1 < points.size() ? points[i + 1] : -1;
    const SearchLevel* l = level_on(trace, points[i], next);
    SearchStepExplained s;
    if (l) {
      s = step_of(*l, nodes);
    } else {
      s.decision = StepDecision::not_searched;
      s.took = node_name(nodes, next);
    }
    if (i == 0) {
      s.at = name_of(table.rows[0].point, sizeof table.rows[0].point);
      s.range = table.rows[0].range;
    } else {
      s.at = node_name(nodes, points[i]);
      s.range = grid_to_miles(nodes.nodes[std::size_t(points[i])].range);
    }
    if (s.decision == StepDecision::depth_limit) e.reason = NoRouteReason::depth_limit;
    e.steps.push_back(std::move(s));
  }
  if (e.reason == NoRouteReason::none && points.size() == 1) e.reason = NoRouteReason::no_aid_in_range;
  return e;
}

}  // namespace zav
