// The route search between two airports: a recursive walk from radio aid to radio aid, each within
// reception range of the last, moving away from the departure and towards the destination, that
// keeps the hop sequence leaving the least remaining distance. The result fills a RouteLegTable.
#pragma once
#include <cstdint>
#include <memory>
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

// What every search on one node table reuses: the aids that can serve as route points (radio
// word and a range above 490 grid units, in table order) and, for each, the aids whose range and
// its own reach each other. A level below the departure is always at such an aid, so it scans
// only that aid's list instead of the whole table. Built once per node table; the table must
// outlive it and stay unchanged while it is used.
struct RouteNetwork {
  explicit RouteNetwork(const NodeTable& nodes);
  struct Aid {
    int north = 0, east = 0;  // biased
    int range = 0;
  };
  const NodeTable& nodes;
  std::vector<std::int16_t> aids;  // node index of each aid, in table order
  std::vector<Aid> aid;            // by position in `aids`
  std::vector<std::int16_t> slot;  // by node index: position in `aids`, -1 for the others
  // The aids within reach of aid s: reach[first[s]] .. reach[first[s + 1]), positions in
  // `aids`, in table order, without s itself.
  std::vector<std::uint32_t> first;
  std::vector<std::int16_t> reach;
};

// What the search weighed at one level and why it chose as it did, for explaining a route. A
// search fills a trace only when it is given one, and decides exactly as without it.
struct SearchCandidate {
  int node = -1;          // node index
  int estimate = 0;       // hop to it and its distance to the destination: the order of trial
  int hop = 0;            // distance from the level's point to it
  bool tried = false;     // its level was searched
  int remaining = 0;      // when tried: the remaining distance from it that its level found
  int level = -1;         // when tried: the trace's record of its level
  bool detour = false;    // taken as best, but a detour of more than 10 %: the search went on
  bool shared = false;    // taken as best, but the rest passes another candidate: it went on
};
struct SearchLevel {
  int node = -1;             // the aid the level stands on; -1 for the departure
  int depth = 0;
  bool depth_limit = false;  // the deepest level, which takes no further hop
  bool widened = false;      // nothing in the first region: the candidates of the wider one
  std::vector<SearchCandidate> candidates;  // in the order they were tried
  int dropped = 0;           // qualifying aids beyond those the candidate table keeps
  bool stopped_early = false;  // candidates left untried: the best was within 10 % of direct
  int best = -1;             // node with the least remaining distance
  int chosen = -1;           // node the level took (-1 for none)
  bool shortcut_skip = false;  // the best aid dropped: the point after it is in reach directly
  bool shortcut_swap = false;  // another candidate is the shorter way to the point after it
  int direct = 0;            // direct distance from the level's point to the destination
  int result = 0;            // remaining distance from the level's point
};
struct SearchTrace {
  std::vector<SearchLevel> levels;  // levels[0] is the departure's
};

// What one search works on: the network and the path table.
//
// A level's outcome depends only on its aid (start and destination are fixed for a search) as
// long as no level below it reached the deepest row, so each aid's cost and path are kept and
// reused when the same aid is a candidate again (a walk that did reach it, by aid and level): the
// walk stays polynomial on dense networks.
struct RouteSearch {
  RouteSearch(const NodeTable& nodes, PathTable& path);  // builds its own network
  RouteSearch(const RouteNetwork& network, PathTable& path);

  struct Known {
    bool valid = false;
    int cost = 0;
    int reach = 0;           // levels below this one that the walk visited
    std::uint32_t rest = 0;  // the path from the aid on, without the ending -1: rests[rest] ..
    std::uint32_t length = 0;
    int trace_level = -1;  // the trace's record of the level that found it
  };

 private:
  std::unique_ptr<RouteNetwork> own_;

 public:
  const RouteNetwork& net;
  const NodeTable& nodes;
  PathTable& path;
  std::vector<Known> known;  // by position in the network's `aids`
  // Walks that reached the deepest row depend on their level too: by node index x 100 + level.
  std::unordered_map<int, Known> known_at_level;
  std::vector<std::int16_t> rests;  // the kept paths, one after another
  int deepest = 0;                  // deepest level visited so far in the current subtree
  SearchTrace* trace = nullptr;     // filled when set
  int last_level = -1;              // the trace's record of the level searched or reused last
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
// With `trace`, the search's decisions are recorded there as well.
int route_compute(RouteLegTable& table, int departure, int destination, const NodeTable& nodes,
                  const AirportTable& airports, PathTable& path, int& distance, int& course,
                  SearchTrace* trace = nullptr);
// The same on a network built once for many searches.
int route_compute(RouteLegTable& table, int departure, int destination,
                  const RouteNetwork& network, const AirportTable& airports, PathTable& path,
                  int& distance, int& course, SearchTrace* trace = nullptr);

}  // namespace zav
