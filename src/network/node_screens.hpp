// The node screens on form "NODES": a read-only browser with type-ahead search, and the editor
// that rebuilds the sorted node table from the rows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/resources.hpp"
#include "network/node_list.hpp"

namespace zav {

// The form holds one row more than the table, so that an extra node reaches the editor's check
// and is refused with a message instead of vanishing.
inline constexpr int kNodeListRows = NodeTable::capacity + 1;

#pragma pack(push, 1)
// The data buffer of "NODES": the row count, then one row per node in table order.
struct NodeListBuffer {
  std::uint16_t count;
  NodeListRow rows[kNodeListRows];
};
#pragma pack(pop)
static_assert(sizeof(NodeListBuffer) == 2 + 15 * kNodeListRows);
static_assert(offsetof(NodeListBuffer, count) == 0);
static_assert(offsetof(NodeListBuffer, rows) == 2);

// Messages of the node screens.
inline constexpr int kNodeTableFullMessage = 236;   // %d: the table's places
inline constexpr int kNodeBrowseHelpMessage = 237;  // %s: the type-ahead text

// Browses the table (command 51); always 0.
int node_browse(kit::ResourceLibrary* lib, const NodeTable& nodes);
// Edits the table (command 52): the form's completion code. The table is rebuilt from the rows
// exactly when the result is 128 (accepted with changes); on any other result it is untouched.
int node_edit(kit::ResourceLibrary* lib, NodeTable& nodes);

}  // namespace zav
