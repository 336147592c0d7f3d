// The help window of a screen (F1): the text the resource library keeps under the name of the
// form or menu on top ([screen_help]), in a scrolling box; Esc closes it and leaves the screen as
// it was.
#include <algorithm>

#include "kit/internal.hpp"

namespace zav::kit::detail {

namespace {

bool MenuOwns(const Menu* m, int window) {
  if (m->window == window) return true;
  for (const auto& it : m->items)
    if (it.sub && MenuOwns(it.sub, window)) return true;
  return false;
}

// The name of the form or menu that owns the window, "" for none. A sub-form without a help
// of its own is explained by its parent's.
std::string Owner(int window) {
  auto& k = K();
  for (auto& [h, f] : k.forms) {
    if (f->window != window) continue;
    for (Form* p = f; p; p = p->parent)
      if (k.lib.screen_helps.count(p->def.name)) return p->def.name;
    return f->def.name;
  }
  for (Menu* m : k.menus)
    if (MenuOwns(m, window)) return m->def.name;
  return "";
}

}  // namespace

std::string HelpTopic() {
  auto ids = K().screen.Stack();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (*it == 0) break;
    std::string name = Owner(*it);
    if (!name.empty()) return name;
  }
  if (K().current_form) return K().current_form->def.name;
  return K().menu_topic;
}

void ShowScreenHelp() {
  auto& k = K();
  auto found = k.lib.screen_helps.find(HelpTopic());
  std::string text = found != k.lib.screen_helps.end()
                         ? found->second
                         : k.lib.Text("no_screen_help", "There is no help for this screen.");
  constexpr int kWidth = 72;
  std::vector<std::string> lines = WrapText(text, kWidth);
  int visible = std::min(int(lines.size()), kRows - 6);
  int rows = visible + 2, cols = kWidth + 4, row = kCentre, col = kCentre;
  Place(row, col, rows, cols);
  int window = k.screen.Open(row, col, rows, cols, 0);
  if (!window) return;
  k.in_help = true;
  Screen::CursorState cursor = k.screen.CursorAt();
  k.screen.Cursor(0, 0, false);
  bool scrolls = int(lines.size()) > visible;
  KeysScope keys(HelpText(scrolls ? "screen_help_scroll_keys" : "screen_help_keys"), true);
  int top = 0, last = int(lines.size()) - visible;
  for (;;) {
    k.screen.FrameBox(window, k.lib.Text("screen_help_title", "Help"));
    for (int i = 0; i < visible; ++i) {
      k.screen.Fill(window, i + 1, 1, 1, cols - 2, ' ', Role::Normal);
      k.screen.Put(window, i + 1, 2, lines[std::size_t(top + i)], Role::Normal);
    }
    Event ev;
    int kind = EventGet(ev);
    if (kind == kEventMouse && ev.button) break;
    if (kind != kEventKey) continue;
    if (ev.code == key::Leave || ev.code == key::Help || ev.code == key::Enter ||
        ev.code == key::Accept)
      break;
    int step = 0;
    if (ev.code == key::Up) step = -1;
    if (ev.code == key::Down) step = 1;
    if (ev.code == key::PageUp) step = -visible;
    if (ev.code == key::PageDown) step = visible;
    if (ev.code == key::First) step = -top;
    if (ev.code == key::Last) step = last - top;
    top = std::clamp(top + step, 0, std::max(0, last));
  }
  WindowClose(window);
  k.screen.Cursor(cursor.row, cursor.col, cursor.visible);
  k.in_help = false;
}

}  // namespace zav::kit::detail
