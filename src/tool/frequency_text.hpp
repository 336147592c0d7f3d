// How zavtool gives a frequency (f in units of 10 kHz, 11430 = 114.30 MHz): "114.30" in text;
// in JSON a number of MHz, and beside it the text the program's screens show (f itself).
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "simdata/frequency.hpp"

namespace zavtool {

inline std::string frequency_text(int f) { return zav::frequency_mhz_text(f); }
inline nlohmann::json frequency_mhz(int f) { return f / 100.0; }
inline nlohmann::json frequency_shown(int f) { return std::to_string(f); }

}  // namespace zavtool
