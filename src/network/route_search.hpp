// The route search between two airports: a recursive walk from radio aid to radio aid, each within
// reception range of the last, moving away from the departure and towards the destination, that
// keeps the hop sequence leaving the least remaining distance. The result fills a RouteLegTable.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// Row d belongs to search depth d: entry d is the node chosen there, the entries after it the rest
// of the path found below; -1 ends a path. After a search row 0 is the computed path.
inline constexpr int kPathRows = 100;
struct PathTable {
  std::int16_t entries[kPathRows][kPathRows];
};
static_assert(sizeof(PathTable) == 20000);

// A biased grid position (stored value + 16384).
struct GridPoint {
  int north = 0;
  int east = 0;
};

// What one search works on: the node table, the aids that can serve as route points (radio word
// and a range above 490 grid units, in table order) and the path table.
//
// A level's outcome depends only on its aid (start and destination are fixed for a search) as
// long as no level below it reached the deepest row, so each aid's cost and path are kept and
// reused when the same aid is a candidate again (a walk that did reach it, by aid and level): the
// walk stays polynomial on dense networks.
struct RouteSearch {
  RouteSearch(const NodeTable& nodes, PathTable& path);
  const NodeTable& nodes;
  PathTable& path;
  std::vector<std::int16_t> aids;

  struct Known {
    bool valid = false;
    int cost = 0;
    int reach = 0;  // levels below this one that the walk visited
    std::vector<std::int16_t> rest;  // the path from the aid on, without the ending -1
  };
  std::vector<Known> known;  // by node index
  // Walks that reached the deepest row depend on their level too: by node index x 100 + level.
  std::unordered_map<int, Known> known_at_level;
  int deepest = 0;           // deepest level visited so far in the current subtree
};

inline constexpr int kSearchSlots = 10;
inline constexpr int kSearchEmptyCost = 32767;
inline constexpr int kSearchRangeFloor = 490;
inline constexpr int kSearchMaxDepth = kPathRows - 1;  // the deepest level that still has a row

// One level of the search from current point `u` with reception range `range`; fills row `depth`
// of the path table and returns the remaining distance from `u` in grid units. A level at the
// deepest row takes no further hop.
int route_search_step(RouteSearch& search, GridPoint start, GridPoint dest, GridPoint u, int range,
                      int depth);

// Appends the aid at path position `k` as row `next` and sets the leg of row `prev` to it; false at
// the end of the path.
bool route_append_next(RouteLegTable& table, int prev, int next, int k, const NodeTable& nodes,
                       const PathTable& path);

enum RouteComputeResult {
  kRouteComputeOk = 0,
  kRouteComputeNoDeparture = -1,    // the departure's line has no position
  kRouteComputeNoDestination = -2,  // the destination's line has no position
};
// Computes the route between airports `departure` and `destination` into `table` (cleared
// first): departure row, the aids of the path, destination row (left out when the last aid is at
// the destination). Courses get the pole correction except on the last row. Sets `distance` to
// the total in nautical miles and `course` to 0.
int route_compute(RouteLegTable& table, int departure, int destination, const NodeTable& nodes,
                  const AirportTable& airports, PathTable& path, int& distance, int& course);

}  // namespace zav
