// Browser scrolling shared by the log, results, node, route and frequency views.
#include "screen/browse.hpp"

#include <algorithm>

#include "kit/kit.hpp"

namespace zav {

// Scrolls a form's table by moving its top row in response to keys. browse_top computes the new
// row without touching any state, browse_table stores it in the list state and redraws, and
// run_browsed_form shows a form, hands it to a browsing callback and then closes and frees it.
int browse_top(int top, int rows, int visible, int action) {
  switch (action) {
    case kit::key::Down:
      if (top < rows - visible) ++top;
      break;
    case kit::key::Up:
      if (top > 0) --top;
      break;
    case kit::key::PageDown:
      if (top < rows) top = std::min(top + visible, rows - visible);
      break;
    case kit::key::PageUp:
      top -= visible;
      break;
    default:
      break;
  }
  // Covers paging above the start and tables shorter than the window: 5 rows with 10 visible page
  // down to -5, which becomes 0.
  return std::max(top, 0);
}

void browse_table(kit::Form* form, const std::function<bool(int key)>& other) {
  kit::Field* table = kit::FormField(form, 0);
  kit::TableState* s = kit::ListFieldState(table);
  if (!s) return;
  for (;;) {
    kit::Event ev;
    const int kind = kit::EventGet(ev);
    int action = kit::key::Nothing;
    if (kind == kit::kEventKey) action = ev.code;
    if (kind == kit::kEventMouse && ev.button == 2) action = kit::key::Leave;
    if (action == kit::key::Leave) return;
    switch (action) {
      case kit::key::First: s->top = 0; break;
      case kit::key::Last: s->top = std::max(0, s->rows - s->visible); break;
      case kit::key::Up:
      case kit::key::Down:
      case kit::key::PageUp:
      case kit::key::PageDown: s->top = browse_top(s->top, s->rows, s->visible, action); break;
      default:
        // A false return ends browsing; otherwise the loop continues without moving or redrawing
        // the table.
        if (kind == kit::kEventKey && other && !other(action)) return;
        continue;
    }
    s->current = s->top;
    kit::FormRedraw();
  }
}

void run_browsed_form(kit::Form* form, const std::function<void(kit::Form*)>& browse) {
  kit::FormDisplay(form, 1);
  kit::Form* previous = kit::FormSetCurrent(form);
  kit::KitScreen().HelpLine(form->def.help);  // the form's keys while it is browsed
  browse(form);
  kit::KitScreen().HelpLine("");
  kit::WindowClose(kit::FormWindow(form));
  // The previous form becomes current again before this one is freed; callers must not use form
  // afterwards.
  kit::FormSetCurrent(previous);
  kit::FormFree(form);
}

}  // namespace zav
