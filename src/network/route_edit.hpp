// The route editor's cores: a stored route loaded as editor rows, the course check that runs
// before saving, and the rewrite of the working copy's image that stores the edited route.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "network/variation.hpp"

namespace zav {

struct EditRouteRow {
  std::string group;  // empty on the rows that continue the group above
  int node = -1;      // index in the NodeTable, -1 when the name is not a node
  std::string name;   // the point name as stored (kept for a name that is not a node)
  int course = 0;     // degrees
};

struct EditRoute {
  std::string first_code, second_code;  // the codes in the order the points run
  std::vector<EditRouteRow> rows;
  bool complete = true;  // false when the stored record could not be read whole
};

// The editor's contents for the pair: the stored record in its stored direction (codes swapped
// when it runs from the other airport), or no rows when nothing is stored or the pair lies outside
// the index.
EditRoute edit_route_load(std::span<const std::uint8_t> image, int from, int to,
                          std::string_view from_code, std::string_view to_code,
                          const NodeTable& nodes);

struct RouteCourseCheck {
  int row = 0;               // the row whose leg was checked (the leg starts there)
  long double computed = 0;  // course from the positions, corrected for variation, 0 to < 360
  bool off = false;          // more than 5 degrees from the stored course (no wrap at north)
};
// Checks the course of every leg between two rows that name nodes; the last row has no leg.
std::vector<RouteCourseCheck> route_course_check(std::span<const EditRouteRow> rows,
                                                 const NodeTable& nodes,
                                                 const VariationLookup& variation = no_variation);
// Replaces the course of every row found off by its computed course, truncated.
void route_course_apply(std::span<EditRouteRow> rows, std::span<const RouteCourseCheck> checks);

// The record the rows make: a new group at the first row and at every row with a group name.
RouteRecord edit_route_record(const EditRoute& route, const NodeTable& nodes);

enum RouteSaveResult {
  kRouteSaveOk = 0,
  kRouteSaveGroupName = -1,     // a group name longer than 6 characters
  kRouteSaveTooManyPoints = -2, // more than 100 points
  kRouteSaveNoName = -3,        // a row without a node or name
  kRouteSaveBadCode = -4,       // an airport code that is not 3 characters
  kRouteSaveFileFull = -5,      // the file would grow past 65,000 bytes
  kRouteSaveBadPair = -6,       // a pair outside the 26 x 26 index
};
// Stores the route of pair (from, to) in the working copy's image: the old record of the pair is
// removed, the records after it move down with their index entries, and the new record is
// appended; every entry that named the old record names the new one. The image is changed only
// on success.
int edit_route_save(std::vector<std::uint8_t>& image, int from, int to, const EditRoute& route,
                    const NodeTable& nodes);

}  // namespace zav
