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
  std::string added = "added";  // the airway of a leg added to reach an airport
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

// A number of pounds or miles with thousands commas: "14,112".
std::string navlog_thousands(long v);

// The one line that says where the log's block time and fuel differ from the fuel planner's:
// "Leg by leg 2:33, 14,112 lb; fuel planner (one mean course) 2:31, 14,050 lb".
// Empty when they agree.
std::string navlog_planner_note(const NavigationLog& log);

// Why a log was refused: "the leg XCV - POSUV (true course 322, FL330, 442 kt) cannot be flown in
// the wind 007/450: the crosswind reaches the true airspeed".
std::string navlog_refusal_text(const NavRefusal& r, const NavLogWords& words);

}  // namespace zav
