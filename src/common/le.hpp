// Little-endian access to the packed records of the simulator's files.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zav {

static_assert(std::endian::native == std::endian::little,
              "the simulator's records are little-endian and are mapped directly onto memory");

// Bytes are combined one at a time, so p may have any alignment; 0x34, 0x12 gives 0x1234. The
// caller guarantees that both bytes exist.
inline std::uint16_t get_u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t get_i16(const std::uint8_t* p) { return std::int16_t(get_u16(p)); }
inline std::uint32_t get_u32(const std::uint8_t* p) {
  // Each byte is widened to unsigned 32 bits before shifting, so a high top byte never passes
  // through a signed int.
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::int32_t get_i32(const std::uint8_t* p) { return std::int32_t(get_u32(p)); }
inline double get_f64(const std::uint8_t* p) {
  double d;
  // Copying avoids reading through a cast pointer, which could be misaligned and would break the
  // aliasing rules.
  std::memcpy(&d, p, 8);
  return d;
}
inline float get_f32(const std::uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

inline void put_u16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void put_i16(std::uint8_t* p, std::int16_t v) { put_u16(p, std::uint16_t(v)); }
inline void put_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void put_i32(std::uint8_t* p, std::int32_t v) { put_u32(p, std::uint32_t(v)); }
inline void put_f64(std::uint8_t* p, double v) { std::memcpy(p, &v, 8); }
inline void put_f32(std::uint8_t* p, float v) { std::memcpy(p, &v, 4); }

// Bounds-checked reads from a byte image: false when the value does not lie wholly inside.
inline bool read_u16(std::span<const std::uint8_t> img, std::size_t off, std::uint16_t& out) {
  // The offset is compared first so that the subtraction cannot wrap, and off + 2 is never formed,
  // which could overflow. In a 10-byte image offset 8 passes and offset 9 fails; on failure out
  // keeps its value.
  if (off > img.size() || img.size() - off < 2) return false;
  out = get_u16(img.data() + off);
  return true;
}
inline bool read_u32(std::span<const std::uint8_t> img, std::size_t off, std::uint32_t& out) {
  if (off > img.size() || img.size() - off < 4) return false;
  out = get_u32(img.data() + off);
  return true;
}

// Copies a packed record out of / into a byte image (records are trivially copyable structs).
template <class T>
bool read_record(std::span<const std::uint8_t> img, std::size_t off, T& out) {
  // T's memory layout must equal the record's byte layout, padding included, since sizeof(T) bytes
  // are copied unchanged.
  if (off > img.size() || img.size() - off < sizeof(T)) return false;
  std::memcpy(&out, img.data() + off, sizeof(T));
  return true;
}
template <class T>
bool write_record(std::span<std::uint8_t> img, std::size_t off, const T& in) {
  // The whole record must fit before anything is copied, so a refused write leaves the image
  // untouched.
  if (off > img.size() || img.size() - off < sizeof(T)) return false;
  std::memcpy(img.data() + off, &in, sizeof(T));
  return true;
}

}  // namespace zav
