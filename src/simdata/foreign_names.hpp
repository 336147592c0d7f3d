// The simulator's string file "FOREIGN.ZAV": the primary airports' names in the second language.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simdata/sim_records.hpp"

namespace zav {

inline constexpr std::size_t foreign_file_max = 50000;  // the most the simulator reads
inline constexpr std::size_t foreign_table_start = 20;
inline constexpr std::size_t foreign_airport_entries = 236;  // entry of airport k at 236 + 2k

// Rewrites the file image with the 26 foreign names: each airport's old string is taken out
// (the strings after it move down and their table entries with them) and its new name is
// appended, so the names end the file in airport order. 0, or -1 and the image untouched when
// it is not a string file this can rewrite safely (length word wrong, string table not
// covering the airport entries, an airport entry outside the file, a result over 64 KiB).
int rewrite_foreign_image(std::vector<std::uint8_t>& image, const PrimaryAirports& airports);

// A string file holding `other` strings (table entries from offset 20 on, at most 108) and the
// 26 airport names, for demo and test directories.
std::vector<std::uint8_t> make_foreign_file(const std::array<std::string, primary_airport_count>& names,
                                            std::span<const std::string> other = {});

}  // namespace zav
