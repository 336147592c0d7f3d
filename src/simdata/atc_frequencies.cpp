// Gathering the ATC frequencies of a flight from the primary airports and centres.
#include "simdata/atc_frequencies.hpp"

#include <algorithm>
#include <cstring>

#include "simdata/frequency.hpp"
#include "simdata/primary_units.hpp"

namespace zav {

namespace {

// Turns a route and its two airports into the rows of the ATC frequency view or, for a briefing,
// into a list of the centres crossed. Both functions take the bias off each route point and hand
// it to sector_key, which packs centre and sector into one number, so a change of either shows as
// a different key. The tables are only read, and nothing is kept between calls.
constexpr int kBias = 16384;

// Clearing all four bytes first guarantees the ending zero: "ABCD" is stored as "ABC", and a
// shorter text is padded with zeros.
void copy_code(char (&dst)[4], std::string_view text) {
  std::memset(dst, 0, sizeof dst);
  std::memcpy(dst, text.data(), std::min<std::size_t>(text.size(), 3));
}

// Borders belong to the area, so a point on a shared border lies in both areas and the one tested
// first wins.
bool inside(int east, int north, std::int16_t min_e, std::int16_t max_e, std::int16_t min_n,
            std::int16_t max_n) {
  return min_e <= east && east <= max_e && min_n <= north && north <= max_n;
}

// 4 x centre + sector for the first centre containing the point; -1 outside every centre.
int sector_key(const Centres& centres, int east, int north) {
  for (int c = 0; c < centre_count; ++c) {
    const Centre& ct = centres[std::size_t(c)];
    if (!inside(east, north, ct.min_east, ct.max_east, ct.min_north, ct.max_north)) continue;
    int s = 0;
    // When none of the three areas holds the point, `s` ends at 3, the rest of the centre. For
    // centre 2 the key is then 4 * 2 + 3 = 11, and callers get back 11 / 4 = 2 and 11 % 4 = 3.
    while (s < 3) {
      const Sector& sc = ct.sectors[s];
      if (inside(east, north, sc.min_east, sc.max_east, sc.min_north, sc.max_north)) break;
      ++s;
    }
    return 4 * c + s;
  }
  return -1;
}

bool valid_pair(int departure, int destination) {
  return departure >= 0 && destination >= 0 && departure < primary_airport_count &&
         destination < primary_airport_count;
}

}  // namespace

bool atc_frequency_fill(AtcFrequencyData& data, const PrimaryAirports& airports,
                        const Centres& centres, int departure, int destination,
                        std::string_view departure_text, std::string_view destination_text,
                        std::span<const AtcRoutePoint> route, const AtcVariation& variation) {
  if (!valid_pair(departure, destination)) return false;
  // The copies below rely on this: a runway name is written as three bytes, and its fourth is the
  // zero set here.
  std::memset(&data, 0, sizeof data);
  copy_code(data.departure_code, departure_text);
  copy_code(data.destination_code, destination_text);
  const PrimaryAirport& dep = airports[std::size_t(departure)];
  const PrimaryAirport& dst = airports[std::size_t(destination)];
  const std::uint16_t dep_words[5] = {dep.frequency_1, dep.frequency_2, dep.frequency_3,
                                      dep.frequency_4, dep.frequency_5};
  for (int i = 0; i < 5; ++i) data.departure[i] = std::uint16_t(decode_frequency(dep_words[i]));
  const std::uint16_t dst_words[4] = {dst.frequency_1, dst.frequency_5, dst.frequency_4,
                                      dst.frequency_3};
  for (int i = 0; i < 4; ++i) data.destination[i] = std::uint16_t(decode_frequency(dst_words[i]));

  // The count comes from the record, so it is held to the rows of the view: -1 gives 0 and 20
  // gives 16.
  const int runways = std::clamp<int>(dst.runway_entry_count, 0, kAtcRunwayRows);
  for (int i = 0; i < runways; ++i) {
    const RunwayEntry& r = dst.runway_entries[i];
    AtcRunwayCell& row = data.runways[i];
    std::memcpy(row.name, r.name, 3);
    row.frequency = std::uint16_t(decode_frequency(r.frequency));
    // Runway positions are stored without the bias, but the variation is looked up at shown
    // positions, so it is added here.
    row.heading = shown_heading(r.heading, r.east + kBias, r.north + kBias, variation);
  }
  data.runway_count = std::uint16_t(runways);

  int rows = 0;
  int previous = -1;
  for (const AtcRoutePoint& p : route) {
    // A shown east of 20000 is 3616 in the centre tables.
    const int key = sector_key(centres, p.east - kBias, p.north - kBias);
    if (key >= 0 && key != previous && rows < kAtcEnrouteRows) {
      const Centre& c = centres[std::size_t(key / 4)];
      AtcEnrouteCell& row = data.enroute[rows++];
      // A centre without a valid airport still gets its row and frequency; its name stays empty.
      if (c.airport_index >= 0 && c.airport_index < primary_airport_count)
        std::memcpy(row.centre, airports[std::size_t(c.airport_index)].name, max_name_length);
      row.frequency = std::uint16_t(decode_frequency(c.sectors[key % 4].frequency));
    }
    // Updated for points outside every centre too, so the keys 5, 5, -1, 5 give two rows.
    previous = key;
  }
  data.enroute_count = std::uint16_t(rows);
  return true;
}

std::vector<AtcCentreCrossed> atc_centres_crossed(const PrimaryAirports& airports,
                                                  const Centres& centres,
                                                  std::span<const AtcRoutePoint> route) {
  std::vector<AtcCentreCrossed> out;
  // Centres are matched by index because an entry's name can be empty.
  std::vector<int> centre_of;  // centre index of each entry of `out`
  for (const AtcRoutePoint& p : route) {
    const int key = sector_key(centres, p.east - kBias, p.north - kBias);
    if (key < 0) continue;
    const int c = key / 4, s = key % 4;
    auto it = std::find(centre_of.begin(), centre_of.end(), c);
    if (it == centre_of.end()) {
      AtcCentreCrossed entry;
      const Centre& ct = centres[std::size_t(c)];
      if (ct.airport_index >= 0 && ct.airport_index < primary_airport_count) {
        const char* name = airports[std::size_t(ct.airport_index)].name;
        entry.centre.assign(name, strnlen(name, max_name_length));
      }
      out.push_back(std::move(entry));
      centre_of.push_back(c);
      // push_back may move the elements, so the old iterator cannot be used any more.
      it = centre_of.end() - 1;
    }
    AtcCentreCrossed& entry = out[std::size_t(it - centre_of.begin())];
    // Numbers are shown from 1. The keys 4, 5, 8, 4 give centre 1 with sectors 1 and 2, then
    // centre 2 with sector 1.
    const bool known = std::any_of(entry.sectors.begin(), entry.sectors.end(),
                                   [&](const AtcCentreCrossed::Sector& x) { return x.number == s + 1; });
    if (!known)
      entry.sectors.push_back(
          {s + 1, int(decode_frequency(centres[std::size_t(c)].sectors[s].frequency))});
  }
  return out;
}

}  // namespace zav
