// The navigation log screen ("navlog"): the log of the planned flight as a scrolling table with
// its totals, then the offer to print it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "careers/flight_plan.hpp"
#include "navlog/navigation_log.hpp"
#include "navlog/navlog_text.hpp"

namespace zav {

#pragma pack(push, 1)
// One row of the "navlog" table: the cells as text, each with its zero byte.
struct NavLogFormRow {
  char from[6];
  char to[6];
  char airway[7];  // group names are at most 6 characters
  char frequency[7];
  char true_course[4];
  char magnetic_course[4];
  char wind[8];
  char correction[4];
  char heading[4];
  char ground_speed[4];
  char distance[5];
  char time[6];
  char elapsed[6];
  char fuel[7];
};
inline constexpr int kNavLogFormRows = 110;
struct NavLogFormData {
  std::int16_t count;
  NavLogFormRow rows[kNavLogFormRows];
  char summary[78];
  char totals[78];
  char planner[78];  // where the fuel planner's block time and fuel differ from the log's
};
#pragma pack(pop)
static_assert(sizeof(NavLogFormRow) == 78);  // the table fits inside the frame
static_assert(offsetof(NavLogFormRow, to) == 6);
static_assert(offsetof(NavLogFormRow, airway) == 12);
static_assert(offsetof(NavLogFormRow, frequency) == 19);
static_assert(offsetof(NavLogFormRow, true_course) == 26);
static_assert(offsetof(NavLogFormRow, magnetic_course) == 30);
static_assert(offsetof(NavLogFormRow, wind) == 34);
static_assert(offsetof(NavLogFormRow, correction) == 42);
static_assert(offsetof(NavLogFormRow, heading) == 46);
static_assert(offsetof(NavLogFormRow, ground_speed) == 50);
static_assert(offsetof(NavLogFormRow, distance) == 54);
static_assert(offsetof(NavLogFormRow, time) == 59);
static_assert(offsetof(NavLogFormRow, elapsed) == 65);
static_assert(offsetof(NavLogFormRow, fuel) == 71);
static_assert(sizeof(NavLogFormData) == 2 + kNavLogFormRows * 78 + 234);
static_assert(offsetof(NavLogFormData, rows) == 2);
static_assert(offsetof(NavLogFormData, summary) == 2 + kNavLogFormRows * 78);
static_assert(offsetof(NavLogFormData, totals) == 2 + kNavLogFormRows * 78 + 78);
static_assert(offsetof(NavLogFormData, planner) == 2 + kNavLogFormRows * 78 + 156);

// Numbered messages of the log.
inline constexpr int navlog_title_message = 500;
inline constexpr int navlog_question = 504;
inline constexpr int navlog_no_route_message = 505;
inline constexpr int navlog_planner_message = 513;
inline constexpr int navlog_refused_message = 514;

// The words of the log from the resource library.
NavLogWords navlog_words();

// The form buffer of a log.
void fill_navlog_form(NavLogFormData& data, const NavigationLog& log, const NavLogWords& words,
                      std::string_view summary, std::string_view totals,
                      std::string_view planner = {});

// The printed log with lines ended by CR LF, without the closing form feed.
std::string navlog_report_text(const NavigationLog& log, const FlightPlanResult& plan);

struct NavLogScreen {
  const NavigationLog* log = nullptr;
  const FlightPlanResult* plan = nullptr;
  std::string print_destination = "LPT1";
  bool form_feed = true;
};
// A log refused for a leg that cannot be flown shows why (message 514) and returns -2.
// Otherwise shows the log until the user leaves, then asks whether to print it (No preselected) and on
// Yes appends it to the destination (message 1 when that cannot be written). Returns the
// answer to the question, -2 when there was nothing to show.
int navigation_log_screen(const NavLogScreen& in);

}  // namespace zav
