// The "navlog" screen: a browsed table filled from the log, and its printed page.
#include "navlog/navlog_screen.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/report.hpp"
#include "kit/kit.hpp"
#include "screen/browse.hpp"

namespace zav {
namespace {

// Turns a finished navigation log into the packed buffer of the "navlog" form and into an
// 80-column page, and runs the dialogue around both. navigation_log_screen answers a refused or
// empty log with a message first, so the form and the page get a log that has rows. Screen and
// paper take their cells from navlog_cells and their closing lines from the same helpers, so the
// figures agree. The form buffer has a fixed number of rows, while the page prints the whole log.
constexpr int kCannotOpen = 1;
constexpr int kTopOfClimb = 501, kTopOfDescent = 502, kCalm = 503, kAdded = 515;
constexpr int kTotals = 506, kSummary = 507, kHeading = 508;

template <std::size_t N>
void put(char (&dst)[N], std::string_view s) {
  // Clearing the whole field first leaves zeros behind a short text, and the copy stops at N - 1
  // bytes so the last byte stays zero. A char[6] field therefore holds 5 characters.
  std::memset(dst, 0, N);
  std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

std::string title_of(const FlightPlanResult& plan) {
  return kit::FormatText(kit::MessageText(navlog_title_message),
                         {fixed_text(plan.departure_code), fixed_text(plan.destination_code),
                          fixed_text(plan.aircraft_name), int(plan.level)});
}

std::string summary_of(const NavigationLog& log) {
  // The descent is given as miles to go: with a trip of 300 nm and the top of descent 210 nm from
  // the departure, the line shows 90.
  return kit::FormatText(kit::MessageText(kSummary),
                         {long(log.fuel_start), double(log.profile.top_of_climb),
                          double(log.distance - log.profile.top_of_descent)});
}

std::string planner_of(const NavigationLog& log) {
  if (!log.differs_from_planner()) return {};
  return kit::FormatText(kit::MessageText(navlog_planner_message),
                         {std::string(navlog_hours_minutes(log.minutes)), long(log.fuel_start),
                          std::string(navlog_hours_minutes(log.planner_minutes)),
                          long(log.planner_fuel)});
}

std::string totals_of(const NavigationLog& log) {
  return kit::FormatText(kit::MessageText(kTotals),
                         {int(log.distance), std::string(navlog_hours_minutes(log.minutes)),
                          long(log.fuel_burn), long(log.fuel_end)});
}

}  // namespace

NavLogWords navlog_words() {
  NavLogWords w;
  auto word = [](int n, std::string& into) {
    const char* t = kit::MessageText(n);
    // A missing or empty message leaves the default word of NavLogWords in place.
    if (t && *t) into = t;
  };
  word(kTopOfClimb, w.top_of_climb);
  word(kTopOfDescent, w.top_of_descent);
  word(kCalm, w.calm);
  word(kAdded, w.added);
  return w;
}

void fill_navlog_form(NavLogFormData& data, const NavigationLog& log, const NavLogWords& words,
                      std::string_view summary, std::string_view totals,
                      std::string_view planner) {
  std::memset(&data, 0, sizeof data);
  // The form has room for kNavLogFormRows rows; a log of 120 rows fills the first 110, and count
  // tells the table how many are in use.
  const int n = std::min<int>(int(log.rows.size()), kNavLogFormRows);
  data.count = std::int16_t(n);
  for (int i = 0; i < n; ++i) {
    // The cell index is the column number of navlog_layout, so a column added or moved there must
    // be changed here and in NavLogFormRow too. Each field is one byte wider than its column, for
    // the zero.
    const auto c = navlog_cells(log.rows[std::size_t(i)], words);
    NavLogFormRow& r = data.rows[i];
    put(r.from, c[0]);
    put(r.to, c[1]);
    put(r.airway, c[2]);
    put(r.frequency, c[3]);
    put(r.true_course, c[4]);
    put(r.magnetic_course, c[5]);
    put(r.wind, c[6]);
    put(r.correction, c[7]);
    put(r.heading, c[8]);
    put(r.ground_speed, c[9]);
    put(r.distance, c[10]);
    put(r.time, c[11]);
    put(r.elapsed, c[12]);
    put(r.fuel, c[13]);
  }
  put(data.summary, summary);
  put(data.totals, totals);
  put(data.planner, planner);
}

std::string navlog_report_text(const NavigationLog& log, const FlightPlanResult& plan) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  const std::string title = title_of(plan);
  // A title of 60 characters gets 10 blanks in front; one wider than the page would give a
  // negative count, which max turns into 0.
  const int w = std::max(0, (80 - int(title.size())) / 2);
  line(std::string(std::size_t(w), ' ') + title);
  const std::string rule(80, '-');
  line(rule);
  line(kit::MessageText(kHeading));
  line(rule);
  const NavLogWords words = navlog_words();
  for (const NavLogRow& r : log.rows) line(navlog_line(navlog_cells(r, words)));
  line(rule);
  line(summary_of(log));
  line(totals_of(log));
  // Without a difference the line is left off the page, where the form keeps an empty field.
  if (log.differs_from_planner()) line(planner_of(log));
  line(rule);
  return out;
}

int navigation_log_screen(const NavLogScreen& in) {
  // Tested before the empty check, because a refused log has no rows either and would otherwise
  // get the general message instead of its reason.
  if (in.log && in.log->refused) {
    kit::MessageError(navlog_refused_message, kit::kCentre, kit::kCentre,
                      {navlog_refusal_text(*in.log->refused, navlog_words())});
    return -2;
  }
  if (!in.log || !in.plan || in.log->rows.empty()) {
    kit::MessageError(navlog_no_route_message, kit::kCentre, kit::kCentre);
    return -2;
  }
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "navlog");
  if (!form) return -2;
  // The buffer must have exactly the form's layout, 2 + 110 * 78 + 234 = 8816 bytes, so a form of
  // another size is given back before any data is put into it.
  if (kit::FormDataSize(form) !=
      int(sizeof(NavLogFormData))) {  // a library whose form does not fit
    kit::FormFree(form);
    return -2;
  }
  auto data = std::make_unique<NavLogFormData>();
  fill_navlog_form(*data, *in.log, navlog_words(), summary_of(*in.log), totals_of(*in.log),
                   planner_of(*in.log));
  kit::FormSetTitle(form, title_of(*in.plan));
  kit::FormPut(form, *data);
  run_browsed_form(form, [](kit::Form* f) { browse_table(f); });

  const int answer = kit::MessageAsk(navlog_question, kit::kCentre, kit::kCentre, 0, 0, -1);
  if (answer != 1) return answer;
  auto out = ReportWriter::open(in.print_destination);
  // Stays false both when the destination cannot be opened and when finishing fails, so one
  // message covers both; the answer returned is still 1.
  bool written = false;
  if (out) {
    out->text(navlog_report_text(*in.log, *in.plan));
    written = out->finish(in.form_feed);
  }
  if (!written) kit::MessageError(kCannotOpen, kit::kCentre, kit::kCentre, {in.print_destination});
  return answer;
}

}  // namespace zav
