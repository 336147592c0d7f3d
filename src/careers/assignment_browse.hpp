// Browsing the assignments in the read-only record view: which weather panel an action shows,
// what a mouse click means, and which assignment the command loop shows next.
#pragma once

namespace zav {

// The panel (13 departure, 14 en route, 15 destination weather) after action `code`: 12 and
// 14 step back, 13 and 15 forward, within 13-15.
int step_weather_panel(int panel, int code);

// True while the view keeps showing the same record (codes 12-15).
inline bool view_continues(int code) {
  return code >= 12 && code <= 15;
}

struct ViewMouse {
  int code;   // action code of the click
  int panel;  // the panel to show
};
// A mouse event in the view: `button` 1 left, 2 right, other for none; `row` the pointer's
// screen row; `field0_row` the row of the assignment-number field; `panel_rows` the rows of the
// fields 13, 14 and 15.
ViewMouse view_mouse_action(int button, int row, int field0_row, const int (&panel_rows)[3],
                            int panel);

// The assignment the command loop shows after the view returned `code`: 20 previous, 21 next,
// 16 first, 17 last, within 1-96; any other code keeps the number.
int browse_assignment(int number, int code);

}  // namespace zav
