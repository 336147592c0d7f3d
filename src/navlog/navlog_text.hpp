// The navigation log as text: the cells of each row as the screen and the printed log show
// them, laid out in the columns of the log's heading.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "navlog/navigation_log.hpp"

namespace zav {

// The words the log is written with (the resource library's messages on the screen).
struct NavLogWords {
  std::string top_of_climb = "TOC";
  std::string top_of_descent = "TOD";
  std::string calm = "calm";
};

inline constexpr int navlog_columns = 14;
// Where each column starts on the line, how wide it is and whether it is aligned right:
// from, to, airway, frequency, TC, MC, wind, WCA, HDG, GS, distance, leg time, elapsed, fuel.
struct NavLogColumn {
  int start, width;
  bool right;
};
extern const std::array<NavLogColumn, navlog_columns> navlog_layout;

// The row's texts, in the column order above: courses and headings with three digits, the
// correction signed, times as h:mm; names as the files hold them (code page 437).
std::array<std::string, navlog_columns> navlog_texts(const NavLogRow& row,
                                                     const NavLogWords& words);
// The same, each aligned within its column's width.
std::array<std::string, navlog_columns> navlog_cells(const NavLogRow& row,
                                                     const NavLogWords& words);
// The cells at their columns, trailing blanks dropped.
std::string navlog_line(const std::array<std::string, navlog_columns>& cells);

std::string navlog_hours_minutes(int minutes);

}  // namespace zav
