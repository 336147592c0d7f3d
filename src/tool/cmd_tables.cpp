// zavtool tables: the recognised build of ZAV.EXE with its primary airports and control
// centres, as text or JSON.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "common/cp437.hpp"
#include "common/save_set.hpp"
#include "simdata/frequency.hpp"
#include "simdata/simulator_tables.hpp"
#include "tool/commands.hpp"
#include "tool/frequency_text.hpp"

namespace zavtool {
namespace {

// Registers the tables subcommand and turns the tables it reads into output. The callback first
// asks about a pending save, then opens a zav::SimulatorTables and hands it read-only to
// tables_json or print_text. Both walk the airports and then the centres, and share the small
// converters for frequencies, headings, fixed-point positions and names, so the two forms show the
// same units. Either failure prints a line on standard error and throws CLI::RuntimeError(1)
// before any table output.
struct TablesArgs {
  bool json = false;
  std::string dir = ".";
};

// These three decode the stored word the same way and differ only in the form of the result: text
// for the listing, and JSON for the keys "frequency" and "frequency_shown".
std::string mhz(std::uint16_t word) { return frequency_text(zav::decode_frequency(word)); }
nlohmann::json mhz_json(std::uint16_t word) { return frequency_mhz(zav::decode_frequency(word)); }
nlohmann::json shown_json(std::uint16_t word) { return frequency_shown(zav::decode_frequency(word)); }

// The position is 16.16 fixed point, and 16384 moves the signed grid to the shown one: 0x8000
// gives 0.5 + 16384 = 16384.5. Dividing by a double keeps the fraction, which integer division
// would drop.
double shown_fixed(std::int32_t v) { return v / 65536.0 + 16384; }
// Headings are signed 1/182 degree; shown from 0 up to 360.
double degrees(std::int16_t h) { return h < 0 ? h / 182.0 + 360 : h / 182.0; }

// Names as the screen shows them, in UTF-8.
std::string text(const char* s) { return zav::cp437_to_utf8(s); }

nlohmann::json position_json(const zav::Position& p) {
  return {{"north", shown_fixed(p.north)}, {"east", shown_fixed(p.east)}, {"heading", degrees(p.heading)}};
}

// Builds the whole document in memory, and the caller prints it afterwards. Array order is table
// order, and "index" repeats the table position so that a centre's "airport_index" can be matched
// to an airport.
nlohmann::json tables_json(const zav::SimulatorTables& t) {
  nlohmann::json airports = nlohmann::json::array();
  for (int k = 0; k < zav::primary_airport_count; ++k) {
    const zav::PrimaryAirport& a = t.airports[k];
    nlohmann::json runways = nlohmann::json::array(), names = nlohmann::json::array();
    // The entry count and the name count are separate fields, so "runways" and "runway_names" can
    // differ in length. A count of zero or below gives an empty array, not a missing key.
    for (int i = 0; i < std::max<int>(0, a.runway_entry_count); ++i) {
      const zav::RunwayEntry& e = a.runway_entries[i];
      // Runway coordinates are whole grid units, so they take only the 16384 offset and do not go
      // through shown_fixed as the airport positions do.
      runways.push_back({{"name", text(e.name)}, {"heading", degrees(e.heading)}, {"frequency", mhz_json(e.frequency)},
                         {"frequency_shown", shown_json(e.frequency)}, {"length_m", e.length_m}, {"north", e.north + 16384}, {"east", e.east + 16384}});
    }
    for (int i = 0; i < std::max<int>(0, a.runway_name_count); ++i) names.push_back(text(a.runway_names[i]));
    // Braces holding only pairs that start with a string become a JSON object. The five bare
    // values under each of the frequency keys become an array, in the order 1 to 5.
    airports.push_back({{"index", k}, {"code", text(a.code)}, {"name", text(a.name)}, {"foreign_name", text(a.foreign_name)},
                        {"height_m", a.height},
                        {"frequencies", {mhz_json(a.frequency_1), mhz_json(a.frequency_2), mhz_json(a.frequency_3),
                                         mhz_json(a.frequency_4), mhz_json(a.frequency_5)}},
                        {"frequencies_shown", {shown_json(a.frequency_1), shown_json(a.frequency_2),
                                               shown_json(a.frequency_3), shown_json(a.frequency_4),
                                               shown_json(a.frequency_5)}},
                        {"first_position", position_json(a.first_position)},
                        {"second_position", position_json(a.second_position)},
                        {"runways", runways}, {"runway_names", names}});
  }
  nlohmann::json centres = nlohmann::json::array();
  for (int j = 0; j < zav::centre_count; ++j) {
    const zav::Centre& c = t.centres[j];
    nlohmann::json sectors = nlohmann::json::array();
    for (const zav::Sector& s : c.sectors)
      sectors.push_back({{"min_east", s.min_east + 16384}, {"max_east", s.max_east + 16384},
                         {"min_north", s.min_north + 16384}, {"max_north", s.max_north + 16384},
                         {"frequency", mhz_json(s.frequency)}, {"frequency_shown", shown_json(s.frequency)}});
    // The index is written as stored, without a range check, because it is not used here to reach
    // into the airports.
    centres.push_back({{"index", j}, {"airport_index", c.airport_index},
                       {"min_east", c.min_east + 16384}, {"max_east", c.max_east + 16384},
                       {"min_north", c.min_north + 16384}, {"max_north", c.max_north + 16384},
                       {"sectors", sectors}});
  }
  return {{"build", t.build()}, {"airports", airports}, {"centres", centres}};
}

void print_text(const zav::SimulatorTables& t) {
  std::printf("ZAV.EXE build %d\n\n", t.build());
  for (int k = 0; k < zav::primary_airport_count; ++k) {
    const zav::PrimaryAirport& a = t.airports[k];
    std::printf("%2d %-3s %-19s %-19s height %d m\n", k, text(a.code).c_str(), text(a.name).c_str(),
                text(a.foreign_name).c_str(), a.height);
    std::printf("   frequencies %s %s %s %s %s\n", mhz(a.frequency_1).c_str(), mhz(a.frequency_2).c_str(),
                mhz(a.frequency_3).c_str(), mhz(a.frequency_4).c_str(), mhz(a.frequency_5).c_str());
    // Looping over pointers prints both positions with one format, the first position first,
    // without copying the records.
    for (const zav::Position* p : {&a.first_position, &a.second_position})
      std::printf("   position north %.4f east %.4f heading %.1f\n", shown_fixed(p->north),
                  shown_fixed(p->east), degrees(p->heading));
    for (int i = 0; i < a.runway_entry_count; ++i) {
      const zav::RunwayEntry& e = a.runway_entries[i];
      std::printf("   runway %-3s heading %6.1f frequency %s length %d m north %d east %d\n", text(e.name).c_str(),
                  degrees(e.heading), mhz(e.frequency).c_str(), e.length_m, e.north + 16384, e.east + 16384);
    }
    std::printf("   runway names");
    for (int i = 0; i < a.runway_name_count; ++i) std::printf(" %s", text(a.runway_names[i]).c_str());
    std::printf("\n");
  }
  std::printf("\n");
  for (int j = 0; j < zav::centre_count; ++j) {
    const zav::Centre& c = t.centres[j];
    const int k = c.airport_index;
    // The range is tested before the index is used, so a centre whose airport index is outside the
    // table, such as -1, is listed as "?" instead of reading past the airports.
    const std::string name = k >= 0 && k < zav::primary_airport_count ? text(t.airports[k].name) : "?";
    std::printf("centre %d %s: east %d-%d north %d-%d\n", j, name.c_str(), c.min_east + 16384, c.max_east + 16384,
                c.min_north + 16384, c.max_north + 16384);
    for (int s = 0; s < 4; ++s) {
      const zav::Sector& x = c.sectors[s];
      std::printf("   sector %d east %d-%d north %d-%d frequency %s\n", s, x.min_east + 16384,
                  x.max_east + 16384, x.min_north + 16384, x.max_north + 16384, mhz(x.frequency).c_str());
    }
  }
}

}  // namespace

void register_tables(CLI::App& app) {
  // The parser keeps references to these fields and runs the callback later, when this function
  // has returned. The callback's copy of the shared pointer keeps them alive until then.
  auto args = std::make_shared<TablesArgs>();
  auto* cmd = app.add_subcommand("tables", "Primary airports and control centres of ZAV.EXE");
  cmd->add_flag("--json", args->json, "print JSON");
  cmd->add_option("--dir", args->dir, "simulator directory (ZAV.EXE, FOREIGN.ZAV)");
  cmd->callback([args] {
    // Halfway through a save the two files do not belong together: neither is shown.
    const zav::PendingSaves pending = zav::find_pending_saves(args->dir);
    // This has to come before the tables are opened, so that a half-finished pair is never read.
    // An empty journal_problem means the save is merely unfinished; otherwise its text is shown in
    // the brackets.
    if (pending.journal) {
      std::fprintf(stderr,
                   "zavtool tables: ZAV.EXE and FOREIGN.ZAV may not belong together: an "
                   "interrupted save is pending in %s (%s); start zavutil to finish it\n",
                   zav::save_journal_name,
                   pending.journal_problem.empty() ? "not yet finished"
                                                   : pending.journal_problem.c_str());
      throw CLI::RuntimeError(1);
    }
    zav::SimulatorTables t(args->dir);
    // Zero means success. Any other value is turned into a message, and the output functions below
    // are not reached.
    const int r = t.open_simulator_tables();
    if (r != 0) {
      std::fprintf(stderr, "zavtool tables: %s\n", zav::simulator_tables_failure(r));
      throw CLI::RuntimeError(1);
    }
    // With the replace handler, a string that is not valid UTF-8 gets replacement characters; the
    // default handler would throw. The false argument leaves non-ASCII letters as they are instead
    // of escaping them.
    if (args->json)
      std::printf("%s\n", tables_json(t).dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    else
      print_text(t);
  });
}

}  // namespace zavtool
