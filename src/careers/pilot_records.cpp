// Images of a pilot's log and summary files.
#include "careers/pilot_records.hpp"

#include <cstring>

namespace zav {

// Copies log entries byte for byte between a file's bytes and memory, which works because LogEntry
// is packed without padding, and builds a summary with no results.
std::vector<LogEntry> parse_log(std::span<const std::uint8_t> bytes) {
  std::size_t n = bytes.size() / sizeof(LogEntry);
  if (n > max_log_entries) n = max_log_entries;
  std::vector<LogEntry> out(n);
  // An empty vector or span may hold a null pointer, which memcpy must not get.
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
  for (auto& r : s.results) r = {-1, 0, 0};
  return s;
}

}  // namespace zav
