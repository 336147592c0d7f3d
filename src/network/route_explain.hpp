// Why a route goes the way it goes: for each leg the reception margin of its two ends, and for a
// computed route, at each of its points, what the search weighed there and why it took the
// point it took; for a pair without a usable route, why not. Built from the route list's own
// table and the trace its search filled, so it explains exactly the route that is shown.
#pragma once
#include <string>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"
#include "network/route_list.hpp"
#include "network/route_search.hpp"

namespace zav {

// One leg and whether its two ends' aids reach each other: margin = the ranges' sum minus the
// length, all in nautical miles (a point without an aid has range 0).
struct LegMargin {
  std::string from, to;  // point names (code page 437, trailing blanks dropped)
  int length = 0;
  int from_range = 0, to_range = 0;
  int margin = 0;
};

struct WeighedAid {
  std::string name;
  int estimate = 0;  // nm: hop to it and on to the destination, which orders the trials
  bool tried = false;
  int remaining = 0;    // nm from it to the destination as the search below found it
  int via = 0;          // nm: hop to it and its remaining distance, what the candidates compete on
  bool detour = false;  // best so far, but more than 10 % off the way: the search went on
  bool shared = false;  // best so far, but its path passes another candidate: the search went on
  // When tried: the search on from it went down to its depth limit (the deepest level, which
  // takes no further hop) on some way, kept or not.
  bool depth_limit = false;
  // When tried and the way on from it that the search kept stops at the depth limit: the point
  // at the deepest level, from where `remaining` goes direct. Empty otherwise.
  std::string depth_limit_at;
};

enum class StepDecision {
  least_remaining,  // the candidate whose way on leaves the least distance
  shortcut_skip,    // the best candidate left out: the point after it is in reach from here
  shortcut_swap,    // another candidate is the shorter way to the point after the best
  none_in_reach,    // no aid qualifies: direct to the destination
  depth_limit,      // the deepest level: direct to the destination
  not_searched,     // a point put in by the level above's shortcut, never searched from
};

struct SearchStepExplained {
  std::string at;  // the point the step stands on
  int range = 0;   // its aid's range in nm (0 for an airport without an aid)
  int depth = 0;  // the point's place along the route, 0 at the departure
  int direct = 0;                   // nm straight to the destination from here
  std::vector<WeighedAid> weighed;  // in the order they were tried
  int dropped = 0;                  // qualifying aids beyond those the candidate table keeps
  bool widened = false;             // none in the first region: the wider one's candidates
  bool stopped_early = false;       // candidates left untried: good enough, within 10 % of direct
  StepDecision decision = StepDecision::least_remaining;
  std::string took;  // the next point of the route; empty when direct to the destination
  std::string best;  // the candidate with the least remaining distance (differs after a shortcut)
};

enum class NoRouteReason {
  none,
  no_aid_in_range,  // the departure reaches no aid: one direct leg
  depth_limit,      // the search reached its deepest level: the route ends with a direct leg
  stored_no_route,  // the route file holds "no route" for the pair
  same_airport,     // departure and destination are one airport
  no_position,      // an airport's line has no position
};

struct RouteExplanation {
  NoRouteReason reason = NoRouteReason::none;
  std::vector<std::string> unplaced;  // airports without a position (codes)
  std::vector<LegMargin> legs;
  std::vector<SearchStepExplained> steps;  // computed routes only
  int aids_left_out = 0;                   // path aids beyond what the table's 100 rows hold
};

// `trace` is the one the search filled for `table` (ignored for a stored route).
RouteExplanation explain_route(const RouteLegTable& table, const RouteListResult& result,
                               const SearchTrace& trace, const PathTable& path,
                               const NodeTable& nodes);

}  // namespace zav
