// The rows of the node screens: the table shown as rows of display values, the rows stored back
// into a sorted table, and the browser's type-ahead jump.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "network/node_file.hpp"

namespace zav {

#pragma pack(push, 1)
struct NodeListRow {
  char name[6];              // the 5 stored characters and a NUL; a typed name may be shorter
  std::uint8_t switch_on;    // 1 when the radio word's switch bit is set
  std::uint16_t frequency;   // as shown (11730 = 117.30 MHz); 0 without range
  std::uint16_t range;       // whole nautical miles; 0 without range
  std::uint16_t north;       // North + 16384
  std::uint16_t east;        // East + 16384
};
#pragma pack(pop)
static_assert(sizeof(NodeListRow) == 15);
static_assert(offsetof(NodeListRow, name) == 0);
static_assert(offsetof(NodeListRow, switch_on) == 6);
static_assert(offsetof(NodeListRow, frequency) == 7);
static_assert(offsetof(NodeListRow, range) == 9);
static_assert(offsetof(NodeListRow, north) == 11);
static_assert(offsetof(NodeListRow, east) == 13);

// Columns of the "NODES" table.
enum NodeListColumn { kNodeColName = 0, kNodeColSwitch, kNodeColFrequency, kNodeColRange,
                      kNodeColNorth, kNodeColEast };

// One row per node in table order.
std::vector<NodeListRow> node_list_fill(const NodeTable& table);
// A row without range shows its range, switch and frequency cells blank.
inline bool node_row_blank_aid_cells(const NodeListRow& row) { return row.range == 0; }
// True for a row with nothing typed into it: no name (blanks only) and every value 0.
bool node_row_empty(const NodeListRow& row);

enum NodeStoreResult {
  kNodeStoreOk = 0,
  kNodeStoreTooMany = -1,  // more rows than the table has places; the table is left unchanged
};
// Rebuilds the table from the rows in screen order, keeping it sorted by name: rows in order are
// appended, a row out of order is inserted at its place by binary search. `origins` gives for
// each row the 1-based index in `table` of the node it was filled from (0: a new row); what such
// a row still shows as filled keeps that node's stored value, so an unchanged node is stored
// exactly as it was read.
int node_list_store(std::span<const NodeListRow> rows, NodeTable& table,
                    std::span<const std::uint32_t> origins = {});

// The browser's type-ahead: the first node whose name, compared over the prefix's length, is not
// smaller than the prefix; the node count when there is none. An empty prefix gives 0.
int node_type_ahead_row(const NodeTable& table, std::string_view prefix);

}  // namespace zav
