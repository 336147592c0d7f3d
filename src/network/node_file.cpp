// The node file "nodes.bin" and the NodeTable.
#include "network/node_file.hpp"

#include <algorithm>
#include <cstring>

#include "common/safe_save.hpp"
#include "network/units.hpp"

namespace zav {

// Builds node records, keeps them in a fixed table and moves that table to and from its file.
// Records are packed, so file and memory share one layout and whole blocks are copied without
// converting fields. Loading goes from file bytes through node_table_from_image, and saving goes
// back through node_file_image. Names are blank padded without a terminator, which lets node_find
// compare plain bytes.
NodeRecord make_node(std::string_view name, std::uint16_t radio, int east, int north, int range) {
  NodeRecord n{};
  std::memset(n.name, ' ', sizeof n.name);
  std::memcpy(n.name, name.data(), std::min(name.size(), sizeof n.name));
  n.radio = radio;
  // The casts keep 16 bits, so callers must pass unbiased grid values that fit.
  n.east = std::int16_t(east);
  n.north = std::int16_t(north);
  n.range = std::int16_t(range);
  return n;
}

NodeRecord make_aid(std::string_view name, int frequency, bool switch_on, int east, int north,
                    int range) {
  return make_node(name, encode_radio_word(frequency, switch_on), east, north, range);
}

// Scans from the front and compares case too, so among duplicates the lowest index wins.
int node_find(const NodeTable& table, const char* name5) {
  for (int i = 0; i < table.count; ++i)
    if (std::memcmp(table.nodes[std::size_t(i)].name, name5, 5) == 0) return i;
  return -1;
}

bool node_table_append(NodeTable& table, const NodeRecord& node) {
  if (table.count < 0 || table.count >= NodeTable::capacity) return false;
  table.nodes[std::size_t(table.count++)] = node;
  return true;
}

NodeTable node_table_from_image(std::span<const std::uint8_t> image) {
  NodeTable t;
  // An image of 30 bytes gives 30 / 13 = 2 records, and the last 4 bytes are dropped.
  const std::size_t n = std::min<std::size_t>(image.size() / sizeof(NodeRecord), NodeTable::capacity);
  if (n) std::memcpy(t.nodes.data(), image.data(), n * sizeof(NodeRecord));
  t.count = std::int16_t(n);
  return t;
}

std::vector<std::uint8_t> node_file_image(const NodeTable& table) {
  // The clamp keeps a count outside 0 to 1500 from sizing the image or reading beyond the array.
  const std::size_t n = std::size_t(std::clamp<int>(table.count, 0, NodeTable::capacity));
  std::vector<std::uint8_t> img(n * sizeof(NodeRecord));
  if (n) std::memcpy(img.data(), table.nodes.data(), img.size());
  return img;
}

std::optional<NodeTable> node_file_read(const std::filesystem::path& dir) {
  auto img = read_whole_file(dir, "nodes.bin", NodeTable::capacity * sizeof(NodeRecord));
  if (!img) return std::nullopt;
  return node_table_from_image(*img);
}

int node_file_write(const NodeTable& table, std::optional<DosFile>& handle,
                    const std::filesystem::path& dir) {
  const auto image = node_file_image(table);
  // Saving comes before the handle is touched, so a failed save leaves the caller's handle as it
  // was.
  if (!safe_save(dir, "nodes.bin", image)) return -1;
  // The old handle names the replaced file; the next save needs one on the new file.
  if (handle) handle->close();
  handle = DosFile::open(dir, "nodes.bin", OpenMode::readwrite);
  return handle ? 0 : -2;
}

}  // namespace zav
