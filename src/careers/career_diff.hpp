// The differences between two versions of the careers' files in the values the screens show:
// the assignments of "career.zav" (weather panels included), a pilot's log entries and results.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "common/record_diff.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// Assignments by number and field. `airports` (may be null) names the airports and the landing
// runway; without it they show as indexes. The header and bytes past the 96 assignments are
// compared as bytes; an assignment that only one file holds in full is added or removed.
std::vector<RecordChange> diff_career_file(std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b,
                                           const AirportTable* airports);

// A pilot's log (".LOG"): entries by position and field.
std::vector<RecordChange> diff_pilot_log(std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b);

// A pilot's summary (".CAR"): the current assignment, the counts and values, the results of each
// assignment and of the additional flights.
std::vector<RecordChange> diff_pilot_summary(std::span<const std::uint8_t> a,
                                             std::span<const std::uint8_t> b);

}  // namespace zav
