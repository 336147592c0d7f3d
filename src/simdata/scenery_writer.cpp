// The scenery instruction assembler.
#include "simdata/scenery_writer.hpp"

#include <algorithm>
#include <cstring>

#include "common/le.hpp"

namespace zav {

// Assembles scenery instructions into bytes and lays finished blocks out as a file. Each emitter
// appends one instruction and returns its start offset; jump and load offsets are first written as
// zero and filled in by target() once the destination is known. Offsets are relative, so bytes
// must not be inserted between an instruction and its target afterwards. skip() fills the operands
// with zeros and writes at least the opcode, even for length 0; make_scenery_file() then adds the
// header and places the blocks.
std::size_t SceneryProgram::skip(std::uint8_t op, std::size_t length) {
  const std::size_t at = here();
  u8(op);
  bytes.resize(at + std::max<std::size_t>(length, 1), 0);
  return at;
}

// North comes before east, the order in which the walker reads them.
std::size_t SceneryProgram::area_test(std::int16_t north, std::int16_t east, std::int16_t half) {
  const std::size_t at = here();
  u8(0x3E);
  u16(0);
  u16(std::uint16_t(north));
  u16(std::uint16_t(east));
  u16(std::uint16_t(half));
  return at;
}

std::size_t SceneryProgram::range_test(std::uint16_t variable, std::int16_t low, std::int16_t high) {
  const std::size_t at = here();
  u8(0x20);
  u16(0);
  u16(variable);
  u16(std::uint16_t(low));
  u16(std::uint16_t(high));
  return at;
}

std::size_t SceneryProgram::double_range_test(std::uint16_t v1, std::int16_t low1,
                                              std::int16_t high1, std::uint16_t v2,
                                              std::int16_t low2, std::int16_t high2) {
  const std::size_t at = here();
  u8(0x21);
  u16(0);
  // Casting the signed limits gives both triples one type and keeps their bits: -5 is written as
  // FFFB and read back as -5. The instruction comes to 3 + 6 + 6 = 15 bytes.
  for (auto [v, l, h] : {std::array<std::uint16_t, 3>{v1, std::uint16_t(low1), std::uint16_t(high1)},
                         std::array<std::uint16_t, 3>{v2, std::uint16_t(low2), std::uint16_t(high2)}}) {
    u16(v);
    u16(l);
    u16(h);
  }
  return at;
}

// Until target() is called the jump leads to itself, and a walk reaching it would run to the step
// limit.
std::size_t SceneryProgram::jump(std::uint8_t op) {
  const std::size_t at = here();
  u8(op);
  u16(0);
  return at;
}

// The walker negates the sum of both parts, so -1820 here with the other part at 0 reads as 1820,
// or 10 degrees.
std::size_t SceneryProgram::variation_a(std::int16_t v) {
  const std::size_t at = here();
  u8(0x5D);
  u16(std::uint16_t(v));
  return at;
}

std::size_t SceneryProgram::variation_b(std::int16_t v) {
  const std::size_t at = here();
  u8(0x5C);
  u16(std::uint16_t(v));
  return at;
}

std::size_t SceneryProgram::set_variable(std::uint16_t variable, std::int16_t value) {
  const std::size_t at = here();
  u8(0x25);
  u16(variable);
  u16(std::uint16_t(value));
  return at;
}

std::size_t SceneryProgram::station(std::string_view name, std::int16_t variation) {
  const std::size_t at = skip(0x50, 23);
  // Pads with blanks or cuts to five bytes, because the walker compares exactly five: "AB" is
  // stored with three blanks.
  for (std::size_t i = 0; i < 5; ++i) bytes[at + 3 + i] = i < name.size() ? std::uint8_t(name[i]) : ' ';
  put_u16(bytes.data() + at + 19, std::uint16_t(variation));
  return at;
}

// Each entry gives id, position and length, the last two in KiB; the length goes into the fourth
// byte, after a zero. The jump is aimed past the closing FF: two entries make 3 + 8 + 1 = 12 bytes
// and an offset of 12. An id of FF would end the table early.
std::size_t SceneryProgram::chunk_table(const std::vector<std::array<std::uint8_t, 3>>& entries) {
  const std::size_t at = here();
  u8(0x0A);
  u16(0);
  for (const auto& e : entries) {
    u8(e[0]);
    u8(e[1]);
    u8(0);
    u8(e[2]);
  }
  u8(0xFF);
  target(at, here());
  return at;
}

// The destination in bytes 3 and 4 stays zero until target() sets it; left so, the block would
// load over this instruction.
std::size_t SceneryProgram::load_block(std::uint8_t chunk) {
  const std::size_t at = skip(0x0F, 6);
  bytes[at + 1] = chunk;
  return at;
}

std::size_t SceneryProgram::end() {
  const std::size_t at = here();
  u8(0x79);
  return at;
}

void SceneryProgram::target(std::size_t at, std::size_t to) {
  // A block load has its chunk id and a further byte before the offset; the other instructions
  // have it right after the opcode.
  const std::size_t operand = bytes[at] == 0x0F ? 3 : 1;
  // From 100 to 80 this stores -20, or FFEC. Distances must fit in 16 signed bits.
  put_u16(bytes.data() + at + operand, std::uint16_t(std::int16_t(long(to) - long(at))));
}

std::vector<std::uint8_t> make_scenery_file(
    const std::vector<std::uint8_t>& first_block, const SceneryHeader& header,
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& blocks) {
  const SceneryHeader used = header.valid ? header : SceneryHeader{};
  const std::size_t first_at = std::size_t(used.block_kib) * 1024;
  const std::size_t first_length = std::size_t(used.length_kib) * 1024;
  // The walker reads ten header bytes from 512 on, so even a file without blocks must reach 522.
  std::size_t total = std::max<std::size_t>(522, first_at + first_length);
  for (const auto& [kib, b] : blocks) total = std::max(total, std::size_t(kib) * 1024 + b.size());
  std::vector<std::uint8_t> file(total, 0);
  file[512] = header.valid ? 1 : 0;
  put_u16(file.data() + 514, used.paragraphs);
  put_u16(file.data() + 516, used.block_kib);
  file[518] = used.length_kib;
  auto place = [&](std::size_t pos, const std::vector<std::uint8_t>& b, std::size_t length) {
    // The first block is cut to the length the header states, and a shorter one leaves zeros
    // behind it.
    const std::size_t n = std::min(b.size(), length);
    if (n != 0) std::memcpy(file.data() + pos, b.data(), n);
  };
  place(first_at, first_block, first_length);
  // Placed last and in order, so where blocks overlap, the later one's bytes stay, even over the
  // header.
  for (const auto& [kib, b] : blocks) place(std::size_t(kib) * 1024, b, b.size());
  return file;
}

}  // namespace zav
