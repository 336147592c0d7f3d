// The route between two airports as the route list shows it: the stored route of "routes.bin",
// reversed when it is stored from the other airport, or the computed one.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"
#include "network/route_search.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

struct StoredLegsResult {
  int distance = 0;       // nautical miles (the table's total, 16 bits)
  long total_miles = 0;   // the legs' sum, which may exceed what the table's total holds
  int course = 0;         // length-weighted mean course; 0 when the legs add up to 0 miles
  bool reversed = false;  // the record runs from the destination
  bool complete = true;   // false when the record could not be read whole (rows read are kept)
  int points_left_out = 0;  // points beyond the table's 100 rows
  std::vector<std::string> missing_points;  // names of points not in the node table, once each
};
// The stored side of the table: the record at `offset` of the route file image, read as rows and
// reversed when its first code differs from `departure_code`. A point that is not a node keeps
// position, frequency and range 0 and has no legs to or from it.
StoredLegsResult route_leg_table_stored(RouteLegTable& table, std::span<const std::uint8_t> routes,
                                        std::uint16_t offset, std::string_view departure_code,
                                        const NodeTable& nodes);

enum class RouteSource { none, stored, computed };

inline constexpr long kRouteTotalMax = 65535;  // nautical miles the table's total holds

struct RouteListResult {
  RouteSource source = RouteSource::none;
  int distance = 0;
  int course = 0;
  std::string departure_text, destination_text;  // first 5 characters of the airports' lines
  bool reversed = false;
  bool complete = true;
  bool stored_no_route = false;  // the route file's index holds "no route" for the pair
  int compute_result = 0;  // a RouteComputeResult for a computed route
  long total_miles = 0;    // the legs' sum before it is put into the 16-bit total
  std::vector<std::string> missing_points;    // stored route points not in the node table
  std::vector<std::string> unplaced_airports;  // codes of airports whose line has no position
  int points_left_out = 0;  // stored points beyond the table's 100 rows: not shown, not counted
  // A stored route's first and last points: how far from the departure and destination airports
  // they lie (whole nm), -1 when that cannot be said.
  int departure_gap = -1, destination_gap = -1;
  std::string first_point, last_point;  // names of the table's first and last points

  // The table's total cannot hold the route's length: the route must not be shown or planned.
  bool too_long() const { return total_miles > kRouteTotalMax; }
  // Points or airports without a position, or points beyond the table: the distance leaves out
  // legs and may be short.
  bool distance_doubtful() const {
    return !missing_points.empty() || !unplaced_airports.empty() || points_left_out > 0;
  }
};

// The route list's table for a pair. `routes` is the image of "routes.bin" (nullopt when it could
// not be read: the pair's route is then computed). Nothing is shown (source none) for a pair whose
// entry is 0xFFFF or whose indexes are equal; a negative index counts as 0. A computed route's
// search records its decisions in `trace` when one is given.
RouteListResult route_list_build(RouteLegTable& table,
                                 std::optional<std::span<const std::uint8_t>> routes, int departure,
                                 int destination, const NodeTable& nodes,
                                 const AirportTable& airports, PathTable& path,
                                 SearchTrace* trace = nullptr);

// How far a route's first and last points lie from its airports, whole nautical miles; nullopt
// for an end whose airport line or point has no position, or for an empty table.
struct RouteEndGaps {
  std::optional<int> departure, destination;
};
RouteEndGaps route_end_gaps(const RouteLegTable& table, const AirportTable& airports,
                            int departure, int destination);
// The gap from which the route list and the checks tell about it.
inline constexpr int kRouteEndNotice = 5;

// The route list's title: "%s %s %3.3s %s %3.3s" of the form's title, the word before the
// departure, the departure's line, the word before the destination and the destination's line.
std::string route_list_title(std::string_view form_title, std::string_view from_word,
                             std::string_view departure_line, std::string_view to_word,
                             std::string_view destination_line);

}  // namespace zav
