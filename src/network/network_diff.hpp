// The differences between two versions of the route network's files in the values the node and
// route screens show: nodes by name, stored routes by airport pair.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "common/record_diff.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// "nodes.bin": nodes added, removed, moved, with a changed switch, frequency or range, matched by
// name (a repeated name by its occurrence). A table that holds the same nodes in another order,
// or a trailing partial record that differs, is reported as bytes.
std::vector<RecordChange> diff_node_file(std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b);

// "routes.bin": every airport pair whose entry differs (no route, computed, stored), and for a
// pair stored in both, the groups and points added, removed or changed. `airports` (may be null)
// names the pairs by their codes. Bytes that differ although every pair reads the same (records
// placed elsewhere, bytes no entry points at) are reported as such.
std::vector<RecordChange> diff_route_file(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b,
                                          const AirportTable* airports);

}  // namespace zav
