// Truncation of floating-point results toward zero into the integer widths of the records;
// values out of range (or NaN from a degenerate input) are held to the range (NaN gives 0).
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace zav {

template <class Int>
Int trunc_to(long double x) {
  if (std::isnan(x)) return 0;
  const long double t = std::trunc(x);
  if (t <= (long double)std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
  if (t >= (long double)std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
  return Int(t);
}
inline std::int16_t trunc_i16(long double x) { return trunc_to<std::int16_t>(x); }
inline std::int32_t trunc_i32(long double x) { return trunc_to<std::int32_t>(x); }

// To the nearest whole value, halves away from zero, negative values as positive ones: a value
// shown in one unit and stored in another comes back as it was typed wherever the stored unit
// can hold it.
inline std::int32_t round_i32(long double x) { return trunc_i32(x < 0 ? x - 0.5L : x + 0.5L); }

}  // namespace zav
