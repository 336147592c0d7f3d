// Menus: a bar of submenus or a plain list, with unavailable entries, a settable current
// position, the program's menu procedure at every run and a description line per entry.
#include <algorithm>

#include "kit/internal.hpp"

namespace zav::kit {
using detail::K;

namespace {

// Builds a tree in which each submenu entry gets its own Menu, even when two entries name the same
// definition, so Destroy frees each once. A menu that names no procedure or description routine
// takes its parent's.
Menu* Build(const ResourceLibrary& lib, const MenuDef& def, Menu* parent, const UserProcedure* proc,
            const UserProcedure* desc, int depth) {
  Menu* m = new Menu;
  m->def = def;
  m->parent = parent;
  m->proc = def.procedure.empty() ? proc : detail::Bind(def.procedure);
  m->description = def.description.empty() ? desc : detail::Bind(def.description);
  for (const auto& e : def.entries) {
    MenuItem it;
    it.text = e.text;
    it.description = e.description;
    it.command = e.command;
    it.flags = e.flags;
    it.separator = e.separator;
    // The depth limit ends the recursion when a menu names itself, directly or through others; the
    // deepest entry is left without a submenu.
    if (!e.submenu.empty() && depth < 8)
      if (const MenuDef* sd = lib.Menu(e.submenu))
        it.sub = Build(lib, *sd, m, m->proc, m->description, depth + 1);
    m->items.push_back(std::move(it));
  }
  return m;
}

// Submenus go before their parent, and an open window is closed while the menu still exists.
void Destroy(Menu* m) {
  for (auto& it : m->items)
    if (it.sub) Destroy(it.sub);
  if (m->window) WindowClose(m->window);
  delete m;
}

// Bit 0 of the flags marks an entry that is shown but cannot be chosen.
bool Available(const MenuItem& it) {
  return !it.separator && !(it.flags & 1);
}

// The nearest available entry from pos in direction dir (wrapping); -1 when none.
int Seek(const Menu* m, int pos, int dir) {
  int n = int(m->items.size());
  if (n == 0) return -1;
  // Positions past either end are pulled in before the search: Down on the last of 4 entries asks
  // for 4, which becomes 3.
  pos = std::clamp(pos, 0, n - 1);
  for (int i = 0; i < n; ++i) {
    // In C++ the remainder of a negative number is not positive, hence the second step: from 0
    // going back among 4 entries, -1 becomes 3.
    int p = ((pos + dir * i) % n + n) % n;
    if (Available(m->items[std::size_t(p)])) return p;
  }
  return -1;
}

// An entry without a description, or position -1, shows the menu's own help text.
void Describe(Menu* m, int pos) {
  std::string text;
  if (pos >= 0 && pos < int(m->items.size())) text = m->items[std::size_t(pos)].description;
  if (text.empty()) text = m->def.help;
  detail::CallDescription(m->description, text);
}

Menu* Root(Menu* m) {
  while (m->parent) m = m->parent;
  return m;
}

// kChosen closes every level and kLeft closes one; the name means that the list was left, not the
// Left key. The last two ask RunBar to move to the neighbouring submenu.
enum { kChosen = 0, kLeft = 2, kGoLeft = -14, kGoRight = -15 };

// A vertical list of entries; row/col of its frame.
int RunList(Menu* m, int row, int col, std::span<const std::int32_t> state, bool in_bar) {
  // Runs before anything is measured, so changes it makes to the entries count in the box size and
  // the first selection.
  detail::CallMenu(m->proc, m, state);
  int width = 10;
  // Frame and one blank on either side: a longest text of 12 gives width 16, and the selection bar
  // fills the 14 columns inside.
  for (auto& it : m->items) width = std::max(width, int(it.text.size()) + 4);
  int rows = int(m->items.size()) + 2;
  // May move the box, so the mouse and submenu sums below must use row and col as they stand after
  // this call.
  detail::Place(row, col, rows, width);
  auto& s = K().screen;
  int w = s.Open(row, col, rows, width, std::uint8_t(m->def.colours));
  if (!w) return kLeft;
  m->window = w;
  s.FrameBox(w, "");
  int pos = Seek(m, m->position, 1);
  int result = kLeft;
  for (;;) {
    for (int i = 0; i < int(m->items.size()); ++i) {
      const auto& it = m->items[std::size_t(i)];
      if (it.separator) {
        s.PutCh(w, i + 1, 0, 0xC7, Role::Frame);
        s.PutCh(w, i + 1, 1, 0xC4, Role::Frame, width - 2);
        s.PutCh(w, i + 1, width - 1, 0xB6, Role::Frame);
        continue;
      }
      Role r = !Available(it) ? Role::Unavailable : i == pos ? Role::Selected : Role::Normal;
      std::string line = " " + it.text;
      line.resize(std::size_t(width - 2), ' ');
      s.Put(w, i + 1, 1, line, r);
    }
    // Kept in the menu, so the next run starts on the entry last selected.
    if (pos >= 0) m->position = pos;
    Describe(m, pos);
    s.Cursor(row + pos + 1, col + 1, false);
    Event ev;
    int kind = EventGet(ev);
    int code = kind == kEventKey ? ev.code : key::Nothing;
    if (kind == kEventMouse) {
      if (ev.button == 2)
        code = key::Leave;
      else if (ev.button == 1) {
        // Entries start one row below the frame: with the frame at row 5, a click on row 7 means
        // entry 1. A click on an unavailable entry does nothing, while one on the frame or outside
        // closes the list.
        int i = ev.row - row - 1;
        if (ev.col > col && ev.col < col + width - 1 && i >= 0 && i < int(m->items.size())) {
          if (Available(m->items[std::size_t(i)])) {
            pos = i;
            code = key::Enter;
          }
        } else {
          code = key::Leave;
        }
      }
    }
    if (code == key::Leave) {
      result = kLeft;
      break;
    }
    // Without an available entry, Leave alone has an effect; this also keeps -1 from being used as
    // an index below.
    if (pos < 0) continue;
    if (code == key::Up)
      pos = Seek(m, pos - 1, -1);
    else if (code == key::Down)
      pos = Seek(m, pos + 1, 1);
    else if (code == key::First || code == key::PageUp)
      pos = Seek(m, 0, 1);
    else if (code == key::Last || code == key::PageDown)
      pos = Seek(m, int(m->items.size()) - 1, -1);
    else if (in_bar && code == key::Left) {
      result = kGoLeft;
      break;
    } else if (in_bar && code == key::Right) {
      result = kGoRight;
      break;
    } else if (code == key::Enter || code == key::Accept) {
      MenuItem& it = m->items[std::size_t(pos)];
      if (!Available(it)) continue;
      m->position = pos;
      if (it.sub) {
        // Opens beside the selected entry, over this box's right edge, unless Place has to shift
        // it. It is not marked as in the bar, so Left and Right do nothing there. Leaving it
        // returns to this list, which is still open.
        int r = RunList(it.sub, row + pos + 1, col + width - 2, state, false);
        if (r == kChosen) {
          result = kChosen;
          break;
        }
        continue;
      }
      // The top menu gets the command too, so the program can read it from the menu it ran,
      // however deep the choice was made.
      Root(m)->command = it.command;
      m->command = it.command;
      result = kChosen;
      break;
    }
  }
  WindowClose(w);
  m->window = 0;
  return result;
}

int RunBar(Menu* m, std::span<const std::int32_t> state) {
  detail::CallMenu(m->proc, m, state);
  auto& s = K().screen;
  int row = std::clamp(m->def.row, 0, kRows - 1);
  int w = s.Open(row, 0, 1, kCols, std::uint8_t(m->def.colours));
  if (!w) return kLeft;
  m->window = w;
  std::vector<int> at;
  int c = 1;
  for (auto& it : m->items) {
    // Separators get a column as well, so that at and items share their indexes, but take no room.
    // An entry takes its text, two blanks and a gap: after a 4-letter entry at column 1 the next
    // starts at 8.
    at.push_back(c);
    if (!it.separator) c += int(it.text.size()) + 3;
  }
  int pos = Seek(m, m->position, 1);
  int result = kLeft;
  // While set, moving along the bar opens the next submenu at once; leaving a submenu clears it
  // and the bar alone stays.
  bool open = false;
  for (;;) {
    s.Fill(w, 0, 0, 1, kCols, ' ', Role::Normal);
    for (int i = 0; i < int(m->items.size()); ++i) {
      const auto& it = m->items[std::size_t(i)];
      if (it.separator) continue;
      Role r = !Available(it) ? Role::Unavailable : i == pos ? Role::Selected : Role::Normal;
      s.Put(w, 0, at[std::size_t(i)], " " + it.text + " ", r);
    }
    if (pos >= 0) m->position = pos;
    Describe(m, pos);
    int code = key::Nothing;
    // An entry without a submenu goes to the other branch and reads a key, even while open is set.
    if (open && pos >= 0 && m->items[std::size_t(pos)].sub) {
      int r = RunList(m->items[std::size_t(pos)].sub, row + 1, at[std::size_t(pos)], state, true);
      if (r == kChosen) {
        result = kChosen;
        break;
      }
      if (r == kGoLeft)
        code = key::Left;
      else if (r == kGoRight)
        code = key::Right;
      else
        open = false;
      // The submenu was left or could not open, so the bar is drawn again and waits for a key of
      // its own.
      if (code == key::Nothing) continue;
    } else {
      Event ev;
      int kind = EventGet(ev);
      code = kind == kEventKey ? ev.code : key::Nothing;
      if (kind == kEventMouse) {
        if (ev.button == 2)
          code = key::Leave;
        else if (ev.button == 1 && ev.row == row) {
          for (int i = 0; i < int(m->items.size()); ++i) {
            const auto& it = m->items[std::size_t(i)];
            if (!it.separator && Available(it) && ev.col >= at[std::size_t(i)] &&
                ev.col < at[std::size_t(i)] + int(it.text.size()) + 2) {
              // A click selects and then acts as Enter, so it opens a submenu or chooses a plain
              // entry.
              pos = i;
              code = key::Enter;
            }
          }
        }
      }
    }
    if (code == key::Leave) {
      result = kLeft;
      break;
    }
    if (pos < 0) continue;
    if (code == key::Left)
      pos = Seek(m, pos - 1, -1);
    else if (code == key::Right)
      pos = Seek(m, pos + 1, 1);
    else if (code == key::First)
      pos = Seek(m, 0, 1);
    else if (code == key::Last)
      pos = Seek(m, int(m->items.size()) - 1, -1);
    else if (code == key::Enter || code == key::Down || code == key::Accept) {
      MenuItem& it = m->items[std::size_t(pos)];
      if (it.sub) {
        // The submenu opens on the next pass, after the bar has been redrawn with the new
        // selection.
        open = true;
      } else if (Available(it) && code != key::Down) {
        // Down is shut out above: it opens submenus but does not choose a plain entry.
        m->command = it.command;
        result = kChosen;
        break;
      }
    }
  }
  WindowClose(w);
  m->window = 0;
  return result;
}

}  // namespace

// The menu is entered in the kit's list, so KitEnd frees it if the program does not.
Menu* MenuLoad(ResourceLibrary* lib, std::string_view name) {
  if (!lib || !K().running) return nullptr;
  const MenuDef* def = lib->Menu(name);
  if (!def) return nullptr;
  Menu* m = Build(*lib, *def, nullptr, nullptr, nullptr, 0);
  K().menus.push_back(m);
  return m;
}

void MenuFree(Menu* menu) {
  if (!menu) return;
  auto& v = K().menus;
  auto it = std::find(v.begin(), v.end(), menu);
  // Submenus are not in the list, so passing one, or freeing a menu twice, changes nothing.
  if (it == v.end()) return;
  // Removed before it is destroyed, because WindowClose walks this list.
  v.erase(it);
  Destroy(menu);
}

// Returns 0 when an entry was chosen, with its command in the menu, and 2 when it was left, could
// not open or could not be run.
int MenuRun(Menu* menu, std::span<const std::int32_t> state) {
  if (!menu || !K().running) return 2;
  // The menu's own help comes first, then the library's general entry for menus, then none.
  std::string help = menu->def.help.empty()
                         ? (K().lib.helps.count("menu") ? K().lib.helps.at("menu") : "")
                         : menu->def.help;
  K().default_help = help;
  K().menu_topic = menu->def.name;
  K().screen.HelpKeys(detail::HelpText("menu_keys"));
  int r = menu->def.bar ? RunBar(menu, state)
                        : RunList(menu, menu->def.row, menu->def.col, state, false);
  return r == kChosen ? 0 : 2;
}

int MenuRun(Menu* menu, std::initializer_list<std::int32_t> state) {
  return MenuRun(menu, std::span<const std::int32_t>(state.begin(), state.size()));
}

// May land on an unavailable entry; the next run then moves on to the nearest available one.
void MenuSetPosition(Menu* menu, int position) {
  if (!menu || menu->items.empty()) return;
  menu->position = std::clamp(position, 0, int(menu->items.size()) - 1);
}

}  // namespace zav::kit
