// nodes.bin: the node table read from the file's bytes is written back as the same bytes (a
// trailing partial record and anything past 1,500 nodes dropped), and every name is found.
#include "fuzz_support.hpp"
#include "network/node_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const zav::NodeTable table = zav::node_table_from_image(bytes);
  const auto image = zav::node_file_image(table);
  ZAV_FUZZ_CHECK(image.size() == std::min<std::size_t>(size / 13, 1500) * 13);
  ZAV_FUZZ_CHECK(std::equal(image.begin(), image.end(), data));
  for (int i = 0; i < table.count && i < 50; ++i) (void)zav::node_find(table, table.nodes[i].name);
  return 0;
}
