// The rows of the node screens.
#include "network/node_list.hpp"

#include <algorithm>
#include <cstring>

#include "network/units.hpp"

namespace zav {

std::vector<NodeListRow> node_list_fill(const NodeTable& table) {
  std::vector<NodeListRow> rows;
  rows.reserve(std::size_t(std::max<int>(table.count, 0)));
  for (const NodeRecord& n : table.used()) {
    NodeListRow r{};
    std::memcpy(r.name, n.name, 5);
    r.name[5] = 0;
    if (n.range != 0) {
      r.switch_on = (n.radio & kRadioSwitchBit) ? 1 : 0;
      r.frequency = std::uint16_t(node_frequency(n.radio));
      r.range = std::uint16_t(grid_to_miles(n.range));
    }
    r.north = bias_position(n.north);
    r.east = bias_position(n.east);
    rows.push_back(r);
  }
  return rows;
}

namespace {

// The row's name as a NUL-terminated text of at most 6 bytes.
std::string_view row_name(const NodeListRow& r) {
  return {r.name, strnlen(r.name, sizeof r.name)};
}

void padded_name(std::string_view name, char out[5]) {
  std::memset(out, ' ', 5);
  std::memcpy(out, name.data(), std::min<std::size_t>(name.size(), 5));
}

NodeRecord node_from_row(const NodeListRow& r) {
  NodeRecord n{};
  padded_name(row_name(r), n.name);
  if (r.range != 0) {
    n.radio = encode_radio_word(r.frequency, r.switch_on != 0);
    n.range = std::int16_t(miles_to_grid(r.range));
  }
  n.north = unbias_position(r.north);
  n.east = unbias_position(r.east);
  return n;
}

}  // namespace

bool node_row_empty(const NodeListRow& r) {
  for (char c : r.name)
    if (c != ' ' && c != '\0') return false;
  return r.switch_on == 0 && r.frequency == 0 && r.range == 0 && r.north == 0 && r.east == 0;
}

int node_list_store(std::span<const NodeListRow> rows, NodeTable& table) {
  if (rows.size() > std::size_t(NodeTable::capacity)) return kNodeStoreTooMany;
  std::string_view highest;  // points into `rows`, which outlives the loop
  int i = 0;
  for (const NodeListRow& r : rows) {
    const NodeRecord node = node_from_row(r);
    const std::string_view name = row_name(r);
    if (name.compare(highest) >= 0) {
      table.nodes[std::size_t(i)] = node;
      highest = name;
    } else {
      // Out of order: binary search among the stored nodes on the padded 5-byte names.
      auto cmp = [&](int k) { return std::memcmp(node.name, table.nodes[std::size_t(k)].name, 5); };
      int lo = 0, hi = i - 1, pos = 0;
      while (lo <= hi) {
        pos = (lo + hi) / 2;
        const int c = cmp(pos);
        if (c == 0) break;
        if (c < 0) hi = pos - 1;
        else lo = pos + 1;
      }
      if (pos < i && cmp(pos) > 0) ++pos;
      if (pos > 0 && cmp(pos - 1) < 0) --pos;
      std::memmove(&table.nodes[std::size_t(pos) + 1], &table.nodes[std::size_t(pos)],
                   std::size_t(i - pos) * sizeof(NodeRecord));
      table.nodes[std::size_t(pos)] = node;
    }
    ++i;
  }
  table.count = std::int16_t(rows.size());
  return kNodeStoreOk;
}

int node_type_ahead_row(const NodeTable& table, std::string_view prefix) {
  if (prefix.empty()) return 0;
  const std::size_t len = std::min<std::size_t>(prefix.size(), 5);
  for (int i = 0; i < table.count; ++i)
    if (std::memcmp(table.nodes[std::size_t(i)].name, prefix.data(), len) >= 0) return i;
  return table.count;
}

}  // namespace zav
