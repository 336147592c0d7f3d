// The scenery instruction walker. Every instruction, jump and block load is checked against the
// buffer before it is followed, so a damaged file stops the walk with error 78.
#include "simdata/scenery_walker.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <memory>
#include <new>

#include "common/le.hpp"

namespace zav {
namespace {

// Runs a scenery file as a small program inside a bounded buffer. scan_scenery_file() reads the
// header, sizes the buffer, loads the first block and starts a Walker, whose run() moves pc_ by
// instruction lengths and relative jumps until an end, an unlisted chunk, an error or the step
// limit. Position tests choose the path, and setters met on it overwrite part_a_ and part_b_, so
// the last ones reached decide the value. Further blocks are loaded into the same buffer through
// the chunk table. scan_scenery_image() feeds the same walk from memory.
constexpr std::uint8_t op_skip_text = 0x04;
constexpr std::uint8_t op_chunk_table = 0x0A;
constexpr std::uint8_t op_load_block = 0x0F;
constexpr std::uint8_t op_range_test = 0x20;
constexpr std::uint8_t op_double_range_test = 0x21;
constexpr std::uint8_t op_set_variable = 0x25;
constexpr std::uint8_t op_area_test = 0x3E;
constexpr std::uint8_t op_station = 0x50;
constexpr std::uint8_t op_variable_length = 0x53;
constexpr std::uint8_t op_variation_b = 0x5C;
constexpr std::uint8_t op_variation_a = 0x5D;
constexpr std::uint8_t op_end = 0x79;

// Lengths of the instructions the walker steps over; 0 = not a plain skip.
constexpr std::array<std::uint8_t, 256> skip_lengths = [] {
  // Opcodes not listed stay 0 and go to the switch in run(). An opcode handled there must not get
  // a length here, or its case would never be reached.
  std::array<std::uint8_t, 256> t{};
  auto set = [&](std::initializer_list<int> ops, int len) {
    for (int op : ops) t[op] = std::uint8_t(len);
  };
  set({0x07, 0x0D, 0x11, 0x19, 0x1B, 0x1C, 0x29, 0x2D, 0x2F, 0x30, 0x36, 0x3F}, 1);
  set({0x12, 0x32, 0x33, 0x34, 0x35}, 2);
  set({0x0C, 0x0E, 0x18, 0x2E, 0x59, 0x5B}, 3);
  set({0x3C}, 4);
  set({0x1A, 0x26, 0x39, 0x3B, 0x40, 0x41, 0x54, 0x55}, 5);
  set({0x03, 0x37, 0x57}, 6);
  set({0x00, 0x01, 0x02, 0x23, 0x58}, 7);
  set({0x27, 0x28, 0x2C, 0x31, 0x38}, 8);
  set({0x16}, 9);
  set({0x13, 0x14}, 10);
  set({0x05, 0x1D, 0x42}, 11);
  set({0x24, 0x2A, 0x2B}, 14);
  set({0x44}, 15);
  set({0x3A}, 17);
  set({0x51}, 18);
  set({0x3D}, 19);
  set({0x43, 0x52}, 29);
  set({0x56, 0x5A}, 32);
  return t;
}();

// These are followed unconditionally, by the 16-bit offset after the opcode.
constexpr bool is_plain_jump(std::uint8_t op) {
  return op == 0x0B || op == 0x10 || op == 0x1E || op == 0x1F || op == 0x22;
}

enum class Var { unknown, east, north };

// Several variable numbers stand for the same axis. For any other number the walker has no value,
// and the two range tests treat that differently.
Var position_variable(std::uint16_t v) {
  switch (v) {
    case 658: case 2660: case 3358: case 3676: case 3762: case 14888: return Var::east;
    case 666: case 2668: case 3366: case 3684: case 3770: case 15152: return Var::north;
    default: return Var::unknown;
  }
}

// Holds the buffer, the read function and the station name without owning them, so all three must
// outlive the walk.
class Walker {
 public:
  Walker(std::uint8_t* buf, std::size_t limit, const SceneryReadAt& read, int east, int north,
         std::string_view station, long step_limit)
      : b_(buf), limit_(limit), read_(read), east_(east), north_(north), station_(station),
        step_limit_(step_limit) {}

  // Runs to the end of the walk; returns 0 or the error that stopped it.
  int run() {
    // Backward jumps can loop, so the steps are counted; running out of them gives the same error
    // as a damaged file.
    for (long steps = 0; steps < step_limit_; ++steps) {
      // advance() may leave pc_ exactly at limit_, which is caught here before the opcode is read.
      if (pc_ >= limit_) return scenery_error_bad_block;
      const std::uint8_t op = b_[pc_];
      if (const std::size_t len = skip_lengths[op]) {
        if (!advance(len)) return scenery_error_bad_block;
        continue;
      }
      switch (op) {
        case op_end: return 0;
        case op_skip_text: {
          // The text ends with the first byte that has its high bit set, and that byte belongs to
          // it: 04 41 C2 takes three bytes.
          std::size_t p = pc_ + 1;
          while (p < limit_ && !(b_[p] & 0x80)) ++p;
          if (p >= limit_) return scenery_error_bad_block;
          pc_ = p + 1;
          break;
        }
        case op_chunk_table:
          if (!fits(3)) return scenery_error_bad_block;
          // Remembers where the table is for later block loads, then jumps over it, since its
          // entries are not instructions.
          chunk_table_ = pc_;
          if (!jump(i16(1))) return scenery_error_bad_block;
          break;
        case op_load_block: {
          if (!fits(6)) return scenery_error_bad_block;
          const int r = load_block();
          // A chunk missing from the table is a normal end, and a value set before it still
          // counts. pc_ moves only after the load because the destination is relative to this
          // instruction.
          if (r != 0) return r < 0 ? 0 : r;
          pc_ += 6;
          break;
        }
        case op_range_test: {
          if (!fits(9)) return scenery_error_bad_block;
          const std::optional<int> v = value_of(u16(3));
          // Jumps only when the variable is known and out of range. With limits 100 to 200, east
          // 250 jumps, while 200 or an unknown variable goes on to the next instruction.
          const bool outside = v && (*v < i16(5) || *v > i16(7));
          if (outside ? !jump(i16(1)) : !advance(9)) return scenery_error_bad_block;
          break;
        }
        case op_double_range_test: {
          if (!fits(15)) return scenery_error_bad_block;
          // Here an unknown variable counts as outside and takes the jump, the opposite of the
          // single range test.
          const bool inside = within(u16(3), i16(5), i16(7)) && within(u16(9), i16(11), i16(13));
          if (inside ? !advance(15) : !jump(i16(1))) return scenery_error_bad_block;
          break;
        }
        case op_area_test: {
          if (!fits(9)) return scenery_error_bad_block;
          const int n = i16(3), e = i16(5), half = i16(7);
          // Edges are inside: centre 100 with half 50 accepts 50 to 150. The sums are made in int,
          // so a centre near 32767 does not wrap.
          const bool inside = e - half <= east_ && east_ <= e + half && n - half <= north_ &&
                              north_ <= n + half;
          if (inside ? !advance(9) : !jump(i16(1))) return scenery_error_bad_block;
          break;
        }
        case op_set_variable: {
          if (!fits(5)) return scenery_error_bad_block;
          const std::uint16_t var = u16(1);
          // Each number replaces one part and keeps the other. Unlike the two variation opcodes
          // below, this also applies to station lookups.
          if (var == 754) found(i16(3), part_b_);
          if (var == 756) found(part_a_, i16(3));
          pc_ += 5;
          break;
        }
        case op_variation_a:
        case op_variation_b:
          if (!fits(3)) return scenery_error_bad_block;
          if (station_.empty()) {
            if (op == op_variation_a) found(i16(1), part_b_);
            else found(part_a_, i16(1));
          }
          pc_ += 3;
          break;
        case op_station:
          if (!fits(23)) return scenery_error_bad_block;
          // The name must match in all five bytes, blanks included. A match sets the whole value,
          // clearing part b, and the walk goes on, so a later setter can still replace it.
          if (station_.size() == 5 && std::memcmp(b_ + pc_ + 3, station_.data(), 5) == 0)
            found(i16(19), 0);
          pc_ += 23;
          break;
        case op_variable_length:
          if (!fits(2)) return scenery_error_bad_block;
          // The high bit is ignored: a second byte of DF counts as 5F and gives 6 bytes, E0 counts
          // as 60 and gives 8.
          if (!advance((b_[pc_ + 1] & 0x7F) < 0x60 ? 6 : 8)) return scenery_error_bad_block;
          break;
        default:
          if (is_plain_jump(op)) {
            if (!fits(3) || !jump(i16(1))) return scenery_error_bad_block;
            break;
          }
          // An instruction the walker does not know leaves it unable to say where the program
          // goes on, so whatever was set before it is not trusted.
          unknown_ = true;
          return scenery_error_bad_block;
      }
    }
    return scenery_error_bad_block;
  }

  // After a bad jump or block, a value set earlier is still returned along with the error; only an
  // unknown instruction discards it.
  bool value_found() const { return found_ && !unknown_; }
  // The parts are stored with the opposite sign: -1000 and 180 give 820.
  std::int16_t value() const { return std::int16_t(-std::int16_t(part_a_ + part_b_)); }

 private:
  bool fits(std::size_t len) const { return pc_ + len <= limit_; }
  bool advance(std::size_t len) {
    if (!fits(len)) return false;
    pc_ += len;
    return true;
  }
  // Offsets count from the start of the instruction, not its end: -20 at 100 leads to 80. The
  // target must hold at least one byte inside the limit.
  bool jump(int rel) {
    const long to = long(pc_) + rel;
    if (to < 0 || std::size_t(to) >= limit_) return false;
    pc_ = std::size_t(to);
    return true;
  }
  // Reads without a bounds check, so the caller must first pass fits() for the whole instruction.
  std::uint16_t u16(std::size_t at) const { return get_u16(b_ + pc_ + at); }
  std::int16_t i16(std::size_t at) const { return get_i16(b_ + pc_ + at); }
  std::optional<int> value_of(std::uint16_t var) const {
    switch (position_variable(var)) {
      case Var::east: return east_;
      case Var::north: return north_;
      default: return std::nullopt;
    }
  }
  bool within(std::uint16_t var, int low, int high) const {
    const auto v = value_of(var);
    return v && *v >= low && *v <= high;
  }
  void found(std::int16_t a, std::int16_t b) {
    part_a_ = a;
    part_b_ = b;
    found_ = true;
  }
  // 0 loaded, 78 the block does not fit, -1 the chunk is not in the table (the walk ends).
  int load_block() {
    if (chunk_table_ == npos) return scenery_error_bad_block;
    const std::uint8_t id = b_[pc_ + 1];
    // Entries start after the table's 3-byte jump and take four bytes: id, file position in KiB, a
    // byte not used here, and length in KiB. An id of FF ends the table.
    for (std::size_t p = chunk_table_ + 3;; p += 4) {
      if (p >= limit_) return scenery_error_bad_block;
      if (b_[p] == 0xFF) return -1;
      if (p + 4 > limit_) return scenery_error_bad_block;
      if (b_[p] != id) continue;
      const std::size_t bytes = std::size_t(b_[p + 3]) * 1024;
      const long dest = long(pc_) + i16(3);
      // The block must end before the last byte of the limit: with 32768 bytes, a 2048-byte block
      // may start at 30719 but not at 30720.
      if (dest < 0 || std::size_t(dest) + bytes >= limit_) return scenery_error_bad_block;
      read_(std::uint64_t(b_[p + 1]) * 1024, b_ + dest, bytes);
      return 0;
    }
  }

  static constexpr std::size_t npos = std::size_t(-1);
  std::uint8_t* b_;
  std::size_t limit_;
  const SceneryReadAt& read_;
  int east_, north_;
  std::string_view station_;
  long step_limit_;
  std::size_t pc_ = 0;
  std::size_t chunk_table_ = npos;
  std::int16_t part_a_ = 0, part_b_ = 0;
  bool found_ = false;
  bool unknown_ = false;
};

}  // namespace

std::int16_t scan_scenery_file(const SceneryReadAt& read, int east, int north,
                               std::string_view station, SceneryScanState& state) {
  // Removes the bias, because the file's tests use plain signed grid values: 16884 becomes 500.
  east -= 16384;
  north -= 16384;
  std::uint8_t header[10];
  if (read(512, header, sizeof header) != long(sizeof header)) return scenery_no_value;
  // Used when the first header byte is not 1: 0x800 paragraphs make a 32 KiB buffer, and the first
  // block is the 1 KiB at byte 67584.
  std::uint16_t paragraphs = 0x800, block_at = 0x42;
  std::uint8_t block_length = 1;
  if (header[0] == 1) {
    paragraphs = get_u16(header + 2);
    block_at = get_u16(header + 4);
    block_length = header[6];
  }
  // The size only grows, so a file asking for less still gets a buffer as large as the largest met
  // so far.
  if (state.largest_paragraphs < paragraphs) state.largest_paragraphs = paragraphs;
  const std::size_t buffer_size = std::size_t(state.largest_paragraphs) * 16;
  std::unique_ptr<std::uint8_t[]> buffer;
  if (buffer_size <= state.buffer_limit) buffer.reset(new (std::nothrow) std::uint8_t[buffer_size + 1]);
  if (!buffer) {
    state.error = scenery_error_no_buffer;
    return scenery_no_value;
  }
  // The walk stays inside the part of the buffer this file asked for.
  const std::size_t limit = std::size_t(paragraphs) * 16;
  const std::size_t first = std::size_t(block_length) * 1024;
  // Has to come before the read below, which would otherwise write past the buffer.
  if (first > limit) {
    state.error = scenery_error_bad_block;
    return scenery_no_value;
  }
  if (read(std::uint64_t(block_at) * 1024, buffer.get(), first) != long(first)) return scenery_no_value;
  // What the first block does not fill reads as zero bytes until a block load fills it.
  std::memset(buffer.get() + first, 0, buffer_size + 1 - first);

  Walker w(buffer.get(), limit, read, east, north, station, state.step_limit);
  // Only a failing walk writes the error, so one from an earlier file survives this call.
  if (const int err = w.run()) state.error = err;
  return w.value_found() ? w.value() : scenery_no_value;
}

std::int16_t scan_scenery_image(std::span<const std::uint8_t> file, int east, int north,
                                std::string_view station, SceneryScanState& state) {
  const SceneryReadAt read = [file](std::uint64_t pos, std::uint8_t* dst, std::size_t n) -> long {
    if (pos >= file.size()) return 0;
    // Cut at the end of the file, so a read across it reports fewer bytes, as a file read would.
    const std::size_t k = std::min<std::size_t>(n, file.size() - pos);
    std::memcpy(dst, file.data() + pos, k);
    return long(k);
  };
  return scan_scenery_file(read, east, north, station, state);
}

}  // namespace zav
