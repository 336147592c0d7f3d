// Field tables of the primary airports and the centres for the record comparison.
#include "simdata/simdata_diff.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "simdata/executable_layout.hpp"
#include "simdata/frequency.hpp"
#include "simdata/primary_units.hpp"
#include "simdata/sim_tables_image.hpp"

namespace zav {
namespace {

// Turns pairs of airport and centre records into lists of differences, driven by tables of field
// descriptions. Each description gives a label, a byte offset and length inside the record, and a
// function that renders the field as text. diff_simulator_tables reads both executables into
// Tables, then runs the airport comparison and the centre comparison and joins the two lists in
// that order. Both comparisons build their field table once and hand it to diff_record_fields for
// each pair of records at the same index. Offsets and accessors are written separately, so a
// change to a record's layout must be followed in both.
constexpr int kBias = 16384;

std::string num(long v) {
  return std::to_string(v);
}

// The array reference lets N be the size of the field itself. strnlen stops at the first zero byte
// or at N, so a field filled to its last byte is still read within bounds.
template <std::size_t N>
std::string text(const char (&field)[N]) {
  return "\"" + std::string(field, strnlen(field, N)) + "\"";
}

std::string fixed(double v, int decimals) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

std::string mhz(std::uint16_t word) {
  return frequency_mhz_text(decode_frequency(word)) + " MHz";
}

// There are 182 heading units to a degree, and the negative half is turned into 180 to 360. 16380
// gives 90.0, while -16380 gives -90 and is shown as 270.0.
std::string true_heading(std::int16_t h) {
  double deg = double(h) / 182.0;
  if (deg < 0) deg += 360.0;
  return fixed(deg, 1) + " deg true";
}

using A = PrimaryAirport;

// `pos` and `base` must name the same member: `base` places the bytes, `pos` fetches the value
// shown for them. The lambdas copy `pos`, so they stay valid after this function returns.
void add_position(std::vector<FieldSpec<A>>& f, const std::string& what, Position A::*pos,
                  std::size_t base) {
  f.push_back({what + " north", base + offsetof(Position, north), 4,
               [pos](const A& a) { return fixed(shown_position((a.*pos).north), 4); }});
  f.push_back({what + " east", base + offsetof(Position, east), 4,
               [pos](const A& a) { return fixed(shown_position((a.*pos).east), 4); }});
  f.push_back({what + " heading", base + offsetof(Position, heading), 2,
               [pos](const A& a) { return true_heading((a.*pos).heading); }});
}

// The closing `true` marks the fields held as character arrays; numeric fields leave it out. A new
// field needs its place in the record, its stored length and a matching accessor.
std::vector<FieldSpec<A>> airport_fields() {
  std::vector<FieldSpec<A>> f = {
      {"code", offsetof(A, code), sizeof(A::code), [](const A& a) { return text(a.code); }, true},
      {"name", offsetof(A, name), sizeof(A::name), [](const A& a) { return text(a.name); }, true},
      {"foreign name", offsetof(A, foreign_name), sizeof(A::foreign_name),
       [](const A& a) { return text(a.foreign_name); }, true},
      {"frequency 1", offsetof(A, frequency_1), 2, [](const A& a) { return mhz(a.frequency_1); }},
      {"frequency 2", offsetof(A, frequency_2), 2, [](const A& a) { return mhz(a.frequency_2); }},
      {"frequency 3", offsetof(A, frequency_3), 2, [](const A& a) { return mhz(a.frequency_3); }},
      {"frequency 4", offsetof(A, frequency_4), 2, [](const A& a) { return mhz(a.frequency_4); }},
      {"frequency 5", offsetof(A, frequency_5), 2, [](const A& a) { return mhz(a.frequency_5); }},
      {"height", offsetof(A, height), 2,
       [](const A& a) { return num(shown_height(a.height)) + " ft"; }},
      {"runway entries", offsetof(A, runway_entry_count), 2,
       [](const A& a) { return num(a.runway_entry_count); }},
      {"runway names", offsetof(A, runway_name_count), 2,
       [](const A& a) { return num(a.runway_name_count); }},
      {"name address", offsetof(A, name_address), 2,
       [](const A& a) { return num(a.name_address); }},
  };
  add_position(f, "first position", &A::first_position, offsetof(A, first_position));
  add_position(f, "second position", &A::second_position, offsetof(A, second_position));
  // Every slot the record can hold gets its descriptions, whatever runway_entry_count says,
  // because one table serves all airports. Slots past an airport's count are therefore described
  // as well.
  for (int i = 0; i < max_runway_entries; ++i) {
    const std::size_t at = offsetof(A, runway_entries) + std::size_t(i) * sizeof(RunwayEntry);
    const std::string r = "runway " + num(i + 1) + " ";
    // Copies `i` and is itself copied into each lambda below, so the descriptions do not depend on
    // the loop variable. The explicit return type hands back a reference instead of copying the
    // entry.
    const auto e = [i](const A& a) -> const RunwayEntry& { return a.runway_entries[i]; };
    f.push_back({r + "name", at + offsetof(RunwayEntry, name), 4,
                 [e](const A& a) { return text(e(a).name); }, true});
    f.push_back({r + "heading", at + offsetof(RunwayEntry, heading), 2,
                 [e](const A& a) { return true_heading(e(a).heading); }});
    f.push_back({r + "frequency", at + offsetof(RunwayEntry, frequency), 2,
                 [e](const A& a) { return mhz(e(a).frequency); }});
    // The offset covers the stored metres; the conversion to feet affects the text alone.
    f.push_back({r + "length", at + offsetof(RunwayEntry, length_m), 2,
                 [e](const A& a) { return num(feet_of_metres(e(a).length_m)) + " ft"; }});
    // The sum is made in int, so adding the bias cannot wrap in 16 bits. A stored 0 is shown as
    // 16384 and a stored -16384 as 0.
    f.push_back({r + "north", at + offsetof(RunwayEntry, north), 2,
                 [e](const A& a) { return num(e(a).north + kBias); }});
    f.push_back({r + "east", at + offsetof(RunwayEntry, east), 2,
                 [e](const A& a) { return num(e(a).east + kBias); }});
  }
  // Here 4 is both the step from one name to the next and the length of a name, so it has to
  // follow the element size of runway_names.
  for (int i = 0; i < max_runway_names; ++i)
    f.push_back({"runway name " + num(i + 1), offsetof(A, runway_names) + std::size_t(i) * 4, 4,
                 [i](const A& a) { return text(a.runway_names[i]); }, true});
  return f;
}

// The airport description keeps a reference to `airports`, so the returned table must not be used
// after that object is gone.
std::vector<FieldSpec<Centre>> centre_fields(const PrimaryAirports& airports) {
  using C = Centre;
  std::vector<FieldSpec<C>> f = {
      {"north from", offsetof(C, min_north), 2,
       [](const C& c) { return num(c.min_north + kBias); }},
      {"north to", offsetof(C, max_north), 2, [](const C& c) { return num(c.max_north + kBias); }},
      {"east from", offsetof(C, min_east), 2, [](const C& c) { return num(c.min_east + kBias); }},
      {"east to", offsetof(C, max_east), 2, [](const C& c) { return num(c.max_east + kBias); }},
      {"sector address", offsetof(C, sector_address), 2,
       [](const C& c) { return num(c.sector_address); }},
      {"airport", offsetof(C, airport_index), 2,
       [&airports](const C& c) {
         // The index comes from the file and may be anything, so it is checked before it selects
         // an airport. An index of -1 is shown as "airport -1" instead of a code.
         if (c.airport_index >= 0 && c.airport_index < primary_airport_count)
           return text(airports[std::size_t(c.airport_index)].code);
         return "airport " + num(c.airport_index);
       }},
      {"airport name address", offsetof(C, airport_name_address), 2,
       [](const C& c) { return num(c.airport_name_address); }},
  };
  // The sector editor's rows: the default sector (stored last) first.
  constexpr int kSectorOfRow[4] = {3, 0, 1, 2};
  // The label follows the row, the bytes follow the stored place `s`. Row 0 reads sectors[3] as
  // the default sector; row 1 reads sectors[0] and is called "sector 0", up to row 3 with
  // sectors[2] as "sector 2".
  for (int row = 0; row < 4; ++row) {
    const int s = kSectorOfRow[row];
    const std::size_t at = offsetof(C, sectors) + std::size_t(s) * sizeof(Sector);
    const std::string n = row == 0 ? "default sector " : "sector " + num(row - 1) + " ";
    const auto sec = [s](const C& c) -> const Sector& { return c.sectors[s]; };
    f.push_back({n + "north from", at + offsetof(Sector, min_north), 2,
                 [sec](const C& c) { return num(sec(c).min_north + kBias); }});
    f.push_back({n + "north to", at + offsetof(Sector, max_north), 2,
                 [sec](const C& c) { return num(sec(c).max_north + kBias); }});
    f.push_back({n + "east from", at + offsetof(Sector, min_east), 2,
                 [sec](const C& c) { return num(sec(c).min_east + kBias); }});
    f.push_back({n + "east to", at + offsetof(Sector, max_east), 2,
                 [sec](const C& c) { return num(sec(c).max_east + kBias); }});
    f.push_back({n + "frequency", at + offsetof(Sector, frequency), 2,
                 [sec](const C& c) { return mhz(sec(c).frequency); }});
  }
  return f;
}

// The braces give both tables a defined start. This matters because the airport reader leaves a
// field as it was when its bytes lie outside the image.
struct Tables {
  PrimaryAirports airports{};
  Centres centres{};
};

std::optional<Tables> read_tables(std::span<const std::uint8_t> exe,
                                  std::span<const std::uint8_t> foreign) {
  // Must come before the call to first(), which requires that many bytes to exist.
  if (exe.size() < executable_header_size) return std::nullopt;
  const int build = recognise_build(exe.first(executable_header_size));
  if (build < 0) return std::nullopt;
  const ExecutableLayout& layout = executable_layout(build);
  Tables t;
  // The airports are read before the centres because read_centres_image resolves each centre's
  // airport against them.
  for (int k = 0; k < primary_airport_count; ++k)
    read_primary_airport_image(layout, exe, foreign, k, t.airports[std::size_t(k)]);
  // A failure here can leave some centres already filled in, so the whole set is dropped rather
  // than compared in part.
  if (read_centres_image(layout, exe, t.airports, t.centres) != 0) return std::nullopt;
  return t;
}

}  // namespace

std::optional<std::vector<RecordChange>> diff_simulator_tables(
    std::span<const std::uint8_t> exe_a, std::span<const std::uint8_t> foreign_a,
    std::span<const std::uint8_t> exe_b, std::span<const std::uint8_t> foreign_b) {
  const auto a = read_tables(exe_a, foreign_a), b = read_tables(exe_b, foreign_b);
  if (!a || !b) return std::nullopt;
  std::vector<RecordChange> out = diff_primary_airports(a->airports, b->airports);
  // Airport codes on both sides come from the first table. A centre moved to another airport shows
  // two codes, but an airport that merely got a new code does not alter how its centres are shown.
  const std::vector<RecordChange> centres = diff_centres(a->centres, b->centres, a->airports);
  out.insert(out.end(), centres.begin(), centres.end());
  return out;
}

std::vector<RecordChange> diff_primary_airports(const PrimaryAirports& a,
                                                const PrimaryAirports& b) {
  const auto fields = airport_fields();
  std::vector<RecordChange> out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The label uses the code from the first side, so an airport whose code changed is listed
    // under its old one. At most three characters are taken, with or without a zero byte.
    const std::string code(a[i].code, strnlen(a[i].code, 3));
    diff_record_fields<A>(a[i], b[i], fields, "primary airport " + num(long(i + 1)) + " " + code, 0,
                          out);
  }
  return out;
}

std::vector<RecordChange> diff_centres(const Centres& a, const Centres& b,
                                       const PrimaryAirports& airports) {
  const auto fields = centre_fields(airports);
  std::vector<RecordChange> out;
  // Centres are labelled from 0, unlike the airports, which are labelled from 1.
  for (std::size_t i = 0; i < a.size(); ++i)
    diff_record_fields<Centre>(a[i], b[i], fields, "centre " + num(long(i)), 0, out);
  return out;
}

}  // namespace zav
