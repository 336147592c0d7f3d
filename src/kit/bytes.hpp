// Little-endian access to the values inside form buffers.
#pragma once
#include <cstdint>
#include <cstring>

namespace zav::kit::detail {
inline std::uint16_t get_u16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::int16_t get_i16(const std::uint8_t* p) {
  return std::int16_t(get_u16(p));
}
inline std::uint32_t get_u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::int32_t get_i32(const std::uint8_t* p) {
  return std::int32_t(get_u32(p));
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
inline void put_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void put_f32(std::uint8_t* p, float v) {
  std::memcpy(p, &v, 4);
}
}  // namespace zav::kit::detail
