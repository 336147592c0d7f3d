// Cells and lines of the navigation log.
#include "navlog/navlog_text.hpp"

#include <cmath>
#include <cstdio>

#include "simdata/frequency.hpp"

namespace zav {

// Turns log rows into text in three steps: navlog_texts writes the plain values, navlog_cells cuts
// and pads them to their widths, and navlog_line sets them at their starts. This table drives the
// last two steps, so its order must match the array navlog_texts returns. The columns do not
// overlap and have one blank between them: the first covers 0 to 4, the second starts at 6, and
// the last ends before 77. The other functions write single sentences about a whole log or a
// refused leg.
const std::array<NavLogColumn, navlog_columns> navlog_layout = {{{0, 5, false},
                                                                 {6, 5, false},
                                                                 {12, 6, false},
                                                                 {19, 6, false},
                                                                 {26, 3, true},
                                                                 {30, 3, true},
                                                                 {34, 7, false},
                                                                 {42, 3, true},
                                                                 {46, 3, true},
                                                                 {50, 3, true},
                                                                 {54, 4, true},
                                                                 {59, 5, true},
                                                                 {65, 5, true},
                                                                 {71, 6, true}}};

namespace {

std::string fit(std::string s, const NavLogColumn& c) {
  // The cut must come before the padding: with a longer text the unsigned width - size below would
  // wrap to a huge count.
  if (int(s.size()) > c.width) s.resize(std::size_t(c.width));
  const std::string pad(std::size_t(c.width) - s.size(), ' ');
  return c.right ? pad + s : s;
}

std::string printf_text(const char* fmt, int a, int b = 0) {
  char buf[32];
  // Formats with a single conversion ignore the extra argument b, so one helper serves both "%03d"
  // and "%03d/%d". Text beyond 31 characters would be cut.
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

std::string point(const std::string& name, NavPoint kind, const NavLogWords& w) {
  // The kind decides before the name, since a top of climb or descent carries an empty name.
  if (kind == NavPoint::top_of_climb) return w.top_of_climb;
  if (kind == NavPoint::top_of_descent) return w.top_of_descent;
  return name;
}

}  // namespace

std::string navlog_hours_minutes(int minutes) {
  // 153 minutes give 2:33, and 125 give 2:05 because the minutes keep two digits.
  return printf_text("%d:%02d", minutes / 60, minutes % 60);
}

std::string navlog_thousands(long v) {
  std::string digits = std::to_string(v < 0 ? -v : v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 14112 that is at
    // i = 2 with three left, giving 14,112. The test i > 0 keeps 112 from becoming ,112.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

std::string navlog_planner_note(const NavigationLog& log) {
  // This also returns nothing for a refused log or one without rows, whose totals would mean
  // nothing beside the planner's.
  if (!log.differs_from_planner()) return {};
  return "Leg by leg " + navlog_hours_minutes(log.minutes) + ", " +
         navlog_thousands(log.fuel_start) + " lb; fuel planner (one mean course) " +
         navlog_hours_minutes(log.planner_minutes) + ", " + navlog_thousands(log.planner_fuel) +
         " lb";
}

std::string navlog_refusal_text(const NavRefusal& r, const NavLogWords& words) {
  // The refusal does not carry its cause, so it is worked out again from the crosswind, wind speed
  // times the sine of the angle to the course. On course 360 at 440 kt, a wind of 090/450 has a
  // crosswind of 450 and is blamed on that; 045/450 has about 318, so the ground speed is named.
  // The angle needs no wrapping, as the sine repeats every 360 degrees.
  const double angle = (r.wind_from - r.true_course) * 3.14159265358979323846 / 180;
  const bool cross = std::fabs(r.wind_speed * std::sin(angle)) >= r.airspeed;
  return "the leg " + point(r.from, r.from_kind, words) + " - " + point(r.to, r.to_kind, words) +
         " (true course " + printf_text("%03d", r.true_course) + ", FL" +
         std::to_string(r.level) + ", " + std::to_string(r.airspeed) +
         " kt) cannot be flown in the wind " +
         printf_text("%03d/%d", r.wind_from, r.wind_speed) +
         (cross ? ": the crosswind reaches the true airspeed"
                : ": the ground speed falls to zero or below");
}

std::array<std::string, navlog_columns> navlog_texts(const NavLogRow& r, const NavLogWords& w) {
  // The order here is the column order of navlog_layout. An added leg shows its word in place of
  // the airway, frequency 0 leaves the cell blank, wind speed 0 gives the calm word, and a
  // correction of zero prints as +0.
  return {
      point(r.from, r.from_kind, w),
      point(r.to, r.to_kind, w),
      r.added ? w.added : r.airway,
      r.frequency ? frequency_mhz_text(r.frequency) : "",
      printf_text("%03d", r.true_course),
      printf_text("%03d", r.magnetic_course),
      r.wind_speed ? printf_text("%03d/%d", r.wind_from, r.wind_speed) : w.calm,
      printf_text("%+d", r.correction),
      printf_text("%03d", r.heading),
      printf_text("%d", r.ground_speed),
      printf_text("%d", r.distance),
      navlog_hours_minutes(r.minutes),
      navlog_hours_minutes(r.elapsed),
      printf_text("%d", r.fuel_remaining)};
}

std::array<std::string, navlog_columns> navlog_cells(const NavLogRow& r, const NavLogWords& w) {
  const std::array<std::string, navlog_columns> raw = navlog_texts(r, w);
  std::array<std::string, navlog_columns> cells;
  for (int i = 0; i < navlog_columns; ++i)
    cells[std::size_t(i)] = fit(raw[std::size_t(i)], navlog_layout[std::size_t(i)]);
  return cells;
}

std::string navlog_line(const std::array<std::string, navlog_columns>& cells) {
  std::string line;
  for (int i = 0; i < navlog_columns; ++i) {
    const NavLogColumn& c = navlog_layout[std::size_t(i)];
    // Pads up to the column's start and does not cut, so this relies on starts that rise and on
    // cells already fitted to their widths; a longer cell would push the later ones to the right.
    if (int(line.size()) < c.start) line.resize(std::size_t(c.start), ' ');
    line += cells[std::size_t(i)];
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace zav
