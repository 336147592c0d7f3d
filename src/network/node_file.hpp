// The node file "nodes.bin": a flat array of 13-byte node records, read into the NodeTable that
// the whole run works on, and written back whole.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/dosfile.hpp"

namespace zav {

#pragma pack(push, 1)
struct NodeRecord {
  char name[5];         // blank padded, no terminator
  std::uint16_t radio;  // switch bit and BCD frequency digits; 0 without a radio aid
  std::int16_t east;    // grid units, unbiased
  std::int16_t north;
  std::int16_t range;   // grid units; 0 for a plain waypoint
};
#pragma pack(pop)
static_assert(sizeof(NodeRecord) == 13);
static_assert(offsetof(NodeRecord, name) == 0);
static_assert(offsetof(NodeRecord, radio) == 5);
static_assert(offsetof(NodeRecord, east) == 7);
static_assert(offsetof(NodeRecord, north) == 9);
static_assert(offsetof(NodeRecord, range) == 11);

struct NodeTable {
  static constexpr int capacity = 1500;
  std::array<NodeRecord, capacity> nodes{};
  std::int16_t count = 0;

  std::span<const NodeRecord> used() const { return {nodes.data(), std::size_t(count)}; }
};

// A node record from its parts; the name is cut to 5 characters and padded with blanks.
NodeRecord make_node(std::string_view name, std::uint16_t radio, int east, int north, int range);
// A node with an aid: frequency as shown (11730 = 117.30 MHz), switch, range in grid units.
NodeRecord make_aid(std::string_view name, int frequency, bool switch_on, int east, int north,
                    int range);

// True when the node carries a radio aid the route network can use (radio word and range set).
inline bool node_has_aid(const NodeRecord& n) { return n.radio != 0 && n.range != 0; }

// The first node whose 5 name bytes equal `name5` (exactly 5 bytes, blank padded); -1 if none.
int node_find(const NodeTable& table, const char* name5);

// Adds a node at the end; false when the table is full.
bool node_table_append(NodeTable& table, const NodeRecord& node);

// The table from a file image: length / 13 records (a trailing partial record ignored), at most
// 1500 of them.
NodeTable node_table_from_image(std::span<const std::uint8_t> image);
// The file image of the table: count x 13 bytes.
std::vector<std::uint8_t> node_file_image(const NodeTable& table);

// Reads "nodes.bin" of `dir` into a table; nullopt when the file cannot be read.
std::optional<NodeTable> node_file_read(const std::filesystem::path& dir = ".");

// Rewrites "nodes.bin" of `dir` from the table through a temporary file, then reopens it read/write
// into `handle` (the old handle is closed first). 0 saved; -1 the new contents could not be
// written (the old file and `handle` are untouched); -2 saved but the file could not be reopened
// (`handle` is then empty).
int node_file_write(const NodeTable& table, std::optional<DosFile>& handle,
                    const std::filesystem::path& dir = ".");

}  // namespace zav
