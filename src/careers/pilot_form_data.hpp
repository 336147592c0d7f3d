// The data records of the log form "flight" and the results form "results", their conversions
// to and from a pilot's log and summary and the averages of the results.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "careers/pilot_records.hpp"

namespace zav {

inline constexpr int kFlightRows = 500;
inline constexpr int kAssignmentRows = 96;
inline constexpr int kAdditionalRows = 33;

#pragma pack(push, 1)
struct FlightFormRow {
  char col1[9];   // text 1
  char col2[4];   // text 3
  char col3[4];   // text 4
  char col4[6];   // text 2
  char col5[3];   // text 5
  char col6[28];  // text 6
};
struct FlightFormData {
  std::uint16_t rows;
  FlightFormRow row[kFlightRows];
};

struct ResultRow {
  std::int16_t number;  // 1-based, shown only
  std::int16_t c;
  std::int16_t a;
  std::int16_t b;
};
struct ResultAverages {
  std::int16_t c;
  std::int16_t a;
  std::int16_t b;
};
struct ResultsFormData {
  std::uint16_t assignment_rows;
  ResultRow assignment[kAssignmentRows];
  std::uint16_t additional_rows;
  ResultRow additional[kAdditionalRows];
  ResultAverages recent;
  ResultAverages all;
  ResultAverages additional_average;
  std::int16_t value8;
  std::int32_t value4;
  std::uint8_t flag[4];  // non-zero = set
  std::int16_t value14;
  std::int16_t value12;
};
#pragma pack(pop)

static_assert(sizeof(FlightFormRow) == 54);
static_assert(offsetof(FlightFormRow, col1) == 0);
static_assert(offsetof(FlightFormRow, col2) == 9);
static_assert(offsetof(FlightFormRow, col3) == 13);
static_assert(offsetof(FlightFormRow, col4) == 17);
static_assert(offsetof(FlightFormRow, col5) == 23);
static_assert(offsetof(FlightFormRow, col6) == 26);
static_assert(sizeof(FlightFormData) == 2 + 500 * 54);
static_assert(offsetof(FlightFormData, row) == 2);

static_assert(sizeof(ResultRow) == 8);
static_assert(offsetof(ResultRow, number) == 0 && offsetof(ResultRow, c) == 2 &&
              offsetof(ResultRow, a) == 4 && offsetof(ResultRow, b) == 6);
static_assert(sizeof(ResultAverages) == 6);
static_assert(sizeof(ResultsFormData) == 1068);
static_assert(offsetof(ResultsFormData, assignment_rows) == 0);
static_assert(offsetof(ResultsFormData, assignment) == 2);
static_assert(offsetof(ResultsFormData, additional_rows) == 770);
static_assert(offsetof(ResultsFormData, additional) == 772);
static_assert(offsetof(ResultsFormData, recent) == 1036);
static_assert(offsetof(ResultsFormData, all) == 1042);
static_assert(offsetof(ResultsFormData, additional_average) == 1048);
static_assert(offsetof(ResultsFormData, value8) == 1054);
static_assert(offsetof(ResultsFormData, value4) == 1056);
static_assert(offsetof(ResultsFormData, flag) == 1060);
static_assert(offsetof(ResultsFormData, value14) == 1064);
static_assert(offsetof(ResultsFormData, value12) == 1066);

// Log -> form: one row per entry (at most 500), each text cut to its column.
void log_to_form(std::span<const LogEntry> entries, FlightFormData& form);
// Form -> log: `count` becomes the row count (`image` holds 500 entries). Row i goes back into
// the entry it was filled from: sources[i] is that entry's 1-based index in `image` as it was,
// 0 for a row the user added (an entry of zero bytes; left empty it is dropped); without sources
// row i came from entry i.
// A column that still shows what log_to_form put there leaves the entry's text whole, so a
// text longer than its column survives, and an entry keeps its own bytes after each text.
void form_to_log(const FlightFormData& form, std::span<LogEntry> image, std::int16_t& count,
                 std::span<const std::uint32_t> sources = {});

// Summary -> form: both groups, the plain values, the flags and the averages. A current
// assignment above 97 shows 96 rows, an additional count above 33 shows 33.
void summary_to_form(const CareerSummary& summary, ResultsFormData& form);
// Form -> summary: the rows in use of both groups, the counts, the plain values and the flags.
// Triples of rows not in use and the unused bytes stay as they were.
void form_to_summary(const ResultsFormData& form, CareerSummary& summary);

// The three averages over the rows in use of both groups. A row counts when its A is not -1
// (assignment rows) and, when marks are given, its mark is set; null marks count every row.
void set_result_averages(ResultsFormData& form, const bool* assignment_marks = nullptr,
                         const bool* additional_marks = nullptr);



}  // namespace zav
