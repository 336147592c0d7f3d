// What `zavtool check` finds in a simulator directory: per file, its presence, size and record
// count, and every inconsistency, each naming the record it was found in.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/dir_listing.hpp"
#include "network/node_file.hpp"
#include "simdata/airport_table.hpp"

namespace zavtool::check {

struct Problem {
  std::string record;  // "assignment 12", "entry XCV to QMR", "file", ...
  std::string message;
};

struct FileReport {
  std::string file;  // as found in the directory, "/" between parts
  bool present = false;
  std::uintmax_t size = 0;
  long records = -1;  // -1 when the file has no records to count
  std::string unit;   // what the records are
  std::vector<Problem> problems;
  std::vector<std::string> notes;  // worth knowing, not wrong

  void problem(std::string record, std::string message) {
    problems.push_back({std::move(record), std::move(message)});
  }
};

struct CheckReport {
  std::string dir;
  std::vector<FileReport> files;
  std::size_t problem_count() const;
};

// What the file checks share: the directory and the files others refer to.
struct CheckContext {
  std::filesystem::path dir;
  // The directory's names, read once for every file the check looks up (none when it cannot be
  // listed: each file is then looked up on its own).
  std::optional<zav::DirectoryListing> listing;
  const zav::DirectoryListing* names() const { return listing ? &*listing : nullptr; }
  std::unique_ptr<zav::AirportTable> airports;  // null without "airport.zav"
  int airport_lines = 0;
  std::unique_ptr<zav::NodeTable> nodes;  // null without "nodes.bin"
  std::optional<std::vector<std::uint8_t>> routes;

  // The code of airport line `i` (its first three characters), "?" past the database.
  std::string code(int i) const;
};

// The file's report with presence and size filled in, and its bytes (nullopt when missing, which
// is recorded as a problem). `name` is the spelling the program uses; it is resolved through
// `listing` (of `dir`) when one is given.
FileReport open_report(const std::filesystem::path& dir, const std::string& shown_prefix,
                       const std::string& name, std::optional<std::vector<std::uint8_t>>& bytes,
                       const zav::DirectoryListing* listing = nullptr);

void check_airport_file(CheckContext& ctx, std::vector<FileReport>& out);
void check_area_files(CheckContext& ctx, std::vector<FileReport>& out);  // latlon, scenery
void check_career_file(CheckContext& ctx, std::vector<FileReport>& out);
void check_pilot_files(CheckContext& ctx, std::vector<FileReport>& out);
void check_node_file(CheckContext& ctx, std::vector<FileReport>& out);
void check_route_file(CheckContext& ctx, std::vector<FileReport>& out);
void check_simulator_files(CheckContext& ctx,
                           std::vector<FileReport>& out);  // ZAV.EXE, FOREIGN.ZAV

CheckReport check_directory(const std::filesystem::path& dir);
std::string report_text(const CheckReport& r);
nlohmann::json report_json(const CheckReport& r);

// Small text helpers for the messages.
std::string hex16(unsigned v);
std::string shown_text(std::string_view s);

}  // namespace zavtool::check
