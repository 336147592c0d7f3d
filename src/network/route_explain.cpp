// The explanation of a route from the route list's table and its search's trace.
#include "network/route_explain.hpp"

#include <algorithm>
#include <cmath>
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

// Where the search went down to its depth limit, by record of the trace: below a level (on any
// way it weighed) and on the way it kept. A level's kept way ends as its best candidate's does:
// the shortcuts change only the points before. A record may be reached from several levels (a
// walk reused), so each is worked out once.
struct DepthLimits {
  const SearchTrace& trace;
  std::vector<signed char> below;  // -1 not yet known, else 0 or 1
  explicit DepthLimits(const SearchTrace& t) : trace(t), below(t.levels.size(), -1) {}

  bool valid(int rec) const { return rec >= 0 && std::size_t(rec) < trace.levels.size(); }
  // The levels below a record lie deeper than it, so this ends within the deepest level's count.
  bool reached_below(int rec) {
    if (!valid(rec)) return false;
    signed char& known = below[std::size_t(rec)];
    if (known < 0) {
      const SearchLevel& l = trace.levels[std::size_t(rec)];
      bool any = l.depth_limit;
      for (const SearchCandidate& c : l.candidates)
        if (!any && c.tried) any = reached_below(c.level);
      known = any ? 1 : 0;
    }
    return known == 1;
  }
  // The aid where the kept way of the record stops at the depth limit, or -1.
  int kept_stop(int rec) const {
    for (int levels = 0; levels <= kPathRows && valid(rec); ++levels) {
      const SearchLevel& l = trace.levels[std::size_t(rec)];
      if (l.depth_limit) return l.node;
      if (l.best < 0) return -1;
      int next = -1;
      for (const SearchCandidate& c : l.candidates)
        if (c.node == l.best && c.tried) next = c.level;
      rec = next;
    }
    return -1;
  }
};

SearchStepExplained step_of(const SearchLevel& l, DepthLimits& limits, const NodeTable& nodes) {
  SearchStepExplained s;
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
    if (c.tried) {
      w.depth_limit = limits.reached_below(c.level);
      w.depth_limit_at = node_name(nodes, limits.kept_stop(c.level));
    }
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

// Follows the route through the trace as the search built its path: a level's path is the
// chosen candidate's level's path, changed only by the level's shortcut.
struct Walk {
  const SearchTrace& trace;
  const NodeTable& nodes;
  RouteExplanation& e;
  DepthLimits& limits;
  int dest_north, dest_east;  // shown position of the route's last row

  const SearchLevel& level(int rec) const { return trace.levels[std::size_t(rec)]; }
  // The record of the level below that the candidate `node` was tried with.
  int child(const SearchLevel& l, int node) const {
    for (const SearchCandidate& c : l.candidates)
      if (c.node == node && c.tried) return c.level;
    return -1;
  }
  int range_of(int node) const { return grid_to_miles(nodes.nodes[std::size_t(node)].range); }

  // The step at the level's own point, then the points after it.
  void walk(int rec, std::string at, int range) {
    if (rec < 0) return;
    const SearchLevel& l = level(rec);
    SearchStepExplained s = step_of(l, limits, nodes);
    s.at = std::move(at);
    s.range = range;
    if (s.decision == StepDecision::depth_limit) e.reason = NoRouteReason::depth_limit;
    s.depth = int(e.steps.size());
    e.steps.push_back(std::move(s));
    rest(rec);
  }
  // The points after the level's own point, as its row of the path table holds them.
  void rest(int rec) {
    const SearchLevel& l = level(rec);
    if (l.chosen < 0 || l.best < 0) return;
    const int c = child(l, l.best);
    if (c < 0) return;
    if (l.shortcut_skip) {  // the best's own next point follows directly
      rest(c);
    } else if (l.shortcut_swap) {  // another point in the best's place, then the best's way on
      SearchStepExplained s;
      s.at = node_name(nodes, l.chosen);
      s.range = range_of(l.chosen);
      s.decision = StepDecision::not_searched;
      const NodeRecord& n = nodes.nodes[std::size_t(l.chosen)];
      s.direct = grid_to_miles(std::hypot((long double)(n.north + kPositionBias) - dest_north,
                                          (long double)(n.east + kPositionBias) - dest_east));
      s.best = node_name(nodes, l.best);
      s.took = node_name(nodes, level(c).chosen);
      s.depth = int(e.steps.size());
      e.steps.push_back(std::move(s));
      rest(c);
    } else {
      walk(c, node_name(nodes, l.chosen), range_of(l.chosen));
    }
  }
};

}  // namespace

RouteExplanation explain_route(const RouteLegTable& table, const RouteListResult& result,
                               const SearchTrace& trace, const PathTable& path,
                               const NodeTable& nodes) {
  RouteExplanation e;
  if (result.source == RouteSource::none) {
    e.reason =
        result.stored_no_route ? NoRouteReason::stored_no_route : NoRouteReason::same_airport;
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

  // The path of row 0, to count what the table could not hold.
  int path_aids = 0;
  while (path_aids < kPathRows && path.entries[0][path_aids] >= 0) ++path_aids;
  // The table keeps the departure, at most 98 aids and the destination.
  e.aids_left_out = std::max(0, path_aids - (kRouteLegRows - 2));
  const RouteLeg& last = table.rows[rows > 0 ? rows - 1 : 0];
  DepthLimits limits(trace);
  Walk{trace, nodes, e, limits, last.north, last.east}.walk(
      0, name_of(table.rows[0].point, sizeof table.rows[0].point), table.rows[0].range);
  const std::size_t points = e.steps.size();
  if (e.reason == NoRouteReason::none && points == 1) e.reason = NoRouteReason::no_aid_in_range;
  return e;
}

}  // namespace zav
