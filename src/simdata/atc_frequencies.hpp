// The ATC frequencies of a flight: those of the departure and destination airports, the
// control-centre sectors a route passes through and the destination's runways, gathered from
// the primary airports and centres into the data buffer of the ATC frequency view.
#pragma once
#include <vector>
#include <string>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "simdata/sim_records.hpp"
#include "simdata/simulator_tables.hpp"
#include "simdata/primary_units.hpp"

namespace zav {

inline constexpr int kAtcEnrouteRows = 40;
inline constexpr int kAtcRunwayRows = 16;

#pragma pack(push, 1)
struct AtcEnrouteCell {
  char centre[20];          // the name of the centre's primary airport, zero-terminated
  std::uint16_t frequency;  // the sector's, as shown (11830 = 118.30 MHz)
};
struct AtcRunwayCell {
  char name[4];             // three characters and a zero byte
  std::uint16_t frequency;  // as shown
  float heading;            // degrees magnetic
};
// The data buffer of "ATCFREQ".
struct AtcFrequencyData {
  char departure_code[4];
  std::uint16_t departure[5];    // the departure's frequencies 1 to 5, as shown
  char destination_code[4];
  std::uint16_t destination[4];  // the destination's frequencies 1, 5, 4 and 3, as shown
  std::uint16_t enroute_count;
  AtcEnrouteCell enroute[kAtcEnrouteRows];
  std::uint16_t runway_count;
  AtcRunwayCell runways[kAtcRunwayRows];
};
#pragma pack(pop)
static_assert(sizeof(AtcEnrouteCell) == 22);
static_assert(offsetof(AtcEnrouteCell, centre) == 0 && offsetof(AtcEnrouteCell, frequency) == 20);
static_assert(sizeof(AtcRunwayCell) == 10);
static_assert(offsetof(AtcRunwayCell, name) == 0 && offsetof(AtcRunwayCell, frequency) == 4 &&
              offsetof(AtcRunwayCell, heading) == 6);
static_assert(sizeof(AtcFrequencyData) == 1070);
static_assert(offsetof(AtcFrequencyData, departure_code) == 0);
static_assert(offsetof(AtcFrequencyData, departure) == 4);
static_assert(offsetof(AtcFrequencyData, destination_code) == 14);
static_assert(offsetof(AtcFrequencyData, destination) == 18);
static_assert(offsetof(AtcFrequencyData, enroute_count) == 26);
static_assert(offsetof(AtcFrequencyData, enroute) == 28);
static_assert(offsetof(AtcFrequencyData, runway_count) == 908);
static_assert(offsetof(AtcFrequencyData, runways) == 910);

// A point of the route as the route table shows it: grid + 16384.
struct AtcRoutePoint {
  int north = 0;
  int east = 0;
};

// Magnetic variation in degrees at a shown position (east, north); 0.0 when none is known.
using AtcVariation = PositionVariation;

// Fills `data` for the route between primary airports `departure` and `destination`: false, with
// `data` untouched, when either index is outside 0-25. A sector is listed again only after the
// route has been in another one (or outside every centre); rows past 40 are left out.
bool atc_frequency_fill(AtcFrequencyData& data, const PrimaryAirports& airports,
                        const Centres& centres, int departure, int destination,
                        std::string_view departure_text, std::string_view destination_text,
                        std::span<const AtcRoutePoint> route, const AtcVariation& variation);

// The control centres a route passes through, each once in the order it is first entered, with
// the sectors of it that the route's points lie in, each once: for a briefing, where the ATC
// screen's list repeats a centre for every change of sector.
struct AtcCentreCrossed {
  std::string centre;  // the name of the centre's primary airport
  struct Sector {
    int number = 0;     // 1-3 the centre's sectors, 4 the rest of its area
    int frequency = 0;  // as shown
  };
  std::vector<Sector> sectors;
};
std::vector<AtcCentreCrossed> atc_centres_crossed(const PrimaryAirports& airports,
                                                  const Centres& centres,
                                                  std::span<const AtcRoutePoint> route);

}  // namespace zav
