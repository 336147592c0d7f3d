// The ATC frequency view ("ATCFREQ"): the frequencies of the departure and destination airports,
// the control-centre sectors a route passes through and the destination's runways.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "simdata/atc_frequencies.hpp"
#include "simdata/sim_records.hpp"
#include "simdata/simulator_tables.hpp"
#include "simdata/primary_units.hpp"

namespace zav {

// The view: fills `data` and shows it on "ATCFREQ" until the user leaves; Tab, BackTab and Right
// switch between the en-route and the runway list. Shows nothing for an index outside 0-25.
// `data` is filled even when the form cannot be loaded, so the printed report still has it.
// True when `data` was filled.
bool show_atc_frequencies(SimulatorTables& simulator, int departure, int destination,
                          std::string_view departure_text, std::string_view destination_text,
                          std::span<const AtcRoutePoint> route, AtcFrequencyData& data);

}  // namespace zav
