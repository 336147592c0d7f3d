// Checks of the career file and the pilots' logs and summaries.
#include <cstring>

#include "careers/career_record.hpp"
#include "careers/pilot_records.hpp"
#include "common/dosfile.hpp"
#include "common/le.hpp"
#include "network/route_file.hpp"
#include "tool/check_report.hpp"

namespace zavtool::check {
namespace {

// Indexed by month number, with slot 0 holding no days for a month out of range. February has 29
// because only day and month are compared here, no year: 29.2. passes and 30.2. is reported.
constexpr int days_in_month[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Stays silent without an airport database, as there is nothing to measure the index against. The
// test against the end of the database comes first, so the second branch can quote a code that
// exists. With 40 airports loaded, index 25 passes, 26 to 39 are reported as not primary, and 40
// as past the database.
void check_airport_index(const CheckContext& ctx, FileReport& r, const std::string& rec,
                         const char* what, int index) {
  if (!ctx.airports) return;
  if (index >= ctx.airport_lines)
    r.problem(rec, std::string(what) + " airport index " + std::to_string(index) +
                       " lies past the airport database (" + std::to_string(ctx.airport_lines) +
                       " airports)");
  else if (index >= 26)
    r.problem(rec, std::string(what) + " airport " + ctx.code(index) + " (index " +
                       std::to_string(index) + ") is not one of the 26 primary airports");
}

// A log text must end within its field, or readers run into the next one.
template <std::size_t N>
bool terminated(const char (&field)[N]) {
  // N is deduced from the array, so the search stops at the field's own end. A text that fills all
  // N bytes gives a null pointer and so false.
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

// Adds its report even when the file is missing. The comparisons with airports and routes use
// ctx.airports and ctx.routes, so they are skipped unless those were filled before this call.
void check_career_file(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> bytes;
  FileReport r = open_report(ctx.dir, "", "career.zav", bytes, ctx.names());
  if (bytes) {
    const std::size_t size = bytes->size();
    // The size is compared first because the subtraction is unsigned: a file shorter than the
    // header would wrap round to a huge count. The division drops a partly written last record.
    const long whole = size < zav::career_header_size
                           ? 0
                           : long((size - zav::career_header_size) / sizeof(zav::CareerRecord));
    // Capped so that extra bytes at the end are not counted or read as further assignments.
    r.records = std::min<long>(whole, zav::career_assignments);
    r.unit = "assignments";
    // Names the first assignment that is not complete: 95 whole records give "assignment 96".
    // Surplus bytes are looked at only once all the assignments are there.
    if (whole < zav::career_assignments)
      r.problem("assignment " + std::to_string(whole + 1),
                "runs past the end of the file: " + std::to_string(size) + " bytes hold " +
                    std::to_string(whole) + " of the 96 assignments (" +
                    std::to_string(zav::career_file_size) + " bytes)");
    else if (size > zav::career_file_size)
      r.problem("file",
                std::to_string(size - zav::career_file_size) + " bytes after the 96 assignments");
    // A subspan may not start past the end, so the start is clamped to the size. A file shorter
    // than the header then gives an empty span.
    const std::span<const std::uint8_t> records =
        std::span<const std::uint8_t>(*bytes).subspan(std::min(size, zav::career_header_size));
    // Assignments count from 1, both for read_assignment and in the messages.
    for (int n = 1; n <= r.records; ++n) {
      const auto rec = zav::read_assignment(records, n);
      if (!rec) break;
      const std::string name = "assignment " + std::to_string(n);
      check_airport_index(ctx, r, name, "departure", rec->departure);
      check_airport_index(ctx, r, name, "destination", rec->destination);
      if (rec->departure == rec->destination)
        r.problem(name, "departure and destination are the same airport (" +
                            ctx.code(rec->departure) + ")");
      if (rec->aircraft < 1 || rec->aircraft > 5)
        r.problem(name, "aircraft " + std::to_string(rec->aircraft) +
                            " is not one of the five types (1 to 5)");
      // The month is tested before the day is looked up, so the table is read only for months 1 to
      // 12. 31.4. fails because April has 30 days.
      if (rec->month < 1 || rec->month > 12 || rec->day < 1 ||
          rec->day > days_in_month[rec->month < 1 || rec->month > 12 ? 0 : rec->month])
        r.problem(name, "date " + std::to_string(rec->day) + "." + std::to_string(rec->month) +
                            ". is not a day of the year");
      if (rec->hour < 0 || rec->hour > 23 || rec->minute < 0 || rec->minute > 59)
        r.problem(name, "time " + std::to_string(rec->hour) + ":" + std::to_string(rec->minute) +
                            " is not a time of day");
      if (rec->payload_kg < 0)
        r.problem(name, "negative payload " + std::to_string(rec->payload_kg) + " kg");
      // The destination must lie inside the database before its line is fetched, since the result
      // is dereferenced straight away.
      if (ctx.airports && rec->destination < ctx.airport_lines) {
        const auto runways = zav::airport_runways(*ctx.airports->line(rec->destination));
        // Runways count from 0: an airport with two runways accepts 0 and 1, and 2 is reported.
        if (rec->runway < 0 || std::size_t(rec->runway) >= runways.size())
          r.problem(name, "landing runway " + std::to_string(rec->runway) + " lies past the " +
                              std::to_string(runways.size()) + " runways of " +
                              ctx.code(rec->destination));
      }
      // The route lookup is done for primary airports only, and a flight to its own departure
      // airport was already reported above.
      if (ctx.routes && rec->departure < 26 && rec->destination < 26 &&
          rec->departure != rec->destination) {
        const auto e = zav::route_index_entry(*ctx.routes, rec->departure, rec->destination);
        // An absent route goes into the notes, not the problems, so it does not count against the
        // directory.
        if (e && *e == zav::kRouteNone)
          r.notes.push_back(name + ": routes.bin has no route from " + ctx.code(rec->departure) +
                            " to " + ctx.code(rec->destination));
      }
    }
  }
  out.push_back(std::move(r));
}

// Collects the pilots' names first, then writes two reports for each of them, the summary before
// the log.
void check_pilot_files(CheckContext& ctx, std::vector<FileReport>& out) {
  // A pilot is a summary and a log of the same name.
  std::vector<std::string> pilots;
  // Both patterns are searched so that a pilot with only one of the two files is still found. The
  // other file then turns up as missing when it is opened below.
  for (const char* pattern : {"*.CAR", "*.LOG"})
    for (const std::string& f :
         ctx.listing ? ctx.listing->find_files(pattern) : zav::dos_find(ctx.dir, pattern)) {
      std::string stem = f.substr(0, f.rfind('.'));
      bool known = false;
      // Keeps a pilot to one entry: P1.CAR followed by P1.LOG adds "P1" once, in the spelling met
      // first.
      for (const auto& p : pilots) known = known || zav::dos_wildcard_match(p, stem);
      if (!known) pilots.push_back(stem);
    }
  for (const std::string& pilot : pilots) {
    std::optional<std::vector<std::uint8_t>> car;
    FileReport s = open_report(ctx.dir, "", pilot + ".CAR", car, ctx.names());
    if (car) {
      // The size must match exactly, because the bytes are laid over the structure as they are.
      // With another size no field is read.
      if (car->size() != sizeof(zav::CareerSummary)) {
        s.problem("file", std::to_string(car->size()) + " bytes; a summary has " +
                              std::to_string(sizeof(zav::CareerSummary)));
      } else {
        zav::CareerSummary sum;
        // Copied instead of cast, since the byte buffer gives no guarantee of the structure's
        // alignment.
        std::memcpy(&sum, car->data(), sizeof sum);
        const int current = sum.current_assignment, extra = sum.additional_count;
        // The current assignment is the next one to fly, so the results number one less, and 97
        // means all 96 are done. Current 13 with 4 additional results gives 12 + 4 = 16. A value
        // out of range adds 0 here and is reported below.
        s.records = (current >= 1 && current <= 97 ? current - 1 : 0) +
                    (extra >= 0 && extra <= 33 ? extra : 0);
        s.unit = "results";
        if (current < 1 || current > 97)
          s.problem("current assignment", std::to_string(current) + " lies outside 1 to 97");
        if (extra < 0 || extra > 33)
          s.problem("additional results",
                    "count " + std::to_string(extra) + " lies outside 0 to 33");
      }
    }
    // Depends only on the file name, so the note appears even when the summary is missing.
    if (pilot.size() > 9)
      s.notes.push_back("the pilot name " + pilot +
                        " is longer than the 9 characters the program takes");
    out.push_back(std::move(s));

    std::optional<std::vector<std::uint8_t>> log;
    FileReport l = open_report(ctx.dir, "", pilot + ".LOG", log, ctx.names());
    if (log) {
      // Counts whole entries only. A log of 130 bytes has 2 entries of 63 and 4 bytes left over,
      // which are reported as entry 3.
      const std::size_t whole = log->size() / sizeof(zav::LogEntry);
      l.records = long(whole);
      l.unit = "entries";
      if (log->size() % sizeof(zav::LogEntry) != 0)
        l.problem("entry " + std::to_string(whole + 1),
                  "runs past the end of the file: " +
                      std::to_string(log->size() % sizeof(zav::LogEntry)) +
                      " of 63 bytes; saving drops it");
      // The record count above is not capped; this names the first entry past the limit, 501 for a
      // limit of 500.
      if (whole > zav::max_log_entries)
        l.problem("entry " + std::to_string(zav::max_log_entries + 1),
                  std::to_string(whole) + " entries; the program reads only the first 500");
      const auto entries = zav::parse_log(*log);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const zav::LogEntry& e = entries[i];
        // One problem per entry, however many of its six texts lack their zero byte.
        if (!terminated(e.text1) || !terminated(e.text2) || !terminated(e.text3) ||
            !terminated(e.text4) || !terminated(e.text5) || !terminated(e.text6))
          l.problem("entry " + std::to_string(i + 1),
                    "a text runs to the end of its field without a zero byte");
      }
    }
    out.push_back(std::move(l));
  }
}

}  // namespace zavtool::check
