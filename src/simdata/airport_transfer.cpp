// The export file is the two in-memory tables back to back, exactly as they are held.
#include "simdata/airport_transfer.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "common/dir_lock.hpp"
#include "common/dosfile.hpp"
#include "common/safe_save.hpp"
#include "common/save_set.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {
namespace {

// Asks for a file name and moves the primary-airport and centre tables between memory and that
// file. Both commands go through run(), which resolves the name and, for an export, has
// may_export_to pass it before anything is written. The two transfer functions show nothing
// themselves: they return a TransferResult whose message number decides what run() displays. The
// reason text below is also a signal, since run() compares it to tell a path without a file name,
// which is asked again, from the failures that end the command.
constexpr const char* kNotAFileName = "that is not the name of a file";

// A bare name gets "." as its directory. A path ending in a separator, such as "data/", has an
// empty file name and gives false, as do "." and ".."; both outputs are set even then.
bool split(const std::filesystem::path& file, std::filesystem::path& dir, std::string& name) {
  name = file.filename().string();
  dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return !name.empty() && name != "." && name != "..";
}

std::filesystem::path resolve(const SimulatorTables& tables, const std::string& name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : tables.dir() / p;
}

// The sizes are compared first because std::equal would otherwise read past a shorter `b`. The
// casts matter too: std::tolower is undefined for a negative char.
bool lower_equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// In run(), refused asks for another name, while declined ends the command with -1.
enum class ExportCheck { allowed, refused, declined };

// Whether an export may write `path`: never over the simulator's own files (refused, said), over
// another existing file only when the user says so (declined otherwise).
ExportCheck may_export_to(const SimulatorTables& tables, const TransferScreen& screen,
                          const std::filesystem::path& path) {
  std::filesystem::path dir;
  std::string name;
  if (!split(path, dir, name)) return ExportCheck::allowed;  // fails with 384 on the way
  std::error_code ec;
  // equivalent() compares the directories themselves, so another spelling of the simulator's
  // directory still counts. If it fails, `ec` keeps it from throwing and the result is false,
  // which leaves the question about an existing file below. The same name in another directory is
  // not refused.
  if (is_simulator_file_name(name) && std::filesystem::equivalent(dir, tables.dir(), ec)) {
    if (screen.show_error_about) screen.show_error_about(message_export_refused, tables.file_name);
    return ExportCheck::refused;
  }
  if (!find_file_nocase(dir, name)) return ExportCheck::allowed;
  return screen.ask_about && screen.ask_about(message_export_replace, tables.file_name) == 1
             ? ExportCheck::allowed
             : ExportCheck::declined;
}

// A name refused before anything is read or written (one of the simulator's own files, or no
// file name at all) is said and the name asked again; Esc leaves.
int run(SimulatorTables& tables, const TransferScreen& screen, bool is_export) {
  TransferResult r;
  for (;;) {
    if (!screen.ask_file_name || screen.ask_file_name(tables.file_name) != 0) return -1;
    // One place of the form's buffer is kept for the ending zero: a name of 70 characters is cut
    // to 63. Cutting before resolve() keeps the path used and the name shown the same.
    if (tables.file_name.size() >= file_name_buffer) tables.file_name.resize(file_name_buffer - 1);
    const auto path = resolve(tables, tables.file_name);
    if (is_export) {
      const ExportCheck check = may_export_to(tables, screen, path);
      if (check == ExportCheck::refused) continue;
      if (check == ExportCheck::declined) return -1;
    }
    r = is_export ? export_tables_to(path, tables.airports, tables.centres)
                  : import_tables_from(path, tables.airports, tables.centres);
    // Compares text, not pointers, as `reason` is a std::string. Without show_failure the loop has
    // to end here, or the form would come back with no word of why.
    if (r.reason != kNotAFileName || !screen.show_failure) break;
    screen.show_failure(r.message, tables.file_name, r.reason);
  }
  if (r.message == message_export_failed || r.message == message_import_failed) {
    if (screen.show_failure)
      screen.show_failure(r.message, tables.file_name, r.reason);
    else if (screen.show_error)
      screen.show_error(r.message);
  } else if (r.message != 0 && screen.show_notice) {
    screen.show_notice(r.message);
  }
  return r.result;
}

}  // namespace

bool is_simulator_file_name(std::string_view name) {
  static constexpr std::string_view own[] = {
      "zav.exe",     "foreign.zav",        "career.zav",   "career.bak",     "routes.bin",
      "routes.bak",  "nodes.bin",          "airport.zav",  "latlon.bin",     "scenery.dat",
      "zavutil.bak", executable_copy_name, foreign_copy_name, lock_file_name, save_journal_name};
  for (std::string_view n : own)
    if (lower_equal(name, n)) return true;
  // Only the last dot counts: "a.b.LOG" matches, "a.log.txt" does not.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos &&
      (lower_equal(name.substr(dot), ".log") || lower_equal(name.substr(dot), ".car")))
    return true;
  return is_save_temp_name(name);
}

TransferResult export_tables_to(const std::filesystem::path& file, const PrimaryAirports& airports,
                                const Centres& centres) {
  std::filesystem::path dir;
  std::string name;
  if (!split(file, dir, name)) return {-1, message_export_failed, kNotAFileName};
  std::vector<std::uint8_t> image(export_file_size);
  std::memcpy(image.data(), airports.data(), export_airports_size);
  // The centres start at byte 12,116, right after the airports; import_tables_from splits the
  // image at the same offset.
  std::memcpy(image.data() + export_airports_size, centres.data(), export_centres_size);
  if (SaveResult saved = safe_save(dir, name, image); !saved)
    return {-1, message_export_failed, saved.error};
  return {0, message_exported, {}};
}

TransferResult import_tables_from(const std::filesystem::path& file, PrimaryAirports& airports,
                                  Centres& centres) {
  std::filesystem::path dir;
  std::string name;
  if (!split(file, dir, name)) return {-1, message_import_failed, kNotAFileName};
  // Cleared so that an error left by some earlier call is not given as the reason for this one.
  errno = 0;
  const auto image = read_whole_file(dir, name, export_file_size);
  if (!image) {
    std::string why = !file_exists(dir, name) ? "there is no such file"
                      : errno                 ? std::strerror(errno)
                                              : "it could not be read in full";
    return {-1, message_import_failed, why};
  }
  // Also keeps the two memcpy calls below within the image.
  if (image->size() < export_file_size)
    return {-1, message_import_failed,
            "it holds " + std::to_string(image->size()) + " bytes of the " +
                std::to_string(export_file_size) + "; nothing has been read"};
  // The whole file is checked in a copy first: the tables change only when all of it is sound.
  PrimaryAirports read_airports;
  Centres read_centres;
  std::memcpy(static_cast<void*>(read_airports.data()), image->data(), export_airports_size);
  std::memcpy(static_cast<void*>(read_centres.data()), image->data() + export_airports_size,
              export_centres_size);
  // Zero bytes would fail the code test below as well; testing for them first gives a reason that
  // fits the whole file instead of blaming airport 0.
  if (std::all_of(image->begin(), image->end(), [](std::uint8_t b) { return b == 0; }))
    return {-1, message_import_failed, "it holds nothing but zero bytes; nothing has been read"};
  for (std::size_t k = 0; k < read_airports.size(); ++k) {
    const char* code = read_airports[k].code;
    // Just the first three characters are tested: "K1L" passes, "AB " does not. The 0x80 limit
    // shuts out accented letters that isalnum may accept in some locales.
    const bool sound = std::all_of(code, code + 3, [](char ch) {
      return std::isalnum(static_cast<unsigned char>(ch)) != 0 &&
             static_cast<unsigned char>(ch) < 0x80;
    });
    if (!sound)
      return {-1, message_import_failed,
              "primary airport " + std::to_string(k) +
                  " has no code of three letters or digits; nothing has been read"};
  }
  // Done on the copy, before the assignments, so the live table receives only records already put
  // in order. The centres are taken over as read; atc_frequencies.cpp checks their airport_index
  // before using it.
  for (auto& ap : read_airports) terminate_record_fields(ap);
  airports = read_airports;
  centres = read_centres;
  return {0, message_imported, {}};
}

int export_primary_airports(SimulatorTables& tables, const TransferScreen& screen) {
  return run(tables, screen, true);
}

int import_primary_airports(SimulatorTables& tables, const TransferScreen& screen) {
  return run(tables, screen, false);
}

}  // namespace zav
