// Airport databases made in the tests.
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "simdata/airport_table.hpp"

namespace zav::testing {

inline std::unique_ptr<AirportTable> make_airports(std::string_view text) {
  auto t = std::make_unique<AirportTable>();
  std::memcpy(t->text.data(), text.data(), std::min(text.size(), AirportTable::size));
  return t;
}

// `n` airports A00 .. A<n-1>, each named "Airport i (X)" with runways "09 27".
inline std::string numbered_airports(int n) {
  std::string s;
  char line[80];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "A%02d Airport %d (X) 09 27 ; - 16000 16000 0\n", i, i);
    s += line;
  }
  return s;
}

}  // namespace zav::testing
