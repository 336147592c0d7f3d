// The differences between two versions of the simulator's tables (the 26 primary airports and
// the 10 control centres), field by field in the editors' units.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/record_diff.hpp"
#include "simdata/sim_records.hpp"

namespace zav {

// Airports by their place in the table, named by code; runway entries and runway names by
// position. Headings are shown as true headings (the editor's magnetic view needs the scenery).
std::vector<RecordChange> diff_primary_airports(const PrimaryAirports& a, const PrimaryAirports& b);

// Centres by number: the area, the airport, and the four sectors (the default one first, as the
// sector editor lists them).
std::vector<RecordChange> diff_centres(const Centres& a, const Centres& b,
                                       const PrimaryAirports& airports);

// Both tables as read from two executables and their name files ("FOREIGN.ZAV"); nullopt when
// an executable is not a build this program knows or its centres do not lie in it whole.
std::optional<std::vector<RecordChange>> diff_simulator_tables(
    std::span<const std::uint8_t> exe_a, std::span<const std::uint8_t> foreign_a,
    std::span<const std::uint8_t> exe_b, std::span<const std::uint8_t> foreign_b);

}  // namespace zav
