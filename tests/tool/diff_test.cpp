// zavtool diff: one change of each kind of record and field, made with the program's own record
// types on a copy of the demo directory, is reported as exactly that change, in the screens'
// units; equal directories are equal; trouble gives status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "careers/career_record.hpp"
#include "careers/pilot_records.hpp"
#include "careers/units.hpp"
#include "careers/weather_form.hpp"
#include "network/node_file.hpp"
#include "network/node_list.hpp"
#include "network/route_file.hpp"
#include "network/units.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/frequency.hpp"
#include "simdata/primary_units.hpp"
#include "simdata/simulator_tables.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Iterating the stream buffer directly takes every byte as it is, blanks and line ends included. A
// file that cannot be opened gives an empty vector, not a failure here.
Bytes load(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Opening without append mode empties the file first, so a shorter image leaves no old tail
// behind. The temporary stream closes at the end of the statement, so the bytes are written out
// before the next zavtool run reads them.
void store(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}

// Takes the code from the directory's own airport table, so expected lines follow the demo's data
// and name no airport by hand. The index counts from 0 and must exist, since the line is
// dereferenced unchecked.
std::string code_of(const fs::path& dir, int index) {
  zav::AirportTable t;
  zav::load_airport_table(t, dir);
  return zav::airport_list_code(*t.line(index));
}

// Changes assignment `n` of dir's career.zav through the record type.
void edit_assignment(const fs::path& dir, int n, const std::function<void(zav::CareerRecord&)>& f) {
  Bytes b = load(dir / "career.zav");
  // The span is a view into b, so write_assignment below changes b itself, and storing b then
  // keeps the header bytes in front untouched.
  const std::span<std::uint8_t> records = std::span(b).subspan(zav::career_header_size);
  zav::CareerRecord r = *zav::read_assignment(records, n);
  f(r);
  // A fatal assertion returns from this function only: the file is then not stored, and the
  // calling case still goes on to build its line.
  ASSERT_TRUE(zav::write_assignment(records, n, r));
  store(dir / "career.zav", b);
}

// Reads one assignment as it stands now. Cases that report an old value must call this before
// edit_assignment, because nothing of the earlier state is kept.
zav::CareerRecord assignment(const fs::path& dir, int n) {
  const Bytes b = load(dir / "career.zav");
  return *zav::read_assignment(std::span(b).subspan(zav::career_header_size), n);
}

// The whole table is decoded, changed and encoded again, so this round trip must leave the other
// nodes as they were. Otherwise diff would print more than the expected line.
void edit_nodes(const fs::path& dir, const std::function<void(zav::NodeTable&)>& f) {
  zav::NodeTable t = zav::node_table_from_image(load(dir / "nodes.bin"));
  f(t);
  store(dir / "nodes.bin", zav::node_file_image(t));
}

std::string node_name(const zav::NodeRecord& n) {
  // The name field is five characters filled up with blanks, so the length is given and no
  // terminating zero is relied on: "AB   " becomes "AB" once the trailing blanks are dropped.
  std::string s(n.name, 5);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The first node with (or without) an aid.
int node_index(const fs::path& dir, bool with_aid) {
  const zav::NodeTable t = zav::node_table_from_image(load(dir / "nodes.bin"));
  for (int i = 0; i < t.count; ++i)
    if (zav::node_has_aid(t.nodes[i]) == with_aid) return i;
  // Callers use the result as an index without a check, so the demo must hold at least one node
  // with an aid and one without.
  return -1;
}

// One stored route together with every index entry that leads to it. Several airport pairs can
// share a record, and a change to it then shows once for each pair.
struct StoredRoute {
  // Airport indexes of the first pair found. A negative `from` means nothing found yet, and is
  // also what keeps the search loops running.
  int from = -1, to = -1;
  // Where the record starts in routes.bin, which is the very value its index entries hold.
  std::uint16_t offset = 0;
  zav::RouteRecord record;
  std::set<std::pair<int, int>> pairs;  // every pair whose entry points at the record
};

// The first stored route whose first group has at least three points.
StoredRoute stored_route(const fs::path& dir) {
  const Bytes b = load(dir / "routes.bin");
  StoredRoute s;
  for (int f = 0; f < zav::kRouteAirports && s.from < 0; ++f)
    for (int t = 0; t < zav::kRouteAirports && s.from < 0; ++t) {
      // An entry is either one of the two special values tested next or the offset of a record in
      // the same file.
      const std::uint16_t e = *zav::route_index_entry(b, f, t);
      if (e == zav::kRouteNone || e == zav::kRouteCompute) continue;
      const auto r = zav::route_record_decode(b, e);
      // Three points guarantee that points[1] has a neighbour on each side, so the cases can
      // change or remove it without touching the ends of the group. Setting s makes `from`
      // non-negative, which ends both loops.
      if (r && !r->groups.empty() && r->groups[0].points.size() >= 3) s = {f, t, e, *r, {}};
    }
  // A second full pass is needed because the search stopped at its first hit, while pairs sharing
  // the record may come later. The found pair is collected here too.
  for (int f = 0; f < zav::kRouteAirports; ++f)
    for (int t = 0; t < zav::kRouteAirports; ++t)
      if (*zav::route_index_entry(b, f, t) == s.offset) s.pairs.insert({f, t});
  // A non-fatal check, because a fatal one can only be used in a function returning void.
  EXPECT_GE(s.from, 0) << "the demo has no such route";
  return s;
}

// Writes `r` over the stored record at `offset` (it must not be longer).
void rewrite_route(const fs::path& dir, std::uint16_t offset, const zav::RouteRecord& r) {
  Bytes b = load(dir / "routes.bin");
  int result = 0;
  const Bytes rec = zav::route_record_encode(r, result);
  ASSERT_EQ(result, zav::kRouteEncodeOk);
  // Overwriting in place keeps the file's length and the offset of every other record, so no index
  // entry has to change. If the new record is shorter, the old bytes after it simply stay.
  std::copy(rec.begin(), rec.end(), b.begin() + offset);
  store(dir / "routes.bin", b);
}

// Lines of the same change for every pair that shares the record.
std::string route_lines(const fs::path& dir, const StoredRoute& s, const std::string& rest) {
  // The set is ordered by departure and then destination, and the lines come out in that order.
  // The test compares the text exactly, so diff must print the pairs in the same order.
  std::string out;
  for (const auto& [f, t] : s.pairs)
    out += "routes.bin: route " + code_of(dir, f) + "-" + code_of(dir, t) + ": " + rest + "\n";
  return out;
}

// Changes the simulator's tables through the program's own save; the kept copies it makes of the
// untouched files are removed again, so that only the change itself is left.
void edit_tables(const fs::path& dir, const std::function<void(zav::SimulatorTables&)>& f) {
  // The order is fixed: the tables are opened before f sees them and saved after it. f gets the
  // live object, so whatever it changes is what the save writes.
  zav::SimulatorTables t(dir);
  ASSERT_EQ(t.open_simulator_tables(), 0);
  f(t);
  ASSERT_EQ(t.save_simulator_tables(), 0);
  // Removing a file that does not exist is no error, so these two lines hold whichever copies the
  // save has made.
  fs::remove(dir / zav::executable_copy_name);
  fs::remove(dir / zav::foreign_copy_name);
}

// Stops at the first zero byte or after n characters, whichever comes first, so a field filled to
// its last byte needs no terminator.
std::string text(const char* s, std::size_t n) {
  return std::string(s, strnlen(s, n));
}

// `change` both edits the directory and returns the complete expected output, line ends included.
// Old values therefore have to be read before they are overwritten.
struct Case {
  const char* what;
  // Makes the change in the second directory and returns the lines diff must print.
  std::function<std::string(const fs::path& dir)> change;
};

// Each entry starts from a fresh copy of the demo, so entries do not depend on their order, and a
// new one can be added anywhere.
const Case kCases[] = {
    {"payload in pounds",
     [](const fs::path& d) {
       // The new weight is chosen in pounds but stored in kilograms, so the expected line also
       // requires lb + 1000 to come back unchanged from the conversion there and back.
       const int lb = zav::kg_to_lb(assignment(d, 7).payload_kg);
       edit_assignment(d, 7,
                       [&](zav::CareerRecord& r) { r.payload_kg = zav::lb_to_kg(lb + 1000); });
       return "career.zav: assignment 7: payload: " + std::to_string(lb) + " lb -> " +
              std::to_string(lb + 1000) + " lb\n";
     }},
    {"destination by code",
     [](const fs::path& d) {
       const zav::CareerRecord r0 = assignment(d, 1);
       // Airport 3 is the new destination unless the assignment already flies to or from it; then
       // 4 is taken. A destination of 3 thus becomes 4, and the change is always a real one.
       const int to = r0.destination == 3 || r0.departure == 3 ? 4 : 3;
       edit_assignment(d, 1, [&](zav::CareerRecord& r) { r.destination = std::uint8_t(to); });
       return "career.zav: assignment 1: destination: " + code_of(d, r0.destination) + " -> " +
              code_of(d, to) + "\n";
     }},
    {"date and time",
     [](const fs::path& d) {
       const zav::CareerRecord r = assignment(d, 96);
       // Four fields change but two lines are expected: month and day are reported together as the
       // date, hour and minute as the time.
       edit_assignment(
           d, 96, [](zav::CareerRecord& e) { e.month = 2, e.day = 29, e.hour = 0, e.minute = 5; });
       char s[160];
       std::snprintf(s, sizeof s,
                     "career.zav: assignment 96: date: %02d.%02d. -> 29.02.\n"
                     "career.zav: assignment 96: time: %02d:%02d -> 00:05\n",
                     r.day, r.month, r.hour, r.minute);
       return std::string(s);
     }},
    {"second switch alone",
     [](const fs::path& d) {
       const bool on = assignment(d, 3).switches & 4;
       // Mask 4 is the bit that the report calls switch 2. The exclusive or turns it over and
       // leaves the other switches alone, so one line is expected.
       edit_assignment(d, 3, [](zav::CareerRecord& r) { r.switches ^= 4; });
       return std::string("career.zav: assignment 3: switch 2: ") +
              (on ? "on -> off" : "off -> on") + "\n";
     }},
    {"route weather temperature",
     [](const fs::path& d) {
       const std::int16_t before = assignment(d, 5).route_weather.temperature;
       // The change is made in the stored unit, and both sides of the expected line go through the
       // program's own conversion, so any rounding is the same as in the report.
       const std::int16_t after = std::int16_t(before + 10 * 256);
       edit_assignment(d, 5, [&](zav::CareerRecord& r) { r.route_weather.temperature = after; });
       return "career.zav: assignment 5: route weather: temperature: " +
              std::to_string(zav::temperature_to_fahrenheit(before)) + " F -> " +
              std::to_string(zav::temperature_to_fahrenheit(after)) + " F\n";
     }},
    {"destination weather second wind layer speed",
     [](const fs::path& d) {
       // Wind layers count from 0 in the record and from 1 in the report: wind[1] is shown as wind
       // 2.
       const int kt = assignment(d, 9).destination_weather.wind[1].speed;
       edit_assignment(d, 9,
                       [](zav::CareerRecord& r) { r.destination_weather.wind[1].speed += 7; });
       return "career.zav: assignment 9: destination weather: wind 2 speed: " + std::to_string(kt) +
              " kt -> " + std::to_string(kt + 7) + " kt\n";
     }},
    {"departure weather altitude in feet",
     [](const fs::path& d) {
       const int ft = zav::metres_to_feet(assignment(d, 2).departure_weather.altitude_a);
       edit_assignment(d, 2, [](zav::CareerRecord& r) { r.departure_weather.altitude_a = 1001; });
       // 1001 m x 3.28 = 3283.28 ft, shown truncated.
       return "career.zav: assignment 2: departure weather: altitude A: " + std::to_string(ft) +
              " ft -> 3283 ft\n";
     }},
    {"a byte no field holds",
     [](const fs::path& d) {
       // Builds the absolute position in the file: start of assignment 2, then the route weather
       // block, then the sixth byte of kept36. The report gives this same file offset, not one
       // relative to the record.
       const std::size_t at = zav::career_file_offset(2) +
                              offsetof(zav::CareerRecord, route_weather) +
                              offsetof(zav::WeatherBlock, kept36) + 5;
       Bytes b = load(d / "career.zav");
       const std::uint8_t old = b[at];
       // An exclusive or with a non-zero value changes whatever byte was there: 00 becomes A5, and
       // 5A becomes FF.
       b[at] = std::uint8_t(old ^ 0xA5);
       store(d / "career.zav", b);
       char line[160];
       std::snprintf(line, sizeof line,
                     "career.zav: assignment 2: unused bytes at %zu: %02X -> %02X\n", at, old,
                     old ^ 0xA5);
       return std::string(line);
     }},
    {"the career header",
     [](const fs::path& d) {
       Bytes b = load(d / "career.zav");
       const std::uint8_t old = b[1];
       b[1] = std::uint8_t(old + 1);
       store(d / "career.zav", b);
       char line[80];
       // The cast in the argument wraps as the stored byte does: FF is followed by 00. Without it
       // the sum is an int and would print as 100.
       std::snprintf(line, sizeof line, "career.zav: header: bytes at 1: %02X -> %02X\n", old,
                     std::uint8_t(old + 1));
       return std::string(line);
     }},
    {"node moved",
     [](const fs::path& d) {
       const int i = node_index(d, false);
       zav::NodeRecord n{};
       edit_nodes(d, [&](zav::NodeTable& t) {
         // Copied before the edit, so that the old name and position are still at hand outside the
         // lambda.
         n = t.nodes[i];
         t.nodes[i].east = std::int16_t(n.east + 3);
       });
       // Shown coordinates are the stored ones plus 16384, so a stored east of 100 reads 16484.
       // Both axes are printed although only east has moved.
       const std::string at = "north " + std::to_string(n.north + 16384) + " east ";
       return "nodes.bin: node " + node_name(n) + ": position: " + at +
              std::to_string(n.east + 16384) + " -> " + at + std::to_string(n.east + 16384 + 3) +
              "\n";
     }},
    {"node range in miles",
     [](const fs::path& d) {
       // A node with an aid is needed here, since one without is reported as "no aid" and with no
       // range.
       const int i = node_index(d, true);
       zav::NodeRecord n{};
       int nm = 0;
       edit_nodes(d, [&](zav::NodeTable& t) {
         n = t.nodes[i];
         nm = zav::grid_to_miles(n.range);
         // The range is stored in grid units but compared in miles, so nm + 10 must survive the
         // conversion to the grid and back for the expected line to hold.
         t.nodes[i].range = std::int16_t(zav::miles_to_grid(nm + 10));
       });
       return "nodes.bin: node " + node_name(n) + ": range: " + std::to_string(nm) + " nm -> " +
              std::to_string(nm + 10) + " nm\n";
     }},
    {"node frequency",
     [](const fs::path& d) {
       const int i = node_index(d, true);
       zav::NodeRecord n{};
       edit_nodes(d, [&](zav::NodeTable& t) {
         n = t.nodes[i];
         // The switch shares the radio word with the frequency. It is read out and encoded again,
         // so that only the frequency differs.
         const bool sw = n.radio & zav::kRadioSwitchBit;
         t.nodes[i].radio =
             zav::encode_radio_word(zav::node_frequency(n.radio) == 11795 ? 11790 : 11795, sw);
       });
       const int f = zav::node_frequency(n.radio);
       char line[160];
       // Frequencies are whole hundredths of a megahertz: 11795 gives 117 and 95. The two-digit
       // format keeps a leading zero, so 11705 reads 117.05 and not 117.5.
       std::snprintf(line, sizeof line, "nodes.bin: node %s: frequency: %d.%02d MHz -> %s MHz\n",
                     node_name(n).c_str(), f / 100, f % 100, f == 11795 ? "117.90" : "117.95");
       return std::string(line);
     }},
    {"node added",
     [](const fs::path& d) {
       edit_nodes(d, [](zav::NodeTable& t) {
         // The stored east 100 and north 200 appear in the line as 16484 and 16584, with north
         // first. The frequency 11500 appears as 115.00 MHz.
         ASSERT_TRUE(zav::node_table_append(
             t, zav::make_aid("ZZZZZ", 11500, true, 100, 200, zav::miles_to_grid(40))));
       });
       return std::string(
           "nodes.bin: node ZZZZZ added: north 16584 east 16484, 115.00 MHz, range 40 nm, switch "
           "on\n");
     }},
    {"node removed",
     [](const fs::path& d) {
       const int i = node_index(d, false);
       zav::NodeRecord n{};
       edit_nodes(d, [&](zav::NodeTable& t) {
         n = t.nodes[i];
         // Closes the gap by moving the later nodes down one place, which keeps their order. With
         // five nodes and i = 1, nodes 2 to 4 move to 1 to 3 and the count becomes 4.
         std::copy(t.nodes.begin() + i + 1, t.nodes.begin() + t.count, t.nodes.begin() + i);
         --t.count;
       });
       return "nodes.bin: node " + node_name(n) + " removed: north " +
              std::to_string(n.north + 16384) + " east " + std::to_string(n.east + 16384) +
              ", no aid\n";
     }},
    {"route point course",
     [](const fs::path& d) {
       StoredRoute s = stored_route(d);
       // A reference into s.record, so the new course is in the record that rewrite_route encodes.
       // Index 1 is point 2 in the report.
       zav::RouteStoredPoint& p = s.record.groups[0].points[1];
       const int before = p.course;
       // The remainder keeps the course below 360: 350 becomes 10. Adding 20 degrees never gives
       // the old course back.
       p.course = (before + 20) % 360;
       rewrite_route(d, s.offset, s.record);
       return route_lines(d, s,
                          "point 2 " + p.name + ": course: " + std::to_string(before) + " deg -> " +
                              std::to_string(p.course) + " deg");
     }},
    {"route point removed",
     [](const fs::path& d) {
       StoredRoute s = stored_route(d);
       zav::RouteGroup& g = s.record.groups[0];
       // A copy, not a reference: the erase below moves the following points down, and the line
       // still needs the removed point's name and course.
       const zav::RouteStoredPoint p = g.points[1];
       g.points.erase(g.points.begin() + 1);
       rewrite_route(d, s.offset, s.record);
       return route_lines(d, s,
                          "point 2 removed: " + p.name + " (" + g.name + ", course " +
                              std::to_string(p.course) + " deg)");
     }},
    {"route point added",
     [](const fs::path& d) {
       StoredRoute s = stored_route(d);
       zav::RouteGroup& g = s.record.groups[0];
       // The first group opens the route, so the position in the group is also the point's number
       // in the route. With three points before, the new one is point 4.
       g.points.push_back({"NEWPT", 90});
       // Written at the end of the file, the pairs pointed there.
       Bytes b = load(d / "routes.bin");
       int result = 0;
       const Bytes rec = zav::route_record_encode(s.record, result);
       // Taken before the insert, when the size is exactly the offset at which the new record will
       // start. Index entries have 16 bits, so the file must still be shorter than 65536 bytes
       // here.
       const std::uint16_t at = std::uint16_t(b.size());
       b.insert(b.end(), rec.begin(), rec.end());
       // Every sharing pair is moved to the new record; one left on the old record would have no
       // change to report, while route_lines expects a line for it.
       for (const auto& [f, t] : s.pairs) zav::route_index_set(b, f, t, at);
       store(d / "routes.bin", b);
       return route_lines(d, s,
                          "point " + std::to_string(g.points.size()) + " added: NEWPT (" + g.name +
                              ", course 90 deg)");
     }},
    {"route entry removed",
     [](const fs::path& d) {
       const StoredRoute s = stored_route(d);
       Bytes b = load(d / "routes.bin");
       // Only this pair's entry is cleared. Other pairs keep their entries and the record itself
       // stays, so one line is expected and route_lines is not used.
       zav::route_index_set(b, s.from, s.to, zav::kRouteNone);
       store(d / "routes.bin", b);
       return "routes.bin: route " + code_of(d, s.from) + "-" + code_of(d, s.to) +
              ": entry: stored -> no route\n";
     }},
    {"pilot log remarks",
     [](const fs::path& d) {
       std::vector<zav::LogEntry> log = zav::parse_log(load(d / "DEMO.LOG"));
       // The old text is copied into a string of its own before the entry is overwritten. log[2]
       // is the third entry, which the report numbers 3.
       const std::string before(zav::log_text(log[2].text6));
       zav::set_log_text(log[2].text6, "Changed remark");
       store(d / "DEMO.LOG", zav::log_file_image(log));
       return "DEMO.LOG: log entry 3: remarks: \"" + before + "\" -> \"Changed remark\"\n";
     }},
    {"pilot result",
     [](const fs::path& d) {
       Bytes b = load(d / "DEMO.CAR");
       zav::CareerSummary s;
       // The summary is copied out and back, so any bytes after it in the file stay as they are,
       // and the vector's bytes need not be aligned for the struct.
       std::memcpy(&s, b.data(), sizeof s);
       const zav::ResultTriple t = s.results[0];
       s.results[0].b = std::int8_t(t.b + 1);
       std::memcpy(b.data(), &s, sizeof s);
       store(d / "DEMO.CAR", b);
       return "DEMO.CAR: summary: result of assignment 1: " + std::to_string(t.a) + " " +
              std::to_string(t.b) + " " + std::to_string(t.c) + " -> " + std::to_string(t.a) + " " +
              std::to_string(t.b + 1) + " " + std::to_string(t.c) + "\n";
     }},
    {"primary airport height",
     [](const fs::path& d) {
       std::string code;
       int ft = 0, after = 0;
       edit_tables(d, [&](zav::SimulatorTables& t) {
         zav::PrimaryAirport& a = t.airports[2];
         code = text(a.code, 3);
         ft = zav::shown_height(a.height);
         a.height = zav::stored_height(std::int16_t(ft + 328));
         // Read back from the stored value instead of assuming ft + 328, so the expected line
         // shows what the stored unit really gives.
         after = zav::shown_height(a.height);
       });
       return "ZAV.EXE: primary airport 3 " + code + ": height: " + std::to_string(ft) + " ft -> " +
              std::to_string(after) + " ft\n";
     }},
    {"primary airport runway length",
     [](const fs::path& d) {
       std::string code;
       int before = 0, after = 0;
       edit_tables(d, [&](zav::SimulatorTables& t) {
         zav::RunwayEntry& r = t.airports[0].runway_entries[0];
         code = text(t.airports[0].code, 3);
         before = zav::feet_of_metres(r.length_m);
         // The change is made in metres while the report is in feet, so both figures are converted
         // from the stored lengths.
         r.length_m = std::int16_t(r.length_m + 100);
         after = zav::feet_of_metres(r.length_m);
       });
       return "ZAV.EXE: primary airport 1 " + code +
              ": runway 1 length: " + std::to_string(before) + " ft -> " + std::to_string(after) +
              " ft\n";
     }},
    {"primary airport foreign name",
     [](const fs::path& d) {
       std::string code, before;
       edit_tables(d, [&](zav::SimulatorTables& t) {
         zav::PrimaryAirport& a = t.airports[4];
         code = text(a.code, 3);
         before = text(a.foreign_name, sizeof a.foreign_name);
         // Cleared first because only the eight letters are copied, without a terminating zero;
         // the rest of a longer old name would otherwise remain after them.
         std::memset(a.foreign_name, 0, sizeof a.foreign_name);
         std::memcpy(a.foreign_name, "Anderswo", 8);
       });
       return "FOREIGN.ZAV: primary airport 5 " + code + ": foreign name: \"" + before +
              "\" -> \"Anderswo\"\n";
     }},
    {"centre sector frequency",
     [](const fs::path& d) {
       int before = 0;
       edit_tables(d, [&](zav::SimulatorTables& t) {
         // Centres and sectors are numbered from 0 in the report, unlike airports and runways:
         // centres[1] is centre 1 and sectors[0] is sector 0.
         zav::Sector& s = t.centres[1].sectors[0];
         before = zav::decode_frequency(s.frequency);
         s.frequency = zav::encode_frequency(before == 12345 ? 12350 : 12345);
       });
       return "ZAV.EXE: centre 1: sector 0 frequency: " + zav::frequency_mhz_text(before) +
              " MHz -> " + (before == 12345 ? "123.50" : "123.45") + " MHz\n";
     }},
    {"airport database line",
     [](const fs::path& d) {
       Bytes b = load(d / "airport.zav");
       const auto lf = std::find(b.begin(), b.end(), '\n');
       // The text of the first line without its line end, whether that is LF or CR LF. The test
       // against begin() keeps lf[-1] inside the buffer when the file starts with a line feed.
       const std::string first(b.begin(), lf - (lf > b.begin() && lf[-1] == '\r'));
       // The X goes before the carriage return if there is one, so "ABC" CR LF becomes "ABCX" CR
       // LF. The insert invalidates lf, which is why the old text was copied first.
       b.insert(lf - (lf > b.begin() && lf[-1] == '\r'), {'X'});
       store(d / "airport.zav", b);
       return "airport.zav: airport line 1: " + first + " -> " + first + "X\n";
     }},
    {"a file of no known kind",
     [](const fs::path& d) {
       Bytes b = load(d / "latlon.bin");
       // Flips one bit and leaves the length alone, so the same size is expected on both sides of
       // the arrow.
       b[10] ^= 1;
       store(d / "latlon.bin", b);
       const std::string n = std::to_string(b.size());
       return "latlon.bin: file: 1 byte differs, the first at offset 10: " + n + " bytes -> " + n +
              " bytes\n";
     }},
    {"a file only in the second directory",
     [](const fs::path& d) {
       store(d / "NEW.LOG", Bytes(63, 0));
       return "NEW.LOG: file added: only in " + d.string() + "\n";
     }},
};

// Directory a holds the demo as generated and is only read by the tests; changes go to b or to
// further copies. Each test gets its own fixture object, and so its own temporary directory.
class ZavtoolDiff : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(zavtest::zavtool("demo " + a().string()).status, 0);
    fresh_b();
  }
  void fresh_b() {
    // Nothing to remove on the first call, which is no error. Later the removal is required,
    // because the copy does not overwrite and would fail on files that already exist.
    fs::remove_all(b());
    fs::copy(a(), b(), fs::copy_options::recursive);
  }
  fs::path a() const { return t_ / "a"; }
  fs::path b() const { return t_ / "b"; }
  zavtest::TempDir t_;
};

TEST_F(ZavtoolDiff, EqualDirectoriesAreEqual) {
  const auto r = zavtest::zavtool("diff " + a().string() + " " + b().string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No differences.\n");
  const auto j = zavtest::zavtool("diff " + a().string() + " " + b().string() + " --json");
  EXPECT_EQ(j.status, 0);
  // Parsed values are compared, so spacing and the order of keys in the output do not matter.
  EXPECT_EQ(nlohmann::json::parse(j.out), nlohmann::json::parse(R"({"equal":true,"changes":[]})"));
  // Two files of one kind, and the tables saved unchanged through the program's own save.
  EXPECT_EQ(zavtest::zavtool("diff " + (a() / "career.zav").string() + " " +
                             (b() / "career.zav").string())
                .status,
            0);
  // Opening and saving without a change must itself produce no difference. The ZAV.EXE and
  // FOREIGN.ZAV cases rely on this, as they expect only their own line.
  edit_tables(b(), [](zav::SimulatorTables&) {});
  EXPECT_EQ(zavtest::zavtool("diff " + a().string() + " " + b().string()).out, "No differences.\n");
}

TEST_F(ZavtoolDiff, EachSingleChangeIsReportedAsExactlyThatChange) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fresh_b();
    // The edit has to happen before diff runs, and it also yields the text to compare with. The
    // whole output is compared, so one extra line fails the case.
    const std::string expected = c.change(b());
    const auto r = zavtest::zavtool("diff " + a().string() + " " + b().string(), "/dev/null");
    // Status 1 means that differences were found; 0 is kept for equal inputs and 2 for trouble.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, expected);
  }
}

TEST_F(ZavtoolDiff, JsonNamesFileRecordFieldAndBothValues) {
  edit_assignment(b(), 4, [](zav::CareerRecord& r) { r.number = 4711; });
  const std::string before = std::to_string(assignment(a(), 4).number);
  const auto r = zavtest::zavtool("diff " + a().string() + " " + b().string() + " --json");
  EXPECT_EQ(r.status, 1);
  const auto j = nlohmann::json::parse(r.out);
  // The raw string is split to insert the old number, which is all digits and needs no escaping.
  // Both values are JSON strings, even for a numeric field.
  EXPECT_EQ(j, nlohmann::json::parse(R"({"equal":false,"changes":[{"file":"career.zav",
      "record":"assignment 4","kind":"changed","field":"number","before":")" +
                                     before + R"(","after":"4711"}]})"));
}

TEST_F(ZavtoolDiff, TwoFilesOfOneKindAreComparedByRecord) {
  fs::create_directory(t_ / "loose");
  fs::copy(a() / "nodes.bin", t_ / "loose" / "nodes.bin");
  // Only one coordinate of one node changes. The checks below look for the kind of record and the
  // field, not for a particular node name.
  edit_nodes(t_ / "loose", [](zav::NodeTable& t) { t.nodes[0].north += 1; });
  const auto r = zavtest::zavtool("diff " + (a() / "nodes.bin").string() + " " +
                                  (t_ / "loose" / "nodes.bin").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("nodes.bin: node "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(": position: "), std::string::npos) << r.out;
}

TEST_F(ZavtoolDiff, TroubleIsStatusTwoWithAReason) {
  // A pipe where a log should be: a read would wait on it for ever.
  const fs::path p = t_ / "p";
  // A full copy of a, so that the pipe put in place of the log is the only thing that differs from
  // it.
  fs::copy(a(), p, fs::copy_options::recursive);
  fs::remove(p / "DEMO.LOG");
  // mkfifo fails if the name exists, so the copied log has to be removed first.
  ASSERT_EQ(::mkfifo((p / "DEMO.LOG").c_str(), 0600), 0);

  const std::string A = a().string(), B = b().string();
  const struct {
    std::string args, message;
  } cases[] = {
      {A + " " + B + "/career.zav",
       "zavtool diff: compare two directories or two files, not a directory with a file\n"},
      {A + "/career.zav " + B + "/nodes.bin",
       "zavtool diff: career.zav and nodes.bin are not files of one kind\n"},
      {A + "/career.zav " + B + "/none.zav", "zavtool diff: " + B + "/none.zav is not a file\n"},
      {A, "zavtool diff: B is required\n"},
      {A + " " + p.string(),
       "zavtool diff: " + (p / "DEMO.LOG").string() + " is not a regular file\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.args);
    // The order of the redirections matters: standard error is first joined to the captured
    // output, and only then is standard output dropped. What is compared is therefore the error
    // message alone.
    const auto r =
        zavtest::run_command(std::string(ZAVTOOL_PATH) + " diff " + k.args + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, k.message);
  }
}

}  // namespace
