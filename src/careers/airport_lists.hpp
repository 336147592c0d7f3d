// The airport and runway lists of the assignment editor and the departure/destination screen,
// read from the airport database's text, and the display text of an airport list element.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simdata/airport_table.hpp"
#include "simdata/sim_records.hpp"

namespace zav {

struct AirportListEntry {
  std::string code;  // at most 3 characters
  std::string name;  // at most 14 characters, the closing parenthesis included
};

// The assignment editor offers the primary airports only: the first primary_airport_count.

// The elements of an airport list: the first 26 lines, or every line when `all` is true.
// nullopt when the table is empty: the list is then left as it is.
std::optional<std::vector<AirportListEntry>> fill_airport_list(const AirportTable& table, bool all);

// The runway names of the airport on line `airport_index`: the words after the name's ")" up to
// a ";" or the end of the line. nullopt when the table is empty (the list is left as it is).
std::optional<std::vector<std::string>> fill_runway_list(const AirportTable& table,
                                                         int airport_index);

// The display text of an airport list element: code, a space and the name, at most
// `out.size()` - 1 characters and a terminating zero (nothing when `out` is empty). Returns 1
// when the code or the name did not fit completely, else 0.
int listairports(std::string_view code, std::optional<std::string_view> name, std::span<char> out);

}  // namespace zav
