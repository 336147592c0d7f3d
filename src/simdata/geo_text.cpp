// Parsing and formatting of degree-minute-second text.
#include "simdata/geo_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zav {

std::optional<GeoText> parse_geo_text(std::string_view text, bool longitude) {
  std::vector<std::string> numbers;
  char hemisphere = 0;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) numbers.push_back(current);
    current.clear();
  };
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isdigit(c) || c == '.') {
      current.push_back(ch);
      continue;
    }
    flush();
    const char up = char(std::toupper(c));
    if (up == 'N' || up == 'S' || up == 'E' || up == 'W') {
      const bool is_lon_letter = up == 'E' || up == 'W';
      if (hemisphere != 0 || is_lon_letter != longitude) return std::nullopt;
      hemisphere = up;
    } else if (std::isalpha(c) || c == '-' || c == '+') {
      return std::nullopt;  // signs are given by the hemisphere letter
    }
  }
  flush();
  if (numbers.empty() || numbers.size() > 3) return std::nullopt;
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i].find('.') != std::string::npos) return std::nullopt;
  for (const auto& n : numbers)
    if (n == "." || std::count(n.begin(), n.end(), '.') > 1) return std::nullopt;

  const long degrees = std::strtol(numbers[0].c_str(), nullptr, 10);
  const long minutes = numbers.size() > 1 ? std::strtol(numbers[1].c_str(), nullptr, 10) : 0;
  const double seconds = numbers.size() > 2 ? std::strtod(numbers[2].c_str(), nullptr) : 0.0;
  if (degrees > (longitude ? 180 : 90) || minutes > 59 || !(seconds < 60.0)) return std::nullopt;

  GeoText g;
  g.angle.degrees = std::int16_t(degrees);
  g.angle.minutes = std::int16_t(minutes);
  // Seconds are held in 1/256 and shown cut to two decimals: the first 1/256 not below the value
  // given shows it again as given (17.32 is kept as 4434/256, not cut to 4433/256 = 17.316), and
  // stays below a whole minute.
  g.angle.sub_minute = std::int16_t(std::min(std::ceil(seconds * 256.0 - 1e-6), 60.0 * 256 - 1));
  g.hemisphere = hemisphere ? hemisphere : (longitude ? 'E' : 'N');
  return g;
}

std::string format_geo_text(GeoAngle angle, char hemisphere) {
  // Cutting before printing stops %05.2f from rounding up: 15359 is 59.996 seconds and prints as
  // 59.99, not 60.00.
  const double seconds = std::floor(double(angle.sub_minute) / 256.0 * 100.0) / 100.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d\xC2\xB0%02d'%05.2f\"%c", int(angle.degrees), int(angle.minutes),
                seconds, hemisphere);
  return buf;
}

}  // namespace zav
