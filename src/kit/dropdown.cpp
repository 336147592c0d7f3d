// The drop-down list of a choice field: a modal list with type-ahead.
#include <algorithm>
#include <cctype>

#include "kit/internal.hpp"

namespace zav::kit::detail {

// Runs a modal list window until an entry is chosen or the list is left, and returns the chosen
// node or 0. Each round finds the list again, scrolls the bar into view, draws the rows and waits
// for one event. Typed characters, keys and clicks move the bar or end the loop, and the single
// exit below the loop closes the window.
ListNode DropDown(std::uint32_t list, ListNode selected, int row, int col, int width, int rows,
                  const UserProcedure* display, int set) {
  ListObj* l = FindList(list);
  if (!l || l->order.empty()) return 0;
  int n = int(l->order.size());
  rows = std::clamp(std::min(rows, n), 1, kRows - 2);
  int h = rows + 2, w = std::min(width + 2, kCols);
  // Without room below, the window goes above the field: for row 21 and h 10 it starts at row 10
  // and ends at 19, leaving row 20, the line before the given one, uncovered.
  if (row + h > kRows) row = std::max(0, row - h - 1);
  Place(row, col, h, w);
  auto& s = K().screen;
  int win = s.Open(row, col, h, w, std::uint8_t(set));
  if (!win) return 0;
  s.FrameBox(win, "");
  auto it = std::find(l->order.begin(), l->order.end(), selected);
  int cur = it == l->order.end() ? 0 : int(it - l->order.begin());
  int top = 0;
  std::string prefix;
  ListNode result = 0;
  for (;;) {
    // A list that has vanished or become empty ends the loop with 0; a shorter one pulls the bar
    // back.
    l = FindList(list);
    if (!l || l->order.empty()) break;
    n = int(l->order.size());
    cur = std::clamp(cur, 0, n - 1);
    if (cur < top) top = cur;
    if (cur >= top + rows) top = cur - rows + 1;
    for (int i = 0; i < rows; ++i) {
      int k = top + i;
      std::string text = k < n ? NodeLabel(l->order[std::size_t(k)], display, w - 2) : "";
      text.resize(std::size_t(w - 2), ' ');
      s.Put(win, i + 1, 1, text, k == cur ? Role::Selected : Role::Normal);
    }
    Event ev;
    int kind = EventGet(ev);
    if (kind == kEventChar) {
      prefix += char(ev.code);
      bool found = false;
      for (int k = 0; k < n && !found; ++k) {
        std::string label = NodeLabel(l->order[std::size_t(k)], display, 80);
        if (label.size() < prefix.size()) continue;
        bool eq = true;
        for (std::size_t i = 0; i < prefix.size() && eq; ++i)
          eq = std::toupper((unsigned char)label[i]) == std::toupper((unsigned char)prefix[i]);
        if (eq) {
          cur = k;
          found = true;
        }
      }
      // With Paris and Prague, P finds Paris and PR finds Prague; a following X matches nothing
      // and is dropped, so PR stays.
      if (!found) prefix.pop_back();
      continue;
    }
    if (kind == kEventMouse) {
      if (ev.button == 2) break;
      // The frame takes the window's first line, hence the extra 1.
      int k = top + ev.row - row - 1;
      if (ev.button == 1 && ev.col > col && ev.col < col + w - 1 && k >= top &&
          k < std::min(n, top + rows)) {
        result = l->order[std::size_t(k)];
        break;
      }
      if (ev.button == 1) break;
      continue;
    }
    int code = ev.code;
    if (code == key::Leave) break;
    if (code == key::Enter || code == key::Accept) {
      result = l->order[std::size_t(cur)];
      break;
    }
    if (code == key::Up)
      cur = std::max(0, cur - 1);
    else if (code == key::Down)
      cur = std::min(n - 1, cur + 1);
    else if (code == key::PageUp)
      cur = std::max(0, cur - rows);
    else if (code == key::PageDown)
      cur = std::min(n - 1, cur + rows);
    else if (code == key::First)
      cur = 0;
    else if (code == key::Last)
      cur = n - 1;
    else if (code == key::Back && !prefix.empty())
      prefix.pop_back();
    // Moving the bar by key starts a new search text.
    if (code != key::Back && code != key::Nothing) prefix.clear();
  }
  WindowClose(win);
  return result;
}

}  // namespace zav::kit::detail
