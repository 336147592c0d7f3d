// The unit conversions of the careers records (kilograms/pounds, metres/feet, 1/182-degree
// headings) and the truncating conversions the planning arithmetic relies on.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace zav {

// Drops the fraction. Values beyond the 32-bit range saturate and NaN gives 0, so a wild input
// never reaches an undefined conversion.
inline std::int32_t trunc32(long double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
#if defined(__x86_64__) || defined(__i386__)
  // The language's conversion switches the x87 rounding mode to truncation and back, which
  // costs more than the rest of a plan's arithmetic. The conversion in the current mode gives
  // one of the two whole numbers beside x, whatever the mode; the one past x is stepped back
  // toward zero.
  std::int32_t n;
  asm("fistpl %0" : "=m"(n) : "t"(x) : "st");
  const long double whole = n;
  const bool positive = x >= 0;
  // Flags, not branches: which way the rounding went depends on the data.
  n -= int(positive & (whole > x)) - int(!positive & (whole < x));
  return n;
#else
  return static_cast<std::int32_t>(x);
#endif
}

// 32-bit arithmetic that wraps as the stored fields do, without signed overflow.
inline std::int32_t wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(v);
}

// Integer division to the nearest whole value, halves away from zero (d > 0).
inline std::int64_t divide_nearest(std::int64_t n, std::int64_t d) {
  return n < 0 ? -((-n + d / 2) / d) : (n + d / 2) / d;
}

// Weights are stored in kilograms and shown in pounds (32-bit), rounded to the nearest unit both
// ways, so that a weight typed in pounds shows as typed again wherever a kilogram can hold it.
inline std::int32_t kg_to_lb(std::int32_t kg) {
  return wrap32(divide_nearest(std::int64_t(kg) * 1000, 454));
}
inline std::int32_t lb_to_kg(std::int32_t lb) {
  return wrap32(divide_nearest(std::int64_t(lb) * 454, 1000));
}

// Altitudes: unsigned 16-bit metres shown as feet.
inline std::int32_t metres_to_feet(std::uint16_t m) {
  return trunc32(static_cast<long double>(m) * static_cast<long double>(3.28));
}
inline std::uint16_t feet_to_metres(std::int32_t ft) {
  return static_cast<std::uint16_t>(
      trunc32(static_cast<long double>(ft) * static_cast<long double>(0.3048780487804878)));
}
// The highest altitude in feet whose metres still fit the 16-bit field.
inline constexpr std::int32_t max_altitude_feet = 214955;
inline bool altitude_feet_fits(std::int32_t ft) {
  return ft >= 0 && ft <= max_altitude_feet;
}

// Headings: 65,536 units per full circle, 182 units per whole degree.
inline int heading_to_degrees(std::uint16_t h) {
  return h / 182;
}
inline std::uint16_t degrees_to_heading(int deg) {
  return static_cast<std::uint16_t>(deg * 182);
}

}  // namespace zav
