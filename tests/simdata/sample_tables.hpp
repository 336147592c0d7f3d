// A small, fully known set of primary airports and centres, and a simulator directory made from
// them with the library's own writers.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "simdata/foreign_names.hpp"
#include "simdata/frequency.hpp"
#include "simdata/sim_tables_image.hpp"
#include "support/tempdir.hpp"

namespace zavtest {

// Clears the whole field before copying, so that records can be compared byte by byte, and cuts
// the text to `width` - 1 bytes to keep a closing zero. "09L" fills a field of 4 exactly; `width`
// must be at least 1.
inline void set_text(char* field, std::size_t width, const std::string& s) {
  std::memset(field, 0, width);
  std::memcpy(field, s.data(), std::min(s.size(), width - 1));
}

inline zav::PrimaryAirports sample_airports() {
  zav::PrimaryAirports a{};
  for (int k = 0; k < zav::primary_airport_count; ++k) {
    auto& r = a[k];
    // Gives "AQZ" for airport 0 and "BQY" for airport 1, so each record can be told from its
    // neighbours.
    const char code[4] = {char('A' + k), 'Q', char('Z' - k), 0};
    std::memcpy(r.code, code, 4);
    set_text(r.name, sizeof r.name, "Field " + std::to_string(k));
    set_text(r.foreign_name, sizeof r.foreign_name, "Feld " + std::to_string(k));
    r.frequency_1 = zav::encode_frequency(11800 + k);
    r.frequency_2 = zav::encode_frequency(12000 + k);
    r.frequency_3 = zav::encode_frequency(12100 + k);
    r.frequency_4 = zav::encode_frequency(12200 + k);
    r.frequency_5 = zav::encode_frequency(12300 + k);
    r.height = std::int16_t(10 * k - 5);
    // Positions count 65536 to a grid unit, so 0x8000 is half a unit. Headings count 182 to a
    // degree: airport 3 gets 546, which is 3 degrees, and -546 in the second position.
    r.first_position = {(1000 + k) * 65536 + 0x8000, (-2000 - k) * 65536, std::int16_t(182 * k)};
    r.second_position = {(1100 + k) * 65536, (-2100 - k) * 65536 + 7, std::int16_t(-182 * k)};
    r.runway_entry_count = 2;
    r.runway_name_count = 2;
    for (int i = 0; i < 2; ++i) {
      auto& e = r.runway_entries[i];
      set_text(e.name, 4, i == 0 ? "09L" : "27R");
      // 90 degrees is 16380. The other end is -18200, or 260 degrees true, because headings from
      // 180 degrees on are held as negative values to fit 16 bits.
      e.heading = std::int16_t(i == 0 ? 90 * 182 : -100 * 182);
      e.frequency = zav::encode_frequency(11000 + k * 10 + i);
      e.length_m = std::int16_t(2000 + 100 * i);
      e.east = std::int16_t(1000 + k);
      // Adding `i` makes the two rows differ in position too, so swapped rows are noticed.
      e.north = std::int16_t(-2000 - k + i);
      e.spare = 0;
      set_text(r.runway_names[i], 4, i == 0 ? "09L" : "27R");
    }
  }
  return a;
}

inline zav::Centres sample_centres(int build, const zav::PrimaryAirports& airports) {
  zav::Centres c{};
  for (int j = 0; j < zav::centre_count; ++j) {
    auto& r = c[j];
    r.min_east = std::int16_t(-1000 * j);
    r.max_east = std::int16_t(1000 * j + 5);
    r.min_north = std::int16_t(-500 - j);
    r.max_north = std::int16_t(500 + j);
    r.sector_address = zav::default_sector_address(build, j);
    // Picks airports 1, 3, 5 and so on. The result must stay below `primary_airport_count`, as the
    // next line indexes with it.
    r.airport_index = std::int16_t(2 * j + 1);
    r.airport_name_address = airports[r.airport_index].name_address;
    for (int s = 0; s < 4; ++s)
      r.sectors[s] = {std::int16_t(-s - j), std::int16_t(s + j), std::int16_t(-10 * s),
                      std::int16_t(10 * s), zav::encode_frequency(13000 + 10 * j + s)};
  }
  return c;
}

inline std::array<std::string, zav::primary_airport_count> foreign_names_of(
    const zav::PrimaryAirports& a) {
  std::array<std::string, zav::primary_airport_count> n;
  for (int k = 0; k < zav::primary_airport_count; ++k) n[k] = a[k].foreign_name;
  return n;
}

// A simulator directory of build `build` holding the sample tables; `airports` and `centres`
// are what a correct reader must give back.
struct SimulatorDir {
  explicit SimulatorDir(int build = 1) : build(build), airports(sample_airports()) {
    // The order of these steps matters. The centres copy name addresses that are still zero here;
    // building the image fills them in for the airports, and the loop after it copies them again,
    // so that `centres` matches what a reader finds.
    centres = sample_centres(build, airports);  // name addresses filled below
    exe = zav::make_executable_image(build, airports, centres);
    for (auto& c : centres) c.airport_name_address = airports[c.airport_index].name_address;
    // Further texts for the name file besides the airports' names, so that it holds more than the
    // airport entries.
    const std::string others[] = {"Menu", "Take off", "Landing"};
    foreign = zav::make_foreign_file(foreign_names_of(airports), others);
    dir.write("ZAV.EXE", exe);
    dir.write("FOREIGN.ZAV", foreign);
  }
  std::vector<std::uint8_t> file(std::string_view name) const {
    const std::string s = dir.read(name);
    return {s.begin(), s.end()};
  }

  int build;
  TempDir dir;
  zav::PrimaryAirports airports;
  zav::Centres centres;
  std::vector<std::uint8_t> exe, foreign;
};

}  // namespace zavtest
