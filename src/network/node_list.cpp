// The rows of the node screens.
#include "network/node_list.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "network/units.hpp"

namespace zav {

namespace {

// Converts stored nodes to display rows and edited rows back to a table sorted by name. The
// display form loses detail, such as a range rounded to whole miles or a radio word on a node
// without range. The store therefore rebuilds the row of the original node with this function,
// compares it with the edited row and keeps the original bytes where both agree. A separate search
// serves the type-ahead and relies on the sorted order.
NodeListRow row_of(const NodeRecord& n) {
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
  return r;
}

}  // namespace

std::vector<NodeListRow> node_list_fill(const NodeTable& table) {
  std::vector<NodeListRow> rows;
  rows.reserve(std::size_t(std::max<int>(table.count, 0)));
  for (const NodeRecord& n : table.used()) rows.push_back(row_of(n));
  return rows;
}

namespace {

// The row's name as a NUL-terminated text of at most 6 bytes.
std::string_view row_name(const NodeListRow& r) {
  // The length is bounded because a name may fill all 6 bytes without a NUL.
  return {r.name, strnlen(r.name, sizeof r.name)};
}

void padded_name(std::string_view name, char out[5]) {
  std::memset(out, ' ', 5);
  std::memcpy(out, name.data(), std::min<std::size_t>(name.size(), 5));
}

NodeRecord node_from_row(const NodeListRow& r) {
  NodeRecord n{};
  padded_name(row_name(r), n.name);
  // Range 0 means no aid: radio and range stay 0, even if the row has a frequency or switch value.
  if (r.range != 0) {
    n.radio = encode_radio_word(r.frequency, r.switch_on != 0);
    n.range = std::int16_t(miles_to_grid(r.range));
  }
  n.north = unbias_position(r.north);
  n.east = unbias_position(r.east);
  return n;
}

bool same_name(const NodeListRow& a, const NodeListRow& b) {
  return row_name(a) == row_name(b);
}

bool same_aid(const NodeListRow& a, const NodeListRow& b) {
  return a.range == b.range && a.frequency == b.frequency && a.switch_on == b.switch_on;
}

// A row filled from `origin`: what it still shows as filled keeps the origin's stored bytes (the
// range in grid units, the radio word, a name with bytes the screen cannot show); what changed
// is converted.
NodeRecord node_from_row(const NodeListRow& r, const NodeRecord& origin) {
  const NodeListRow shown = row_of(origin);
  NodeRecord n = node_from_row(r);
  if (same_name(shown, r)) std::memcpy(n.name, origin.name, sizeof n.name);
  if (shown.range == r.range) n.range = origin.range;
  // Range takes part in this test so that clearing it also clears the radio word, though the
  // frequency cell may still hold its old value. An untouched node without range shows 0 in all
  // three cells and so keeps its stored word.
  if (same_aid(shown, r)) n.radio = origin.radio;
  return n;
}

}  // namespace

bool node_row_empty(const NodeListRow& r) {
  for (char c : r.name)
    if (c != ' ' && c != '\0') return false;
  return r.switch_on == 0 && r.frequency == 0 && r.range == 0 && r.north == 0 && r.east == 0;
}

int node_list_store(std::span<const NodeListRow> rows, NodeTable& table,
                    std::span<const std::uint32_t> origins) {
  if (rows.size() > std::size_t(NodeTable::capacity)) return kNodeStoreTooMany;
  // Origins refer to the table as it was before the store. The loop overwrites those places, so
  // with a new row put in front, the second row's origin 1 would otherwise find the new node.
  const std::vector<NodeRecord> before(table.used().begin(), table.used().end());
  std::string_view highest;  // points into `rows`, which outlives the loop
  int i = 0;
  for (const NodeListRow& r : rows) {
    const std::size_t k = std::size_t(i);
    // A row beyond the end of origins counts as new.
    const std::uint32_t origin = k < origins.size() ? origins[k] : 0;
    const NodeRecord node = origin >= 1 && origin <= before.size()
                                ? node_from_row(r, before[origin - 1])
                                : node_from_row(r);
    const std::string_view name = row_name(r);
    // The first row passes, since highest starts empty. Equal names pass too, so duplicates in
    // sequence keep their screen order.
    if (name.compare(highest) >= 0) {
      table.nodes[std::size_t(i)] = node;
      highest = name;
    } else {
      // Out of order: binary search among the stored nodes on the padded 5-byte names.
      auto cmp = [&](int k) { return std::memcmp(node.name, table.nodes[std::size_t(k)].name, 5); };
      // With A, C, E stored and B to insert, the search probes C, then A, and stops with pos 0.
      int lo = 0, hi = i - 1, pos = 0;
      while (lo <= hi) {
        pos = (lo + hi) / 2;
        const int c = cmp(pos);
        if (c == 0) break;
        if (c < 0)
          hi = pos - 1;
        else
          lo = pos + 1;
      }
      // The last probe may lie just before the right place: B is greater than A, so pos goes from
      // 0 to 1. On an equal name pos stays, and the new node goes in front of the one found.
      if (pos < i && cmp(pos) > 0) ++pos;
      if (pos > 0 && cmp(pos - 1) < 0) --pos;
      // The ranges overlap, hence memmove. The last node moves to index i, which the size check at
      // the top keeps below the capacity. The greatest name is still last, so highest does not
      // change.
      std::memmove(&table.nodes[std::size_t(pos) + 1], &table.nodes[std::size_t(pos)],
                   std::size_t(i - pos) * sizeof(NodeRecord));
      table.nodes[std::size_t(pos)] = node;
    }
    ++i;
  }
  // Places beyond the new count keep their old bytes; the count alone marks what is in use.
  table.count = std::int16_t(rows.size());
  return kNodeStoreOk;
}

int node_type_ahead_row(const NodeTable& table, std::string_view prefix) {
  if (prefix.empty()) return 0;
  const std::size_t len = std::min<std::size_t>(prefix.size(), 5);
  // Typed letters find names whatever their case.
  auto not_smaller = [&](const char* name) {
    // The casts matter because toupper is undefined for negative values, which characters above
    // 127 can be as plain char.
    for (std::size_t k = 0; k < len; ++k) {
      const int a = std::toupper(static_cast<unsigned char>(name[k]));
      const int b = std::toupper(static_cast<unsigned char>(prefix[k]));
      if (a != b) return a > b;
    }
    // Equality over the typed length is a hit: "bo" stops at "BOR" but passes over "BAX".
    return true;
  };
  for (int i = 0; i < table.count; ++i)
    if (not_smaller(table.nodes[std::size_t(i)].name)) return i;
  return table.count;
}

}  // namespace zav
