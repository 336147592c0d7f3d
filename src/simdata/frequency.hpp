// Frequency words of the simulator's tables: four BCD digits of f - 10000, f in units of 10 kHz.
#pragma once
#include <cstdint>
#include <string>

namespace zav {

// f = 10000 + the four digits; bit 15 of the word is ignored.
int decode_frequency(std::uint16_t word);
// The four digits of f - 10000; values outside 10000..19999 are held to that range.
std::uint16_t encode_frequency(int f);
// f as MHz with two decimals, as reports and exports write it: 11430 is "114.30".
std::string frequency_mhz_text(int f);

}  // namespace zav
