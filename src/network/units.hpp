// Units of the route network: grid units and nautical miles, the position bias, the BCD
// frequency word of a node and the pole correction of a course.
#pragma once
#include <cstdint>

namespace zav {

inline constexpr double kMilesPerGridUnit = 0.13994667192119772;
inline constexpr double kGridUnitsPerMile = 7.145579;
inline constexpr double kDegreesPerRadian = 57.29577866666166;
inline constexpr int kPositionBias = 16384;

// Whole nautical miles from grid units and back, both rounded by adding 0.5 and truncating.
int grid_to_miles(long double grid_units);
int miles_to_grid(long double miles);

// Shown (biased) position values and back.
inline std::uint16_t bias_position(int stored) { return std::uint16_t(stored + kPositionBias); }
inline std::int16_t unbias_position(int shown) { return std::int16_t(shown - kPositionBias); }

// Radio word: bit 15 is the node's switch, bits 0-14 four BCD digits of f - 10000 (10 kHz).
inline constexpr std::uint16_t kRadioSwitchBit = 0x8000;
// The frequency as the node screens show it (thousands digit from bits 12-14).
int node_frequency(std::uint16_t radio);
// The frequency as the route screens show it (thousands digit from bits 12-13).
int route_frequency(std::uint16_t radio);
// The BCD digits of a shown frequency (its last four decimal digits), switch bit added on request.
std::uint16_t encode_radio_word(int shown_frequency, bool switch_on);

// Correction that turns a course measured on the grid into one relative to the grid's pole,
// for a point at unbiased grid position (north, east). 0 at the pole itself.
long double pole_correction(int north, int east);

// acos in degrees, its argument held to [-1, 1] so rounding never gives NaN.
long double acos_degrees(long double x);

// Truncation toward zero of a floating value into an int; 0 for NaN.
int trunc_to_int(long double v);

}  // namespace zav
