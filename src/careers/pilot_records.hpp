// A pilot's files: the log (name + ".LOG", a plain sequence of 63-byte entries) and the summary
// (name + ".CAR", 454 bytes with the current assignment and the results flown).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

#pragma pack(push, 1)
// Six zero-terminated texts; their meaning is given by the labels of the log form.
struct LogEntry {
  char text1[9];
  char text2[11];
  char text3[4];
  char text4[4];
  char text5[4];
  char text6[31];
};

struct ResultTriple {
  std::int8_t a;  // -1 marks an assignment without a result
  std::int8_t b;
  std::int8_t c;
};

struct CareerSummary {
  std::int16_t current_assignment;  // results exist for 1 .. this - 1
  std::int16_t additional_count;    // 0-33
  std::int32_t value4;
  std::int16_t value8;
  std::uint8_t flags;  // bits 0-3
  std::uint8_t unused11;
  std::int16_t value12;
  std::int8_t value14;
  std::uint8_t kept15[7];
  ResultTriple results[96];  // assignment i at index i - 1
  std::uint8_t kept310[36];
  ResultTriple additional[33];
  std::uint8_t kept445[9];
};
#pragma pack(pop)

static_assert(sizeof(LogEntry) == 63);
static_assert(offsetof(LogEntry, text1) == 0);
static_assert(offsetof(LogEntry, text2) == 9);
static_assert(offsetof(LogEntry, text3) == 20);
static_assert(offsetof(LogEntry, text4) == 24);
static_assert(offsetof(LogEntry, text5) == 28);
static_assert(offsetof(LogEntry, text6) == 32);

static_assert(sizeof(ResultTriple) == 3);
static_assert(sizeof(CareerSummary) == 454);
static_assert(offsetof(CareerSummary, current_assignment) == 0);
static_assert(offsetof(CareerSummary, additional_count) == 2);
static_assert(offsetof(CareerSummary, value4) == 4);
static_assert(offsetof(CareerSummary, value8) == 8);
static_assert(offsetof(CareerSummary, flags) == 10);
static_assert(offsetof(CareerSummary, unused11) == 11);
static_assert(offsetof(CareerSummary, value12) == 12);
static_assert(offsetof(CareerSummary, value14) == 14);
static_assert(offsetof(CareerSummary, kept15) == 15);
static_assert(offsetof(CareerSummary, results) == 22);
static_assert(offsetof(CareerSummary, kept310) == 310);
static_assert(offsetof(CareerSummary, additional) == 346);
static_assert(offsetof(CareerSummary, kept445) == 445);

inline constexpr std::size_t max_log_entries = 500;
inline constexpr std::size_t max_log_bytes = max_log_entries * sizeof(LogEntry);

// Copies `text` into a zero-terminated field, cut to fit with its terminator.
template <std::size_t N>
void set_log_text(char (&field)[N], std::string_view text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}
// The text of a field up to its terminator, never past the field.
template <std::size_t N>
std::string_view log_text(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return {field, n};
}

// The entries of a log file's bytes: at most 500, a trailing partial entry dropped.
std::vector<LogEntry> parse_log(std::span<const std::uint8_t> bytes);
// The bytes of a log file: count x 63.
std::vector<std::uint8_t> log_file_image(std::span<const LogEntry> entries);

// A summary with no results yet: current assignment 1, every result marked as missing.
CareerSummary empty_summary();

// The longest pilot's name: the name field of the pilot prompt holds 9 characters.
inline constexpr std::size_t max_pilot_name = 9;
// The pilots of `dir`: every name that has both a .LOG and a .CAR file there, the extensions and
// the names matched without regard to case, spelled as the .LOG file is, sorted without regard to
// case. Names longer than a pilot's name, or that could not be typed as one (a leading dot, ".."),
// are left out.
std::vector<std::string> pilot_names(const std::filesystem::path& dir);

}  // namespace zav
