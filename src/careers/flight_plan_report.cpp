// Writes the flight-plan page. Every label is a message text cut to its column by the
// formats, so a translated resource library changes the words and never the layout.
#include "careers/flight_plan_report.hpp"

#include <cstdarg>
#include <cstdio>

#include "common/report.hpp"

namespace zav {
namespace {

// Lays the plan out as one string in memory and delivers it only after a Yes.
// flight_plan_report_text builds the lines with appendf and end_line, taking labels from the
// caller's message function; print_flight_plan asks first, then opens the destination, then has
// the page built. appendf formats twice, to measure and then to write, and needs the copied
// argument list because the first pass uses up the original. It makes room for the terminator and
// trims it off again; an empty or failed result adds nothing.
__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    const std::size_t at = out.size();
    out.resize(at + std::size_t(n) + 1);
    std::vsnprintf(out.data() + at, std::size_t(n) + 1, fmt, ap2);
    out.resize(at + std::size_t(n));
  }
  va_end(ap2);
}

void end_line(std::string& out) {
  out += "\r\n";
}

void rule(std::string& out) {
  appendf(out, "%80.80s", std::string(80, '-').c_str());
  end_line(out);
}

}  // namespace

std::string flight_plan_report_text(const FlightPlanResult& plan, std::int32_t payload_lb,
                                    const MessageTextFn& message) {
  auto msg = [&](int n) { return message(n); };
  const std::string dep(fixed_text(plan.departure_code));
  const std::string dest(fixed_text(plan.destination_code));
  const std::string type(fixed_text(plan.aircraft_name));
  std::string out;

  std::string title;
  appendf(title, "%s %3.3s %s %3.3s", msg(63).c_str(), dep.c_str(), msg(64).c_str(), dest.c_str());
  // Half the free width goes in front: a title of 40 characters gives w = 20, so 20 blanks.
  const int w = (80 - int(title.size())) / 2;
  appendf(out, "%*.*s%s", w, w, " ", title.c_str());
  end_line(out);
  rule(out);

  appendf(out, "%21.21s %9.9s %5d %13.13s %3d", "", msg(65).c_str(), int(plan.distance),
          msg(66).c_str(), int(plan.level));
  end_line(out);
  appendf(out, "%5.5s %9.9s %-5.5s %9.9s %6ld %9.9s %4d %14.14s %4d", "", msg(67).c_str(),
          type.c_str(), msg(69).c_str(), long(payload_lb), msg(49).c_str(), int(plan.true_airspeed),
          msg(50).c_str(), int(plan.ground_speed));
  end_line(out);
  end_line(out);

  appendf(out, "%31.31s %9.9s %9.9s %9.9s", "", msg(51).c_str(), msg(52).c_str(), msg(53).c_str());
  end_line(out);
  rule(out);

  for (int phase = 0; phase < flight_phases; ++phase) {
    // Widths 31, 9 and 9 with single blanks end the fuel figure in column 51. Minutes get two
    // digits, so 1 hour 5 prints as 1:05.
    appendf(out, "%31.31s %9d %9ld %6d:%2.2d", msg(54 + phase).c_str(), int(plan.flow[phase]),
            long(plan.fuel[phase]), int(plan.time[phase].hours), int(plan.time[phase].minutes));
    end_line(out);
  }
  appendf(out, "%31.31s %9.9s %9ld", msg(61).c_str(), "", long(plan.reserve_fuel));
  end_line(out);
  rule(out);
  // The 41 columns span label and flow (31 + 1 + 9), which keeps the total under the fuel figures.
  appendf(out, "%41.41s %9ld %6d:%2.2d", msg(62).c_str(), long(plan.total_fuel),
          int(plan.total_time.hours), int(plan.total_time.minutes));
  end_line(out);
  rule(out);
  return out;
}

int print_flight_plan(const FlightPlanResult& plan, std::int32_t payload_lb,
                      std::string_view destination, bool form_feed, const MessageTextFn& message,
                      const std::function<int()>& ask) {
  const int answer = ask ? ask() : -2;
  // Other positive answers become 0, so a 2 from `ask` cannot pass for flight_plan_not_written; 0
  // and negatives go back unchanged.
  if (answer != 1) return answer > 0 ? 0 : answer;  // only Yes prints
  std::optional<ReportWriter> w = ReportWriter::open(destination);
  if (!w) return flight_plan_not_written;
  w->text(flight_plan_report_text(plan, payload_lb, message));
  return w->finish(form_feed) ? 1 : flight_plan_not_written;
}

}  // namespace zav
