// Log and summary <-> the "flight" and "results" form records; averages of the results.
#include "careers/pilot_form_data.hpp"

#include <algorithm>
#include <cstring>

#include "common/kept_value.hpp"

namespace zav {
namespace {

// Copies a zero-terminated text into a zero-terminated field of another width, never reading
// or writing past either; the rest of the destination is cleared.
template <std::size_t N, std::size_t M>
void copy_cut(char (&to)[N], const char (&from)[M]) {
  // Testing n < M before reading from[n] lets a source without a terminator end at its width. A
  // 3-byte column takes at most 2 characters.
  std::size_t n = 0;
  while (n < M && n < N - 1 && from[n] != '\0') ++n;
  std::memcpy(to, from, n);
  // n is at most N - 1, so at least one zero is written and the result is terminated.
  std::memset(to + n, 0, N - n);
}

// Writes a column back into its entry field: the text and its terminator; the bytes after the
// terminator stay. A column equal to the cut of the stored text keeps the stored text whole.
template <std::size_t N, std::size_t M>
void store_column(char (&field)[N], const char (&column)[M]) {
  // Rebuilds what log_to_form showed for this field, to tell an edit from a mere cut. With a
  // 3-byte column, a stored "ABCD" shows as "AB": getting "AB" back keeps "ABCD", while "AC" is
  // stored as "AC".
  char shown[M];
  copy_cut(shown, field);
  std::size_t n = 0;
  while (n < M && n < N - 1 && column[n] != '\0') ++n;
  // The lengths must match too: "AB" shortened to "A" agrees in its first byte but is an edit.
  if (n == std::strlen(shown) && std::memcmp(shown, column, n) == 0) return;
  std::memcpy(field, column, n);
  field[n] = '\0';
}

bool row_is_empty(const FlightFormRow& r) {
  // Only first characters are tested, so leftover bytes behind a terminator do not make a row
  // count as filled.
  return !r.col1[0] && !r.col2[0] && !r.col3[0] && !r.col4[0] && !r.col5[0] && !r.col6[0];
}

std::int16_t average(std::int32_t sum, int count) {
  // With no rows the sum is 0 as well, so dividing by 1 gives 0. Integer division drops the
  // fraction: 7 over 2 rows gives 3.
  return std::int16_t(sum / (count == 0 ? 1 : count));
}

struct Sums {
  std::int32_t c = 0, a = 0, b = 0;
  int count = 0;
  void add(const ResultRow& r) {
    c += r.c;
    a += r.a;
    b += r.b;
    ++count;
  }
  ResultAverages averages() const {
    // The order c, a, b follows the fields of ResultAverages.
    return {average(c, count), average(a, count), average(b, count)};
  }
};

// The rows the results form shows for the stored counts.
int shown_assignment_rows(std::int16_t current_assignment) {
  // The current assignment itself has no row yet: 5 shows 4 rows, 1 or less shows none, and 120
  // shows 96.
  return std::clamp(current_assignment - 1, 0, kAssignmentRows);
}
int shown_additional_rows(std::int16_t additional_count) {
  return std::clamp(int(additional_count), 0, kAdditionalRows);
}

}  // namespace

void log_to_form(std::span<const LogEntry> entries, FlightFormData& form) {
  const std::size_t n = std::min<std::size_t>(entries.size(), kFlightRows);
  form.rows = std::uint16_t(n);
  for (std::size_t i = 0; i < n; ++i) {
    const LogEntry& e = entries[i];
    FlightFormRow& r = form.row[i];
    // The columns do not follow the text numbers: text 2 lands in column 4. form_to_log must use
    // the same pairing, or its comparison with the stored text fails.
    copy_cut(r.col1, e.text1);
    copy_cut(r.col2, e.text3);
    copy_cut(r.col3, e.text4);
    copy_cut(r.col4, e.text2);
    copy_cut(r.col5, e.text5);
    copy_cut(r.col6, e.text6);
  }
}

void form_to_log(const FlightFormData& form, std::span<LogEntry> image, std::int16_t& count,
                 std::span<const std::uint32_t> sources) {
  // The smallest of the three limits keeps both form.row and image within bounds whatever row
  // count the form carries.
  const std::size_t n = std::min<std::size_t>({form.rows, image.size(), kFlightRows});
  // Entries are rewritten in place while rows may have moved, so sources are read from a copy.
  // With sources {2, 1}, row 0 overwrites entry 1 before row 1 needs it.
  const std::vector<LogEntry> before =
      sources.empty() ? std::vector<LogEntry>{} : std::vector<LogEntry>(image.begin(), image.end());
  std::size_t out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const FlightFormRow& r = form.row[i];
    // out falls behind i once a row is dropped, so the kept rows close up without gaps.
    LogEntry& e = image[out];
    if (!sources.empty()) {
      const std::uint32_t from = i < sources.size() ? sources[i] : 0;
      if (from == 0 && row_is_empty(r)) continue;  // added and left empty: no flight
      // The whole source entry goes in first, since store_column compares each column with the
      // text already there. An index beyond the copy starts from zero bytes, like an added row.
      e = from >= 1 && from <= before.size() ? before[from - 1] : LogEntry{};
    }
    ++out;
    store_column(e.text1, r.col1);
    store_column(e.text3, r.col2);
    store_column(e.text4, r.col3);
    store_column(e.text2, r.col4);
    store_column(e.text5, r.col5);
    store_column(e.text6, r.col6);
  }
  count = std::int16_t(out);
}

void summary_to_form(const CareerSummary& summary, ResultsFormData& form) {
  const int assignments = shown_assignment_rows(summary.current_assignment);
  const int additional = shown_additional_rows(summary.additional_count);
  form.assignment_rows = std::uint16_t(assignments);
  for (int i = 0; i < kAssignmentRows; ++i) {
    const ResultTriple t = summary.results[i];
    // Rows not in use keep their number but show zeros, whatever the summary holds there.
    form.assignment[i] = i < assignments ? ResultRow{std::int16_t(i + 1), t.c, t.a, t.b}
                                         : ResultRow{std::int16_t(i + 1), 0, 0, 0};
  }
  form.additional_rows = std::uint16_t(additional);
  for (int j = 0; j < kAdditionalRows; ++j) {
    const ResultTriple t = summary.additional[j];
    form.additional[j] = j < additional ? ResultRow{std::int16_t(j + 1), t.c, t.a, t.b}
                                        : ResultRow{std::int16_t(j + 1), 0, 0, 0};
  }
  form.value8 = summary.value8;
  form.value4 = summary.value4;
  // Each flag byte holds the bit's own value, not 1: flags of 5 give 1, 0, 4, 0.
  for (int k = 0; k < 4; ++k) form.flag[k] = std::uint8_t(summary.flags & (1 << k));
  form.value14 = summary.value14;
  form.value12 = summary.value12;
  // Comes last because the averages are taken from the rows and counts just placed in the form.
  set_result_averages(form);
}

void form_to_summary(const ResultsFormData& form, CareerSummary& summary) {
  const int assignments = std::min<int>(form.assignment_rows, kAssignmentRows);
  const int additional = std::min<int>(form.additional_rows, kAdditionalRows);
  // `summary` still holds what the form was filled from: counts the form shows capped, and flag
  // bits it does not show, stay as stored while what is shown for them is unchanged.
  summary.current_assignment =
      kept_value(summary.current_assignment, assignments, shown_assignment_rows,
                 [](int rows) { return std::int16_t(rows + 1); });
  for (int i = 0; i < assignments; ++i) {
    const ResultRow r = form.assignment[i];
    // The triple is filled as a, b, c, while a form row runs c, a, b; the row number is not read
    // back.
    summary.results[i] = {std::int8_t(r.a), std::int8_t(r.b), std::int8_t(r.c)};
  }
  // A stored 40 shows 33 rows; if 33 come back, 40 stays.
  summary.additional_count = kept_value(summary.additional_count, additional, shown_additional_rows,
                                        [](int rows) { return std::int16_t(rows); });
  for (int j = 0; j < additional; ++j) {
    const ResultRow r = form.additional[j];
    summary.additional[j] = {std::int8_t(r.a), std::int8_t(r.b), std::int8_t(r.c)};
  }
  summary.value8 = form.value8;
  summary.value4 = form.value4;
  std::uint8_t flags = 0;
  for (int k = 0; k < 4; ++k)
    if (form.flag[k]) flags |= std::uint8_t(1 << k);
  // Only the low four bits are compared with the form: a stored 0x35 shows as 0x05 and stays 0x35
  // if 0x05 comes back.
  summary.flags = kept_value(
      summary.flags, flags, [](std::uint8_t stored) { return std::uint8_t(stored & 0x0F); },
      [](std::uint8_t shown) { return shown; });
  summary.value14 = std::int8_t(form.value14);
  summary.value12 = form.value12;
}

void set_result_averages(ResultsFormData& form, const bool* assignment_marks,
                         const bool* additional_marks) {
  const int assignments = std::min<int>(form.assignment_rows, kAssignmentRows);
  const int additional = std::min<int>(form.additional_rows, kAdditionalRows);
  auto counts = [&](int i) {
    return form.assignment[i].a != -1 && (!assignment_marks || assignment_marks[i]);
  };
  Sums all, recent, extra;
  for (int i = 0; i < assignments; ++i)
    if (counts(i)) all.add(form.assignment[i]);
  // Walks back from the newest row; rows that do not count are skipped without using up one of the
  // ten places.
  for (int i = assignments - 1, taken = 0; i >= 0 && taken < 10; --i)
    if (counts(i)) {
      recent.add(form.assignment[i]);
      ++taken;
    }
  for (int j = 0; j < additional; ++j)
    if (!additional_marks || additional_marks[j]) {
      // Additional rows join the recent average beyond the ten and without the -1 test. With 14
      // counting assignment rows and 3 additional ones, recent covers 13 rows, all 14 and extra 3.
      recent.add(form.additional[j]);
      extra.add(form.additional[j]);
    }
  form.recent = recent.averages();
  form.all = all.averages();
  form.additional_average = extra.averages();
}

}  // namespace zav
