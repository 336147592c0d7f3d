// What the route network reads from a line of the airport database.
#include "network/airport_line.hpp"

#include <algorithm>
#include <cstring>

namespace zav {

// Finds a line of the airport text by counting line feeds from the start, then takes a name and
// numbers or a short prefix from it. The other two functions get their line here, so a missing
// line ends both early. The result is a view into the table's text, valid only while that text
// stays in place.
std::optional<std::string_view> airport_text_line(const AirportTable& airports, int index) {
  if (index < 0) return std::nullopt;
  const char* text = airports.text.data();
  const std::size_t size = strnlen(text, AirportTable::size);
  std::size_t p = 0;
  for (int i = 0; i < index; ++i) {
    const void* lf = std::memchr(text + p, '\n', size - p);
    if (!lf) return std::nullopt;
    p = std::size_t(static_cast<const char*>(lf) - text) + 1;
  }
  // A line feed at the very end opens no further line: p then equals size and the index is past
  // the last line.
  if (p >= size) return std::nullopt;
  const void* lf = std::memchr(text + p, '\n', size - p);
  const std::size_t end = lf ? std::size_t(static_cast<const char*>(lf) - text) : size;
  return std::string_view(text + p, end - p);
}

namespace {

// A decimal integer after optional blanks, as a formatted read takes it.
bool read_int(std::string_view s, std::size_t& p, int& out) {
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  std::size_t q = p;
  if (q < s.size() && (s[q] == '-' || s[q] == '+')) ++q;
  const std::size_t digits = q;
  long v = 0;
  while (q < s.size() && s[q] >= '0' && s[q] <= '9' && v < 1000000) v = v * 10 + (s[q++] - '0');
  if (q == digits) return false;
  // p still stands on the sign or first digit here; it moves past the number only on success, so
  // successive calls read successive numbers.
  out = int(s[p] == '-' ? -v : v);
  p = q;
  return true;
}

}  // namespace

std::optional<AirportLinePosition> airport_line_position(const AirportTable& airports, int index) {
  const auto line = airport_text_line(airports, index);
  if (!line) return std::nullopt;
  AirportLinePosition pos{};
  std::size_t p = 0;
  while (p < line->size() && (*line)[p] != ' ') ++p;
  // A first token "ABC" becomes "ABC" and two blanks; a longer one loses what follows its fifth
  // character.
  std::memset(pos.name, ' ', 5);
  std::memcpy(pos.name, line->data(), std::min<std::size_t>(p, 5));
  pos.name[5] = 0;
  // The search starts behind the first token, so a dash inside the name is not taken for the
  // separator.
  const std::size_t dash = line->find('-', p);
  if (dash == std::string_view::npos) return std::nullopt;
  // Stepping over the dash keeps it from being read as a minus sign of the first number.
  std::size_t q = dash + 1;
  if (!read_int(*line, q, pos.north) || !read_int(*line, q, pos.east)) return std::nullopt;
  // The result is ignored because the third number may be absent; it then stays 0.
  read_int(*line, q, pos.third);
  return pos;
}

std::string airport_line_prefix(const AirportTable& airports, int index, std::size_t n) {
  const auto line = airport_text_line(airports, index);
  if (!line) return {};
  return std::string(line->substr(0, n));
}

}  // namespace zav
