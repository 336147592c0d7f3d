// The scrolling of the program's browsers (their own event loops over a table or list).
#pragma once

#include <functional>

namespace zav {
namespace kit {
struct Form;
}

// Shows `form` with its values and its own help line, runs `browse` (the screen's own event loop)
// with it as the kit's current form, then closes its window, restores the previous current form
// and frees it.
void run_browsed_form(kit::Form* form, const std::function<void(kit::Form*)>& browse);

// The first shown row after one logical key: line down (13) and up (12) by one, page down (21)
// and up (20) by the rows shown; never above the first row, and a page down stops where the
// last page is full. Other keys leave `top` as it is.
int browse_top(int top, int rows, int visible, int action);

// The browser of a form's first table field: line, page, first and last keys scroll it until Esc
// or the right mouse button. Every other key goes to `other` when there is one; it returns false
// to leave.
void browse_table(kit::Form* form, const std::function<bool(int key)>& other = {});

}  // namespace zav
