// Images of a pilot's log and summary files.
#include "careers/pilot_records.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/dosfile.hpp"

namespace zav {

std::vector<LogEntry> parse_log(std::span<const std::uint8_t> bytes) {
  // Whole division drops the tail: 130 bytes give 2 entries and the last 4 bytes are ignored.
  std::size_t n = bytes.size() / sizeof(LogEntry);
  if (n > max_log_entries) n = max_log_entries;
  std::vector<LogEntry> out(n);
  // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n != 0) std::memcpy(out.data(), bytes.data(), n * sizeof(LogEntry));
  return out;
}

std::vector<std::uint8_t> log_file_image(std::span<const LogEntry> entries) {
  std::vector<std::uint8_t> out(entries.size() * sizeof(LogEntry));
  if (!out.empty()) std::memcpy(out.data(), entries.data(), out.size());
  return out;
}

CareerSummary empty_summary() {
  CareerSummary s{};
  s.current_assignment = 1;
  // Only `results` needs the -1 mark; `additional` stays zeroed, with its count at 0.
  for (auto& r : s.results) r = {-1, 0, 0};
  return s;
}

namespace {

std::string folded(std::string_view text) {
  std::string out(text);
  // A negative char passed to tolower is undefined, so bytes above 127 go through unsigned char.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The stems of the files of `dir` with extension `ext` (".log"), by their folded spelling.
std::vector<std::pair<std::string, std::string>> stems(const std::filesystem::path& dir,
                                                       std::string_view ext) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& name : dos_find(dir, std::string("*") + std::string(ext))) {
    // Only the name is folded here, so `ext` must be given in lower case. A bare ".log" is dropped
    // too, which keeps the stem non-empty for front() below.
    if (name.size() <= ext.size() || folded(name.substr(name.size() - ext.size())) != ext) continue;
    std::string stem = name.substr(0, name.size() - ext.size());
    if (stem.size() > max_pilot_name || stem.front() == '.' ||
        stem.find("..") != std::string::npos)
      continue;
    out.emplace_back(folded(stem), stem);
  }
  return out;
}

}  // namespace

std::vector<std::string> pilot_names(const std::filesystem::path& dir) {
  auto logs = stems(dir, ".log");
  const auto cars = stems(dir, ".car");
  // Sorting puts names that differ only in case side by side for the duplicate check; stability
  // lets the first one listed supply the spelling.
  std::stable_sort(logs.begin(), logs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  std::string last;
  for (const auto& log : logs) {
    const std::string& key = log.first;
    if (!out.empty() && key == last) continue;
    // Folded keys are compared, so ANNA.LOG pairs with anna.car.
    const bool has_car = std::any_of(cars.begin(), cars.end(),
                                     [&](const auto& c) { return c.first == key; });
    if (!has_car) continue;
    out.push_back(log.second);
    last = key;
  }
  return out;
}

}  // namespace zav
