// BCD frequency words.
#include "simdata/frequency.hpp"

#include <cstdio>

namespace zav {

// Converts between a frequency and a word of four decimal digits, four bits each; decoding does
// not reject digits above 9.
int decode_frequency(std::uint16_t word) {
  return 10000 + 1000 * ((word >> 12) & 0x7) + 100 * ((word >> 8) & 0xF) + 10 * ((word >> 4) & 0xF) +
         (word & 0xF);
}

std::uint16_t encode_frequency(int f) {
  int v = f - 10000;
  if (v < 0) v = 0;
  if (v > 9999) v = 9999;
  // For f = 11430, v is 1430 and the word 0x1430.
  return std::uint16_t(((v / 1000) << 12) | ((v / 100 % 10) << 8) | ((v / 10 % 10) << 4) | (v % 10));
}

std::string frequency_mhz_text(int f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%02d", f / 100, f % 100);
  return buf;
}

}  // namespace zav
