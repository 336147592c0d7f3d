// Browse steps of the record view.
#include "careers/assignment_browse.hpp"

#include <gtest/gtest.h>

namespace zav {
namespace {

// Key and mouse codes are turned into the next assignment number or weather panel, without any
// screen. Codes 20 and 21 step back and forward, 16 and 17 jump to the ends, and other codes keep
// the number, which stays within 1 to 96.
TEST(AssignmentBrowse, NumberStaysWithinTheCareer) {
  struct Case {
    int number, code, next;
  } cases[] = {
      {1, 20, 1},  {2, 20, 1},   {96, 21, 96}, {95, 21, 96},
      {50, 16, 1}, {50, 17, 96}, {50, 14, 50}, {50, 0, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(browse_assignment(c.number, c.code), c.next);
}

// The second argument is a key code, not a panel, although the numbers overlap: 12 and 14 step
// down, 13 steps up.
TEST(AssignmentBrowse, WeatherPanelsStepBetweenThirteenAndFifteen) {
  EXPECT_EQ(step_weather_panel(15, 12), 14);
  EXPECT_EQ(step_weather_panel(14, 14), 13);
  EXPECT_EQ(step_weather_panel(13, 12), 13);
  EXPECT_EQ(step_weather_panel(13, 13), 14);
  EXPECT_EQ(step_weather_panel(15, 15), 15);
  EXPECT_EQ(step_weather_panel(14, 20), 14);
  EXPECT_TRUE(view_continues(14));
  EXPECT_FALSE(view_continues(20));
}

TEST(AssignmentBrowse, MouseActions) {
  const int rows[3] = {10, 12, 14};
  struct Case {
    int button, row, code, panel;
  } cases[] = {
      {2, 2, 20, 15}, {2, 7, 0, 15},  // right button: previous on the number's row, else leave
      {1, 2, 21, 15}, {1, 12, 14, 14}, {1, 10, 14, 13},
      {1, 7, 14, 15}, {0, 2, 14, 15},  // no button: stay
  };
  // The number's row is 2 and panel 15 is showing; a left click on rows[i] selects panel 13 + i,
  // so row 12 gives 14.
  for (const Case& c : cases) {
    ViewMouse m = view_mouse_action(c.button, c.row, 2, rows, 15);
    EXPECT_EQ(m.code, c.code) << c.button << " " << c.row;
    EXPECT_EQ(m.panel, c.panel) << c.button << " " << c.row;
  }
}

}  // namespace
}  // namespace zav
