// What the route network reads from a line of the airport database: the point name and the biased
// position of the route search, and the short texts of the route list.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "simdata/airport_table.hpp"

namespace zav {

// Line `index` of the airport text without its line feed; nullopt past the last line.
std::optional<std::string_view> airport_text_line(const AirportTable& airports, int index);

struct AirportLinePosition {
  char name[6];   // the first token cut to 5 characters, blank padded, NUL-terminated
  int north = 0;  // North + 16384
  int east = 0;   // East + 16384
  int third = 0;  // read and not used
};
// The airport's point name and position: the first token of the line, then the three numbers
// after the next "-" on the line. nullopt when the line does not exist or has no north and east
// numbers there.
std::optional<AirportLinePosition> airport_line_position(const AirportTable& airports, int index);

// The first `n` characters of the line (fewer when the line is shorter); empty without the line.
std::string airport_line_prefix(const AirportTable& airports, int index, std::size_t n);

}  // namespace zav
