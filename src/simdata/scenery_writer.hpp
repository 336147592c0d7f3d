// Writing small scenery files: an instruction assembler and the file around its first block,
// for demo directories and tests.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace zav {

class SceneryProgram {
 public:
  std::size_t here() const { return bytes.size(); }

  // Each returns the offset of the instruction it wrote.
  std::size_t skip(std::uint8_t op, std::size_t length);  // a skipped instruction, zero operands
  std::size_t area_test(std::int16_t north, std::int16_t east, std::int16_t half);  // 0x3E
  std::size_t range_test(std::uint16_t variable, std::int16_t low, std::int16_t high);  // 0x20
  std::size_t double_range_test(std::uint16_t v1, std::int16_t low1, std::int16_t high1,
                                std::uint16_t v2, std::int16_t low2, std::int16_t high2);  // 0x21
  std::size_t jump(std::uint8_t op = 0x0B);
  std::size_t variation_a(std::int16_t v);  // 0x5D
  std::size_t variation_b(std::int16_t v);  // 0x5C
  std::size_t set_variable(std::uint16_t variable, std::int16_t value);  // 0x25
  std::size_t station(std::string_view name, std::int16_t variation);  // 0x50
  // 0x0A: entries (id, file position in KiB, length in KiB), ended by 0xFF; jumps past itself.
  std::size_t chunk_table(const std::vector<std::array<std::uint8_t, 3>>& entries);
  std::size_t load_block(std::uint8_t chunk);  // 0x0F, destination set with `target`
  std::size_t end();  // 0x79

  // Points the jump (or block destination) of the instruction at `at` to offset `to`.
  void target(std::size_t at, std::size_t to);

  std::vector<std::uint8_t> bytes;

 private:
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(std::uint16_t v) {
    bytes.push_back(std::uint8_t(v));
    bytes.push_back(std::uint8_t(v >> 8));
  }
};

struct SceneryHeader {
  bool valid = true;                 // false: the walker uses its defaults
  std::uint16_t paragraphs = 0x800;  // instruction buffer size in 16-byte paragraphs
  std::uint16_t block_kib = 0x42;    // first block's file position in KiB
  std::uint8_t length_kib = 1;       // first block's length in KiB
};

// A scenery file: the header at 512, the first block at its position (padded to its length)
// and further blocks at their positions in KiB.
std::vector<std::uint8_t> make_scenery_file(
    const std::vector<std::uint8_t>& first_block, const SceneryHeader& header = {},
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& blocks = {});

}  // namespace zav
