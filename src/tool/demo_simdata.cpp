// The demo's simulator data: "ZAV.EXE" with the primary-airport and centre tables of one known
// build, "FOREIGN.ZAV", the position table and scenery configuration, and two scenery files.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "common/le.hpp"
#include "network/units.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/foreign_names.hpp"
#include "simdata/frequency.hpp"
#include "simdata/scenery_walker.hpp"
#include "simdata/scenery_writer.hpp"
#include "simdata/sim_tables_image.hpp"
#include "tool/demo_files.hpp"
#include "tool/demo_world.hpp"

namespace zavtool::demo {
namespace {

constexpr double kMetresPerGridUnit = 1852.0 / 7.145579;

std::int16_t heading_word(double degrees) {
  return std::int16_t(std::uint16_t(std::int32_t(std::trunc(degrees * 182))));
}

template <std::size_t N>
void copy_text(char (&field)[N], const std::string& s) {
  std::memset(field, 0, N);
  std::memcpy(field, s.data(), std::min(s.size(), N - 1));
}

struct Threshold {
  int north, east;
};
// Where the landing on runway end `r` starts: half the length back from the field's reference
// point, parallel runways a kilometre to either side.
Threshold threshold(const DemoAirport& a, const DemoRunway& r) {
  const double h = r.heading * std::numbers::pi / 180.0;
  const double half = a.length_m / 2.0 / kMetresPerGridUnit;
  double side = 0;
  if (r.name.size() == 3) side = r.name[2] == 'L' ? 2.0 : -2.0;
  const double n = a.north - half * std::cos(h) + side * std::sin(h);
  const double e = a.east - half * std::sin(h) - side * std::cos(h);
  return {int(std::lround(n)), int(std::lround(e))};
}

zav::PrimaryAirports primary_airports() {
  zav::PrimaryAirports out{};
  const auto& airports = demo_airports();
  for (int k = 0; k < kPrimary; ++k) {
    const DemoAirport& a = airports[std::size_t(k)];
    zav::PrimaryAirport& p = out[std::size_t(k)];
    copy_text(p.code, a.code);
    copy_text(p.name, a.city);
    copy_text(p.foreign_name, a.foreign);
    p.frequency_1 = zav::encode_frequency(12700 + 15 * k);        // information
    p.frequency_2 = zav::encode_frequency(12110 + 5 * (k % 12));  // delivery
    p.frequency_3 = zav::encode_frequency(12160 + 5 * (k % 9));   // ground
    p.frequency_4 = zav::encode_frequency(11810 + 10 * k);        // tower
    p.frequency_5 = zav::encode_frequency(11905 + 20 * k);        // approach
    // The editor shows trunc(height x 3.28 + 0.5) + 2000 feet.
    p.height = std::int16_t(std::trunc((a.elevation_ft - 2000) * 0.3048780487804878 + 0.5));
    const DemoRunway& main = a.runways.front();
    p.first_position = {a.east * 65536 + 0x8000, a.north * 65536 + 0x8000,
                        heading_word(main.heading)};
    const Threshold t = threshold(a, main);
    p.second_position = {t.east * 65536, t.north * 65536, heading_word(main.heading)};
    for (const DemoRunway& r : a.runways) {
      copy_text(p.runway_names[p.runway_name_count++], r.name);
      if (r.ils == 0) continue;
      zav::RunwayEntry& e = p.runway_entries[p.runway_entry_count++];
      copy_text(e.name, r.name);
      e.heading = heading_word(r.heading);
      e.frequency = zav::encode_frequency(r.ils);
      e.length_m = std::int16_t(a.length_m);
      const Threshold rt = threshold(a, r);
      e.east = std::int16_t(rt.east);
      e.north = std::int16_t(rt.north);
    }
  }
  return out;
}

zav::Centres centres() {
  zav::Centres out{};
  const auto list = demo_centres();
  for (int j = 0; j < zav::centre_count; ++j) {
    const DemoCentre& d = list[std::size_t(j)];
    zav::Centre& c = out[std::size_t(j)];
    c.min_east = std::int16_t(d.min_east);
    c.max_east = std::int16_t(d.max_east);
    c.min_north = std::int16_t(d.min_north);
    c.max_north = std::int16_t(d.max_north);
    c.sector_address = zav::default_sector_address(kDemoBuild, j);
    c.airport_index = std::int16_t(d.airport);
    // Sectors 0-2 are three quarters of the centre; sector 3, the default, is the whole of it.
    const int mn = (d.min_north + d.max_north) / 2, me = (d.min_east + d.max_east) / 2;
    const int rect[4][4] = {{d.min_east, me, mn + 1, d.max_north},
                            {me + 1, d.max_east, mn + 1, d.max_north},
                            {d.min_east, me, d.min_north, mn},
                            {d.min_east, d.max_east, d.min_north, d.max_north}};
    for (int s = 0; s < 4; ++s)
      c.sectors[s] = {std::int16_t(rect[s][0]), std::int16_t(rect[s][1]), std::int16_t(rect[s][2]),
                      std::int16_t(rect[s][3]), zav::encode_frequency(d.frequencies[s])};
  }
  return out;
}

std::size_t executable_size(int build) {
  const auto h = zav::known_executable_header(build);
  const std::size_t last = zav::get_u16(h.data() + 2), pages = zav::get_u16(h.data() + 4);
  return pages * 512 - (last == 0 ? 0 : 512 - last);
}

// Variation of the demo's areas in degrees: growing from west to east, a degree more to the north.
constexpr int column_variation[4] = {-6, -3, 1, 4};
constexpr int row_north[3] = {-2800, 0, 2800};
constexpr int column_east[4] = {-3900, -1300, 1300, 3900};
constexpr std::int16_t area_half = 1400;

std::int16_t parts(double degrees) {
  return std::int16_t(-std::lround(degrees * 182));
}

// One scenery file: area setters for `columns`, then a station block loaded through the chunk
// table, holding the variation of every long-range aid in those columns.
zav::SceneryProgram scenery_program(const std::vector<int>& columns, bool island,
                                    std::vector<std::uint8_t>& stations) {
  const zav::NodeTable nodes = demo_nodes();
  zav::SceneryProgram p;
  p.chunk_table({{1, 0x44, 2}});
  p.skip(0x07, 1);
  std::vector<std::size_t> to_end;
  int area = 0;
  for (int col : columns)
    for (int row = 0; row < 3; ++row, ++area) {
      const std::size_t test =
          p.area_test(std::int16_t(row_north[row]), std::int16_t(column_east[col]), area_half);
      const double v = column_variation[col] + row;
      if (area % 2 == 0) {
        p.variation_a(parts(v));
      } else {  // the two parts add up
        p.variation_a(std::int16_t(parts(v) + 91));
        p.variation_b(-91);
      }
      to_end.push_back(p.jump());
      p.target(test, p.here());
    }
  if (island) {
    // The island by its east and north variables; the variable setter gives part A.
    const std::size_t test = p.double_range_test(658, 4900, 7000, 666, -6500, -4700);
    p.set_variable(754, parts(4.5));
    p.variation_b(0);
    to_end.push_back(p.jump());
    p.target(test, p.here());
  }
  for (std::size_t j : to_end) p.target(j, p.here());
  const std::size_t load = p.load_block(1);
  p.target(load, 1024);
  p.target(p.jump(), 1024);

  // The western file holds the mainland's western stations, the other file the rest.
  zav::SceneryProgram block;
  for (const zav::NodeRecord& n : nodes.used()) {
    if (!zav::node_has_aid(n) || n.range <= 490) continue;
    const bool west = n.east < 0 && n.north >= -4700;
    if (west == island) continue;
    int col = 0, row = 0;
    for (int c = 0; c < 4; ++c)
      if (std::abs(n.east - column_east[c]) < std::abs(n.east - column_east[col])) col = c;
    for (int r = 0; r < 3; ++r)
      if (std::abs(n.north - row_north[r]) < std::abs(n.north - row_north[row])) row = r;
    // Radio stations are aligned to whole degrees.
    const double v = n.north < -4700 ? 5 : column_variation[col] + row;
    block.station(std::string_view(n.name, 5), parts(v));
  }
  block.end();
  stations = block.bytes;
  stations.resize(2048, 0);
  return p;
}

}  // namespace

VariationFn scenery_variation(const std::vector<DemoFile>& files) {
  return [files](int east, int north, const zav::NodeRecord* station) {
    zav::SceneryScanState state;
    const std::string name = station ? std::string(station->name, 5) : std::string();
    for (const DemoFile& f : files) {
      const std::int16_t v = zav::scan_scenery_image(f.bytes, east, north, name, state);
      if (v != zav::scenery_no_value) return v * 0.005494505494505495;
    }
    return 0.0;
  };
}

std::vector<DemoFile> scenery_files() {
  std::vector<DemoFile> out;
  for (int k = 0; k < 2; ++k) {
    std::vector<std::uint8_t> stations;
    const zav::SceneryProgram p =
        scenery_program(k == 0 ? std::vector<int>{0, 1} : std::vector<int>{2, 3}, k == 1, stations);
    out.push_back({k == 0 ? "SCENERY/DEMO.SCN" : "SCENERY/DEMO.SP1",
                   zav::make_scenery_file(p.bytes, {}, {{0x44, stations}})});
  }
  return out;
}

std::vector<std::uint8_t> latlon_image() {
  // A header the program never reads, then one record per scenery area: the projection
  // constants and the area's name. Area 1, the installed one, has the built-in constants.
  std::vector<std::uint8_t> out(14, 0);
  std::memcpy(out.data(), "ZAV AREAS", 9);
  zav::put_u16(out.data() + 12, 3);
  zav::ProjectionParameters west, home, north;
  west.reference_longitude = 81.0;
  west.east_offset_in = 352.19 + 40;
  west.east_offset_out = -352.19 - 40;
  north.reference_longitude = 95.5;
  north.north_offset_in = 441.4926 - 80;
  north.north_offset_out = -441.4926 + 80;
  const std::pair<const zav::ProjectionParameters*, const char*> areas[] = {
      {&west, "WESTLAND"}, {&home, "DEMOLAND"}, {&north, "NORTHMARK"}};
  for (const auto& [params, name] : areas) {
    std::uint8_t rec[90] = {};
    std::memcpy(rec, params, sizeof *params);
    std::memcpy(rec + 80, name, std::strlen(name));
    out.insert(out.end(), rec, rec + sizeof rec);
  }
  return out;
}

std::string scenery_dat() {
  return std::string(kSceneryBase) + "\r\n1\r\n";
}

bool simulator_images(std::vector<std::uint8_t>& exe, std::vector<std::uint8_t>& foreign,
                      std::string& error) {
  zav::PrimaryAirports airports = primary_airports();
  exe = zav::make_executable_image(kDemoBuild, airports, centres());
  const std::size_t size = executable_size(kDemoBuild);
  if (exe.empty() || exe.size() > size) {
    error = "the primary-airport tables do not fit the executable";
    return false;
  }
  exe.resize(size, 0);
  // Not a program: its entry point only ends it (mov ax,4C00h; int 21h).
  const auto h = zav::known_executable_header(kDemoBuild);
  const std::size_t entry =
      16 * (zav::get_u16(h.data() + 8) + zav::get_u16(h.data() + 22)) + zav::get_u16(h.data() + 20);
  if (entry + 5 <= exe.size()) {
    const std::uint8_t stub[5] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};
    std::copy(stub, stub + 5, exe.begin() + long(entry));
  }

  std::array<std::string, zav::primary_airport_count> names;
  for (int k = 0; k < kPrimary; ++k)
    names[std::size_t(k)] = demo_airports()[std::size_t(k)].foreign;
  const std::vector<std::string> other = {"Willkommen an Bord", "Anschnallen bitte",
                                          "Startfreigabe",      "Landung frei",
                                          "Warteschleife",      "Gute Reise"};
  foreign = zav::make_foreign_file(names, other);
  return true;
}

}  // namespace zavtool::demo
