// Browse steps of the record view.
#include "careers/assignment_browse.hpp"

#include "careers/career_record.hpp"

namespace zav {

// Stops at 13 and 15 without wrapping round; a code that cannot step leaves the panel as it is.
int step_weather_panel(int panel, int code) {
  if ((code == 12 || code == 14) && panel > 13) return panel - 1;
  if ((code == 13 || code == 15) && panel < 15) return panel + 1;
  return panel;
}

// On the number field the right button means previous and the left next; elsewhere the right
// button leaves. Code 14 here only keeps the view running: view_assignment has already done its
// stepping when it calls this, so 14 does not move the panel back.
ViewMouse view_mouse_action(int button, int row, int field0_row, const int (&panel_rows)[3],
                            int panel) {
  if (button == 2) return {row == field0_row ? 20 : 0, panel};
  if (button != 1) return {14, panel};
  if (row == field0_row) return {21, panel};
  for (int i = 0; i < 3; ++i)
    if (row == panel_rows[i]) return {14, 13 + i};
  return {14, panel};
}

// Stays put at either end: 20 at assignment 1 gives 1 again, and 21 at the last one gives the
// last.
int browse_assignment(int number, int code) {
  switch (code) {
    case 20:
      return number > 1 ? number - 1 : number;
    case 21:
      return number < career_assignments ? number + 1 : number;
    case 16:
      return 1;
    case 17:
      return career_assignments;
    default:
      return number;
  }
}

}  // namespace zav
