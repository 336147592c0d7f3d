// Browser scrolling shared by the log, results, node, route and frequency views.
#include "screen/browse.hpp"

#include <algorithm>

#include "kit/kit.hpp"

namespace zav {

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
  return std::max(top, 0);
}

void run_browsed_form(kit::Form* form, const std::function<void(kit::Form*)>& browse) {
  kit::FormDisplay(form, 1);
  kit::Form* previous = kit::FormSetCurrent(form);
  kit::KitScreen().HelpLine(form->def.help);  // the form's keys while it is browsed
  browse(form);
  kit::KitScreen().HelpLine("");
  kit::WindowClose(kit::FormWindow(form));
  kit::FormSetCurrent(previous);
  kit::FormFree(form);
}

}  // namespace zav
