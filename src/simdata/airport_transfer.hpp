// Export and import of the primary-airport and centre tables as one file of the user's choice.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "simdata/sim_records.hpp"

namespace zav {

class SimulatorTables;

inline constexpr std::size_t export_airports_size = sizeof(PrimaryAirports);  // 12,116
inline constexpr std::size_t export_centres_size = sizeof(Centres);           // 540
inline constexpr std::size_t export_file_size = export_airports_size + export_centres_size;
static_assert(export_file_size == 12656);

inline constexpr int message_imported = 71;
inline constexpr int message_exported = 72;
inline constexpr int message_export_failed = 384;  // "Export failed: %s could not be written (%s)."
inline constexpr int message_import_failed = 385;  // "Import failed: %s could not be read (%s)."
inline constexpr int message_export_refused = 321;   // the name of one of the simulator's files
inline constexpr int message_export_replace = 322;   // question: replace the existing file?
inline constexpr std::size_t file_name_buffer = 64;  // the "FILENAME" form's data buffer

struct TransferResult {
  int result = 0;      // 0 done, -1 cancelled or failed
  int message = 0;     // 71 imported, 72 exported, 384 / 385 export / import failed, 0 none
  std::string reason;  // why it failed, for the message
};

// Writes the tables as they are in memory (12,656 bytes) through a temporary file.
TransferResult export_tables_to(const std::filesystem::path& file, const PrimaryAirports& airports,
                                const Centres& centres);
// Reads them back, all or nothing: a short file, a file of zero bytes or one with an airport
// whose code is not three letters or digits fails (385) and leaves both tables as they were.
// Text fields are given their zero bytes and counts held to what a record holds.
TransferResult import_tables_from(const std::filesystem::path& file, PrimaryAirports& airports,
                                  Centres& centres);

// What the two commands need of the screen: the "FILENAME" form and the messages.
struct TransferScreen {
  // Offers `name` for editing: 0 accepted (name updated), 1 cancelled (name unchanged).
  std::function<int(std::string& name)> ask_file_name;
  std::function<void(int message)> show_error;   // an error message, waits for a key
  std::function<void(int message)> show_notice;  // a notice, waits for a key
  // An error naming a file, and a question about one (No preselected; only 1 is Yes). Without
  // them an existing file is never replaced.
  std::function<void(int message, const std::string& name)> show_error_about;
  std::function<int(int message, const std::string& name)> ask_about;
  // A failed export or import: its message with the file's name and the reason. Without it,
  // show_error gets the message alone.
  std::function<void(int message, const std::string& file, const std::string& reason)> show_failure;
};

// True for the names of the files of a simulator directory that an export must never replace,
// whatever their case: the simulator's data files, pilot files ("*.LOG", "*.CAR"), the working
// copies and the program's own lock, journal, temporary files and kept executable.
bool is_simulator_file_name(std::string_view name);

// Main-menu commands 502 and 501: ask for the file name (kept in `tables.file_name`; a relative
// name is taken in the simulator's directory), transfer, show 72/71 or 384/385. 0 done, -1
// otherwise.
// The export refuses the simulator's own files in its directory (321) and asks before it
// replaces any other existing file (322); No leaves the file as it is.
int export_primary_airports(SimulatorTables& tables, const TransferScreen& screen);
int import_primary_airports(SimulatorTables& tables, const TransferScreen& screen);

}  // namespace zav
