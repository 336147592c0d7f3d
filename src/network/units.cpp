// Units of the route network.
#include "network/units.hpp"

#include <cmath>

namespace zav {

// Converts distances, radio words and angles for the route network, without any shared state.
// Results bound for an int pass through trunc_to_int, which clamps values beyond the int range and
// catches NaN, since casting either directly is undefined in C++.
int trunc_to_int(long double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return 2147483647;
  if (v <= -2147483648.0L) return -2147483647 - 1;
  return int(v);
}

int grid_to_miles(long double grid_units) {
  return trunc_to_int(grid_units * (long double)kMilesPerGridUnit + 0.5L);
}

int miles_to_grid(long double miles) {
  return trunc_to_int(miles * (long double)kGridUnitsPerMile + 0.5L);
}

int node_frequency(std::uint16_t radio) {
  return 10000 + 1000 * ((radio >> 12) & 7) + 100 * ((radio >> 8) & 15) + 10 * ((radio >> 4) & 15) +
         (radio & 15);
}

// Bit 14 is masked out here but kept by node_frequency: 0x4123 gives 10123 here and 14123 there.
int route_frequency(std::uint16_t radio) {
  return 10000 + 1000 * ((radio >> 12) & 3) + 100 * ((radio >> 8) & 15) + 10 * ((radio >> 4) & 15) +
         (radio & 15);
}

std::uint16_t encode_radio_word(int shown_frequency, bool switch_on) {
  const int v = shown_frequency < 0 ? -shown_frequency : shown_frequency;
  // The ten-thousands digit is lost, so 11350 becomes 0x1350.
  std::uint16_t w = std::uint16_t((((v / 1000) % 10) << 12) | (((v / 100) % 10) << 8) |
                                  (((v / 10) % 10) << 4) | (v % 10));
  if (switch_on) w |= kRadioSwitchBit;
  return w;
}

long double acos_degrees(long double x) {
  if (x > 1.0L) x = 1.0L;
  if (x < -1.0L) x = -1.0L;
  return std::acos(x) * (long double)kDegreesPerRadian;
}

long double pole_correction(int north, int east) {
  const long double dn = (long double)north - kPositionBias;
  const long double de = east;
  const long double r = std::sqrt(dn * dn + de * de);
  if (r == 0.0L) return 0.0L;
  long double g = acos_degrees(((long double)kPositionBias - north) / r);
  // acos yields only 0 to 180, so east supplies the sign: north 0 with east -16384 gives about
  // -45.
  if (east < 0) g = -g;
  return g;
}

}  // namespace zav
