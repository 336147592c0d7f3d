// The export file is the two in-memory tables back to back, exactly as they are held.
#include "simdata/airport_transfer.hpp"

#include <cerrno>
#include <cstring>

#include "common/dosfile.hpp"
#include "common/safe_save.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {
namespace {

constexpr const char* kNotAFileName = "that is not the name of a file";

bool split(const std::filesystem::path& file, std::filesystem::path& dir, std::string& name) {
  name = file.filename().string();
  dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return !name.empty() && name != "." && name != "..";
}

std::filesystem::path resolve(const SimulatorTables& tables, const std::string& name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : tables.dir() / p;
}

int run(SimulatorTables& tables, const TransferScreen& screen, bool is_export) {
  if (!screen.ask_file_name || screen.ask_file_name(tables.file_name) != 0) return -1;
  if (tables.file_name.size() >= file_name_buffer) tables.file_name.resize(file_name_buffer - 1);
  const auto path = resolve(tables, tables.file_name);
  const TransferResult r = is_export ? export_tables_to(path, tables.airports, tables.centres)
                                     : import_tables_from(path, tables.airports, tables.centres);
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

TransferResult export_tables_to(const std::filesystem::path& file, const PrimaryAirports& airports,
                                const Centres& centres) {
  std::filesystem::path dir;
  std::string name;
  if (!split(file, dir, name)) return {-1, message_export_failed, kNotAFileName};
  std::vector<std::uint8_t> image(export_file_size);
  std::memcpy(image.data(), airports.data(), export_airports_size);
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
  errno = 0;
  const auto image = read_whole_file(dir, name, export_file_size);
  if (!image) {
    std::string why = !file_exists(dir, name) ? "there is no such file"
                      : errno                 ? std::strerror(errno)
                                              : "it could not be read in full";
    return {-1, message_import_failed, why};
  }
  const std::size_t a = std::min(image->size(), export_airports_size);
  std::memcpy(static_cast<void*>(airports.data()), image->data(), a);
  if (image->size() > export_airports_size)
    std::memcpy(static_cast<void*>(centres.data()), image->data() + export_airports_size,
                image->size() - export_airports_size);
  for (auto& ap : airports) terminate_record_fields(ap);
  if (image->size() < export_file_size)
    return {-1, message_import_failed,
            "it holds " + std::to_string(image->size()) + " bytes of the " +
                std::to_string(export_file_size) +
                "; the records before its end have been read, the rest kept"};
  return {0, message_imported, {}};
}

int export_primary_airports(SimulatorTables& tables, const TransferScreen& screen) {
  return run(tables, screen, true);
}

int import_primary_airports(SimulatorTables& tables, const TransferScreen& screen) {
  return run(tables, screen, false);
}

}  // namespace zav
