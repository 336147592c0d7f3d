// Field tables of the careers' records for the record comparison; an assignment's fields are
// the columns of career_columns.
#include "careers/career_diff.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "careers/career_columns.hpp"
#include "careers/career_record.hpp"
#include "careers/pilot_records.hpp"

namespace zav {
namespace {

std::string num(long v) {
  return std::to_string(v);
}

std::string two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::vector<FieldSpec<CareerRecord>> career_fields(const AirportTable* airports) {
  std::vector<FieldSpec<CareerRecord>> f;
  for (CareerColumn& c : career_columns(airports))
    f.push_back({c.label, c.offset, c.size,
                 [c](const CareerRecord& r) { return c.before_value + c.value(r) + c.after_value; },
                 c.shares_bytes});
  return f;
}


template <class R>
R record_at(std::span<const std::uint8_t> s, std::size_t offset) {
  R r;
  std::memcpy(&r, s.data() + offset, sizeof r);
  return r;
}

// Whole records of `size` bytes from `base` in both files; what lies past the records is bytes.
template <class R, class Show>
void diff_record_array(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                       std::size_t base, std::size_t max_records, const char* record_word,
                       std::span<const FieldSpec<R>> fields, Show summary,
                       std::vector<RecordChange>& out) {
  const auto whole = [&](std::span<const std::uint8_t> s) {
    return s.size() < base ? std::size_t(0) : std::min((s.size() - base) / sizeof(R), max_records);
  };
  const std::size_t na = whole(a), nb = whole(b);
  for (std::size_t i = 0; i < std::max(na, nb); ++i) {
    const std::string name = std::string(record_word) + " " + num(long(i + 1));
    const std::size_t at = base + i * sizeof(R);
    if (i >= nb) {
      out.push_back({ChangeKind::removed, name, "", summary(record_at<R>(a, at)), ""});
    } else if (i >= na) {
      out.push_back({ChangeKind::added, name, "", "", summary(record_at<R>(b, at))});
    } else {
      diff_record_fields(record_at<R>(a, at), record_at<R>(b, at), fields, name, at, out);
    }
  }
  const std::size_t end_a = base + na * sizeof(R), end_b = base + nb * sizeof(R);
  const std::size_t tail = std::max(end_a, end_b);
  if (std::max(a.size(), b.size()) > tail || (end_a == end_b && a.size() != b.size()))
    diff_byte_runs(a, b, tail, std::max(a.size(), b.size()), 0, "file",
                   "bytes after the last whole record", out);
}

std::string assignment_summary(const CareerRecord& r, const AirportTable* airports) {
  return career_airport_shown(airports, r.departure) + "-" + career_airport_shown(airports, r.destination) + " " +
         two(r.day) + "." + two(r.month) + ". " + two(r.hour) + ":" + two(r.minute);
}

}  // namespace

std::vector<RecordChange> diff_career_file(std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b,
                                           const AirportTable* airports) {
  std::vector<RecordChange> out;
  diff_byte_runs(a, b, 0, career_header_size, 0, "header", "bytes", out);
  const auto fields = career_fields(airports);
  diff_record_array<CareerRecord>(
      a, b, career_header_size, career_assignments, "assignment", fields,
      [airports](const CareerRecord& r) { return assignment_summary(r, airports); }, out);
  return out;
}

std::vector<RecordChange> diff_pilot_log(std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b) {
  using F = FieldSpec<LogEntry>;
  const auto text = [](auto member) {
    return [member](const LogEntry& e) { return "\"" + std::string(log_text(e.*member)) + "\""; };
  };
  const std::vector<F> fields = {
      {"date", offsetof(LogEntry, text1), sizeof(LogEntry::text1), text(&LogEntry::text1)},
      {"from", offsetof(LogEntry, text2), sizeof(LogEntry::text2), text(&LogEntry::text2)},
      {"to", offsetof(LogEntry, text3), sizeof(LogEntry::text3), text(&LogEntry::text3)},
      {"time", offsetof(LogEntry, text4), sizeof(LogEntry::text4), text(&LogEntry::text4)},
      {"result", offsetof(LogEntry, text5), sizeof(LogEntry::text5), text(&LogEntry::text5)},
      {"remarks", offsetof(LogEntry, text6), sizeof(LogEntry::text6), text(&LogEntry::text6)},
  };
  std::vector<RecordChange> out;
  diff_record_array<LogEntry>(
      a, b, 0, max_log_entries, "log entry", fields,
      [](const LogEntry& e) {
        return std::string(log_text(e.text1)) + " " + std::string(log_text(e.text2)) + "-" +
               std::string(log_text(e.text3));
      },
      out);
  return out;
}

std::vector<RecordChange> diff_pilot_summary(std::span<const std::uint8_t> a,
                                             std::span<const std::uint8_t> b) {
  using S = CareerSummary;
  std::vector<FieldSpec<S>> f = {
      {"current assignment", offsetof(S, current_assignment), 2,
       [](const S& s) { return num(s.current_assignment); }},
      {"additional count", offsetof(S, additional_count), 2,
       [](const S& s) { return num(s.additional_count); }},
      {"value at 4", offsetof(S, value4), 4, [](const S& s) { return num(s.value4); }},
      {"value at 8", offsetof(S, value8), 2, [](const S& s) { return num(s.value8); }},
      {"flags", offsetof(S, flags), 1, [](const S& s) { return num(s.flags); }},
      {"value at 12", offsetof(S, value12), 2, [](const S& s) { return num(s.value12); }},
      {"value at 14", offsetof(S, value14), 1, [](const S& s) { return num(s.value14); }},
  };
  const auto triple = [](const ResultTriple& t) {
    if (t.a == -1) return std::string("no result");
    return num(t.a) + " " + num(t.b) + " " + num(t.c);
  };
  for (int i = 0; i < career_assignments; ++i)
    f.push_back({"result of assignment " + num(i + 1), offsetof(S, results) + std::size_t(i) * 3, 3,
                 [i, triple](const S& s) { return triple(s.results[i]); }});
  for (int i = 0; i < 33; ++i)
    f.push_back({"result of additional flight " + num(i + 1),
                 offsetof(S, additional) + std::size_t(i) * 3, 3,
                 [i, triple](const S& s) { return triple(s.additional[i]); }});
  std::vector<RecordChange> out;
  diff_record_array<S>(
      a, b, 0, 1, "summary", f, [](const S&) { return std::string("summary"); }, out);
  for (RecordChange& c : out)
    if (c.record == "summary 1") c.record = "summary";
  return out;
}

}  // namespace zav
