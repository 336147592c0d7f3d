// FormRun: the modal loop of a form, with the line editor, drop-down lists, list fields, table
// fields and sub-forms; field checks on every typed character and on leaving.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "kit/bytes.hpp"
#include "kit/form_draw.hpp"
#include "kit/form_value.hpp"

namespace zav::kit {
using detail::K;
using namespace detail;

namespace {

void Notice(const std::string& text) {
  std::string saved = K().slot;
  K().slot = text;
  MessageBox(-1, 1, kCentre, kCentre, 4, kMessageSlot);
  K().slot = saved;
}

bool Enterable(const Field& f) {
  return !(f.flags & (kFieldReadOnly | kFieldHidden));
}

struct Run {
  Form* f = nullptr;
  void* args = nullptr;
  bool sub_changed = false;
  // Line editor of the current field or cell.
  bool editing = false, fresh = true, dirty = false;
  std::string text;
  int cursor = 0;
  std::string prefix;  // type-ahead of choice and list fields
};

// The field (or column) the cursor is on and its bytes.
Field* Target(Run& r, std::uint8_t** bytes) {
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::uint8_t* p = r.f->data.data() + fl.offset;
  if (fl.type != FieldType::Table) {
    *bytes = p;
    return &fl;
  }
  TableState& s = fl.table;
  if (fl.columns.empty()) return nullptr;
  Field& col = fl.columns[std::size_t(s.column)];
  *bytes = p + 2 + s.current * fl.row_size + col.offset;
  return &col;
}

void Load(Run& r) {
  std::uint8_t* p;
  Field* t = Target(r, &p);
  r.editing = t && detail::IsTextual(t->type);
  r.fresh = true;
  r.dirty = false;
  r.prefix.clear();
  if (!r.editing) return;
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  bool phantom = fl.type == FieldType::Table && fl.table.current >= fl.table.rows;
  r.text = phantom ? std::string() : detail::FormatValue(t->def, t->type, p, t->size);
  r.cursor = int(r.text.size());
}

// Writes the editor's text into the value; false (with a message) when it is not valid.
bool Commit(Run& r) {
  if (!r.editing || !r.dirty) return true;
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::vector<std::uint8_t> tmp(p, p + t->size);
  std::string why;
  if (detail::ParseValue(t->def, t->type, r.text, tmp.data(), t->size, &why) != 0) {
    Notice(why);
    r.fresh = true;  // the refused text stays in view; typing replaces it
    return false;
  }
  std::memcpy(p, tmp.data(), tmp.size());
  // A cell the program drew blank shows what the user typed into it.
  if (fl.type == FieldType::Table)
    if (TableCell c = ListFieldCell(&fl, fl.table.current, fl.table.column); c.attr)
      *c.attr &= std::uint8_t(~kCellBlank);
  if (fl.type == FieldType::Table && fl.table.current >= fl.table.rows &&
      fl.table.rows < fl.table.max_rows) {
    // Typing into the empty row below the last one adds that row.
    fl.table.rows = fl.table.current + 1;
    put_u16(r.f->data.data() + fl.offset, std::uint16_t(fl.table.rows));
  }
  r.dirty = false;
  r.fresh = true;
  return true;
}

void Help(Run& r) {
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::string h = fl.def.help;
  if (fl.type == FieldType::Table && !fl.columns.empty() &&
      !fl.columns[std::size_t(fl.table.column)].def.help.empty())
    h = fl.columns[std::size_t(fl.table.column)].def.help;
  if (h.empty()) h = r.f->def.help;
  if (h.empty()) {
    auto& hl = K().lib.helps;
    const char* kind = fl.type == FieldType::Table ? "table" : "form";
    h = hl.count(kind) ? hl.at(kind) : (hl.count("form") ? hl.at("form") : "");
  }
  detail::SetHelp(h);
}

// Entry procedure of the field or of the cell's column.
void EnterTarget(Run& r) {
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  if (t && t != &fl && t->entry) detail::CallField(t->entry, &fl, p, 0, 0);
  Help(r);
  Load(r);
}

// Leaving a cell or field with key `mode`: commit, then the exit procedure (-1 stays).
bool LeaveTarget(Run& r, int mode, bool cell_only) {
  if (!Commit(r)) return false;
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  if (t && t != &fl && t->exit && detail::CallField(t->exit, &fl, p, mode, 0) == -1) {
    Load(r);
    return false;
  }
  if (!cell_only) {
    if (t) {
      std::string why;
      if (fl.type != FieldType::Table && detail::CheckValue(t->def, t->type, p, t->size, &why)) {
        Notice(why);
        Load(r);
        return false;
      }
    }
    if (fl.exit && detail::CallField(fl.exit, &fl, r.f->data.data() + fl.offset, mode, 0) == -1) {
      Load(r);
      return false;
    }
  }
  return true;
}

void EnterField(Run& r, int index) {
  r.f->current = index;
  Field& fl = r.f->fields[std::size_t(index)];
  if (fl.entry) detail::CallField(fl.entry, &fl, r.f->data.data() + fl.offset, 0, 0);
  if (fl.type == FieldType::Table) {
    detail::SyncTable(fl);
    detail::ScrollTable(fl);
    if (fl.table.column < 0 || fl.table.column >= int(fl.columns.size())) fl.table.column = 0;
    std::uint8_t* p;
    Field* t = Target(r, &p);
    if (t && t->entry) detail::CallField(t->entry, &fl, p, 0, 0);
  }
  Help(r);
  Load(r);
}

int NextField(Form* f, int from, int dir) {
  int n = int(f->fields.size());
  for (int i = 1; i <= n; ++i) {
    int k = ((from + dir * i) % n + n) % n;
    if (Enterable(f->fields[std::size_t(k)])) return k;
  }
  return from;
}

int LastEnterable(Form* f) {
  for (int i = int(f->fields.size()) - 1; i >= 0; --i)
    if (Enterable(f->fields[std::size_t(i)])) return i;
  return -1;
}

// Every field's value on accepting; moves to the first that fails.
bool CheckAll(Run& r) {
  for (auto& fl : r.f->fields) {
    if (!Enterable(fl) || fl.type == FieldType::Table) continue;
    std::string why;
    if (detail::CheckValue(fl.def, fl.type, r.f->data.data() + fl.offset, fl.size, &why)) {
      Notice(why);
      EnterField(r, fl.index);
      return false;
    }
  }
  return true;
}

ChoiceCell GetCell(const std::uint8_t* p) {
  ChoiceCell c;
  std::memcpy(&c, p, sizeof c);
  return c;
}

// Selection of a choice or list value changed: store it and tell the list procedure.
void Select(Run& r, Field* t, std::uint8_t* p, ListNode n) {
  ChoiceCell c = GetCell(p);
  if (c.selected == n) return;
  c.selected = n;
  std::memcpy(p, &c, sizeof c);
  if (t->list_proc) {
    ListPush();
    K().current_list = c.state.header.list;
    ListNode ref = n;
    detail::CallList(t->list_proc, kListSelect, &ref, r.args, 0);
    ListPop();
  }
}

ListNode TypeAhead(std::uint32_t list, const std::string& prefix, const UserProcedure* display) {
  detail::ListObj* l = detail::FindList(list);
  if (!l) return 0;
  for (auto n : l->order) {
    std::string label = detail::NodeLabel(n, display, 80);
    if (label.size() < prefix.size()) continue;
    bool eq = true;
    for (std::size_t i = 0; i < prefix.size() && eq; ++i)
      eq = std::toupper((unsigned char)label[i]) == std::toupper((unsigned char)prefix[i]);
    if (eq) return n;
  }
  return 0;
}

int Step(detail::ListObj* l, ListNode cur, int delta) {
  if (!l || l->order.empty()) return -1;
  auto it = std::find(l->order.begin(), l->order.end(), cur);
  int i = it == l->order.end() ? 0 : int(it - l->order.begin());
  return std::clamp(i + delta, 0, int(l->order.size()) - 1);
}

// A typed character extends the type-ahead text; the first element it leads to is selected, and
// a character that leads nowhere is dropped again.
bool TypeAheadSelect(Run& r, Field* t, std::uint8_t* p, const ChoiceCell& c, int ch) {
  r.prefix += char(ch);
  ListNode n = TypeAhead(c.state.header.list, r.prefix, t->display);
  if (n)
    Select(r, t, p, n);
  else
    r.prefix.pop_back();
  return true;
}

bool HandleChoice(Run& r, Field* t, std::uint8_t* p, const Event& ev, bool& handled) {
  ChoiceCell c = GetCell(p);
  detail::ListObj* l = detail::FindList(c.state.header.list);
  handled = true;
  if (ev.kind == kEventChar) return TypeAheadSelect(r, t, p, c, ev.code);
  if (ev.kind != kEventKey) return handled = false;
  switch (ev.code) {
    case key::Back:
      if (!r.prefix.empty()) r.prefix.pop_back();
      return true;
    case key::Left:
    case key::Right: {
      int i = Step(l, c.selected, ev.code == key::Left ? -1 : 1);
      if (i >= 0) Select(r, t, p, l->order[std::size_t(i)]);
      return true;
    }
    case key::Enter:
    case key::Edit: {
      Rect rc = FieldRect(&r.f->fields[std::size_t(r.f->current)]);
      int row = rc.row + 1, col = rc.col;
      Field& fl = r.f->fields[std::size_t(r.f->current)];
      if (fl.type == FieldType::Table) {
        row = r.f->row + fl.def.row + (fl.table.current - fl.table.top) + 1;
        col = r.f->col + t->def.col;
      }
      ListNode n = detail::DropDown(c.state.header.list, c.selected, row, col,
                                    std::max(t->def.width, 12), 8, t->display, r.f->def.colours);
      if (n) Select(r, t, p, n);
      if (n && fl.type == FieldType::Table && fl.table.current >= fl.table.rows &&
          fl.table.rows < fl.table.max_rows) {
        fl.table.rows = fl.table.current + 1;
        put_u16(r.f->data.data() + fl.offset, std::uint16_t(fl.table.rows));
      }
      return true;
    }
    default:
      return handled = false;
  }
}

bool HandleList(Run& r, Field* t, std::uint8_t* p, const Event& ev) {
  ChoiceCell c = GetCell(p);
  detail::ListObj* l = detail::FindList(c.state.header.list);
  if (ev.kind == kEventChar) return TypeAheadSelect(r, t, p, c, ev.code);
  if (ev.kind != kEventKey) return false;
  int delta = 0;
  switch (ev.code) {
    case key::Up:
      delta = -1;
      break;
    case key::Down:
      delta = 1;
      break;
    case key::PageUp:
      delta = -t->def.rows;
      break;
    case key::PageDown:
      delta = t->def.rows;
      break;
    case key::First:
      delta = -1000000;
      break;
    case key::Last:
      delta = 1000000;
      break;
    case key::Back:
      if (!r.prefix.empty()) r.prefix.pop_back();
      return true;
    case key::Mark:
      if (c.selected) ListNodeMark(c.selected, !ListNodeMarked(c.selected));
      return true;
    case key::InsertRow:
    case key::DeleteRow:
    case key::Delete: {
      int action = ev.code == key::InsertRow ? kListAdd : kListDelete;
      ListPush();
      K().current_list = c.state.header.list;
      ListNode ref = c.selected;
      detail::CallList(t->list_proc, action, &ref, r.args, 0);
      ListPop();
      // The program may have changed the list: keep the selection on an element of it.
      l = detail::FindList(c.state.header.list);
      ChoiceCell now = GetCell(p);
      if (l && std::find(l->order.begin(), l->order.end(), now.selected) == l->order.end()) {
        now.selected = l->order.empty() ? 0 : l->order.front();
        std::memcpy(p, &now, sizeof now);
      }
      return true;
    }
    default:
      return false;
  }
  int i = Step(l, c.selected, delta);
  if (i >= 0) {
    Select(r, t, p, l->order[std::size_t(i)]);
    if (i < l->top) l->top = std::uint16_t(i);
    if (i >= l->top + t->def.rows) l->top = std::uint16_t(i - t->def.rows + 1);
  }
  return true;
}

bool HandleText(Run& r, Field* t, const Event& ev) {
  int limit = detail::EditLimit(t->def, t->type, t->size);
  if (ev.kind == kEventChar) {
    if (!detail::AllowedChar(t->type, ev.code)) return true;
    if (r.fresh) {
      r.text.clear();
      r.cursor = 0;
    }
    r.fresh = false;
    if (int(r.text.size()) >= limit) return true;
    r.text.insert(std::size_t(r.cursor), 1, char(ev.code));
    ++r.cursor;
    r.dirty = true;
    return true;
  }
  if (ev.kind != kEventKey) return false;
  switch (ev.code) {
    case key::Back:
      r.fresh = false;
      if (r.cursor > 0) {
        r.text.erase(std::size_t(r.cursor - 1), 1);
        --r.cursor;
        r.dirty = true;
      }
      return true;
    case key::Delete:
      r.fresh = false;
      if (r.cursor < int(r.text.size())) {
        r.text.erase(std::size_t(r.cursor), 1);
        r.dirty = true;
      }
      return true;
    case key::Left:
      r.fresh = false;
      r.cursor = std::max(0, r.cursor - 1);
      return true;
    case key::Right:
      r.fresh = false;
      r.cursor = std::min(int(r.text.size()), r.cursor + 1);
      return true;
    default:
      return false;
  }
}

bool HandleYesNo(Run& r, std::uint8_t* p, const Event& ev) {
  (void)r;
  if (ev.kind == kEventChar) {
    int c = std::toupper(ev.code);
    std::string y = K().lib.Text("yes", "Yes"), n = K().lib.Text("no", "No");
    if (c == ' ')
      p[0] = p[0] ? 0 : 1;
    else if (c == '1' || (!y.empty() && c == std::toupper((unsigned char)y[0])))
      p[0] = 1;
    else if (c == '0' || (!n.empty() && c == std::toupper((unsigned char)n[0])))
      p[0] = 0;
    return true;
  }
  if (ev.kind == kEventKey && (ev.code == key::Left || ev.code == key::Right)) {
    p[0] = p[0] ? 0 : 1;
    return true;
  }
  return false;
}

// Runs a sub-form from its field or cell; the parent counts its changes as its own.
void OpenSub(Run& r, std::uint8_t* p) {
  Form* s = FormFromHandle(get_u32(p));
  if (!s) return;
  int c = FormRun(s, r.args);
  if (c & kCompletionChanged) r.sub_changed = true;
  FormSetCurrent(r.f);
  Help(r);  // the sub-form's run ended with the default help line; show this field's again
}

// Moves the table's cursor; false when the move leaves the table (dir: -1 / +1 for fields).
void TableMove(Run& r, Field& t, int drow, int dcol, int mode, int* leave) {
  TableState& s = t.table;
  int limit = std::min(s.rows, s.max_rows - 1);  // the empty row below the last is reachable
  if (t.flags & kFieldReadOnly) limit = std::max(0, s.rows - 1);
  int nr = std::clamp(s.current + drow, 0, std::max(0, limit));
  int nc = s.column + dcol;
  *leave = 0;
  if (nc < 0) {
    *leave = -1;
    return;
  }
  if (nc >= int(t.columns.size())) {
    *leave = 1;
    return;
  }
  if (nr == s.current && nc == s.column) return;
  if (!LeaveTarget(r, mode, true)) return;
  s.current = nr;
  s.column = nc;
  detail::ScrollTable(t);
  EnterTarget(r);
}

int TableKey(Run& r, Field& t, const Event& ev, int* leave) {
  *leave = 0;
  if (ev.kind != kEventKey) return 0;
  TableState& s = t.table;
  switch (ev.code) {
    case key::Up:
      TableMove(r, t, -1, 0, ev.code, leave);
      return 1;
    case key::Down:
      TableMove(r, t, 1, 0, ev.code, leave);
      return 1;
    case key::PageUp:
      TableMove(r, t, -s.visible, 0, ev.code, leave);
      return 1;
    case key::PageDown:
      TableMove(r, t, s.visible, 0, ev.code, leave);
      return 1;
    case key::First:
      TableMove(r, t, -s.current, 0, ev.code, leave);
      return 1;
    case key::Last:
      TableMove(r, t, s.rows, 0, ev.code, leave);
      return 1;
    case key::Next:
      TableMove(r, t, 0, 1, ev.code, leave);
      return 1;
    case key::Previous:
      TableMove(r, t, 0, -1, ev.code, leave);
      return 1;
    case key::InsertRow:
    case key::DeleteRow: {
      if (t.flags & kFieldReadOnly) return 1;
      if (!LeaveTarget(r, ev.code, true)) return 1;
      int row = s.current;
      if (ev.code == key::InsertRow) {
        if (t.insert_proc)
          detail::CallTable(t.insert_proc, &t, row, 0);
        else
          ListFieldInsertRow(&t, row);
      } else if (row < s.rows) {
        if (t.delete_proc)
          detail::CallTable(t.delete_proc, &t, row, 0);
        else
          ListFieldDeleteRow(&t, row);
      }
      detail::SyncTable(t);
      s.current = std::clamp(row, 0, std::max(0, std::min(s.rows, s.max_rows - 1)));
      detail::ScrollTable(t);
      EnterTarget(r);
      return 1;
    }
    case key::Mark: {
      if (s.current >= s.rows) return 1;
      // A program that follows the marks sees the cell's value as typed, and what it shows
      // after the mark comes back into the cell.
      if (t.mark_proc && !LeaveTarget(r, ev.code, true)) return 1;
      TableCell c = ListFieldCell(&t, s.current, s.column);
      if (c.attr) *c.attr ^= kCellMarked;
      if (t.mark_proc) {
        detail::CallForm(t.mark_proc, t.form, 0, nullptr, 0);
        EnterTarget(r);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// The loop of one run; returns the completion before the exit procedure.
int Loop(Run& r) {
  Form* f = r.f;
  if (!Enterable(f->fields[std::size_t(f->current)])) f->current = NextField(f, f->current, 1);
  EnterField(r, f->current);
  for (;;) {
    FormSetCurrent(f);
    detail::EditView view;
    view.active = r.editing && !r.fresh;
    view.text = r.text;
    view.cursor = r.cursor;
    if (r.editing && r.fresh) {
      view.active = true;  // shows the value as it will be edited
    }
    detail::DrawForm(f, true, f->current, &view);
    {
      Field& fl = f->fields[std::size_t(f->current)];
      int row = f->row + fl.def.row, col = f->col + fl.def.col + (r.editing ? r.cursor : 0);
      if (fl.type == FieldType::Table && !fl.columns.empty()) {
        row = f->row + fl.def.row + fl.table.current - fl.table.top;
        col =
            f->col + fl.columns[std::size_t(fl.table.column)].def.col + (r.editing ? r.cursor : 0);
      }
      K().screen.Cursor(row, col, r.editing);
    }
    Event ev;
    EventGet(ev);
    Field& fl = f->fields[std::size_t(f->current)];
    std::uint8_t* p;
    Field* t = Target(r, &p);
    if (!t) return kCompletionNoFields;
    int code = ev.kind == kEventKey ? ev.code : -1;

    if (ev.kind == kEventMouse) {
      if (ev.button == 2) return kCompletionAbandoned;
      if (ev.button != 1) continue;
      for (auto& other : f->fields) {
        if (!Enterable(other)) continue;
        Rect rc = FieldRect(&other);
        if (!rc.Contains(ev.row, ev.col)) continue;
        if (other.index != f->current) {
          if (!LeaveTarget(r, key::Nothing, false)) break;
          EnterField(r, other.index);
        }
        if (other.type == FieldType::Table) {
          TableState st = other.table;
          int row = ListFieldMouse(&other, st, ev);
          if (row >= 0 && row != other.table.current) {
            int leave;
            TableMove(r, other, row - other.table.current, 0, key::Nothing, &leave);
          }
        }
        break;
      }
      continue;
    }

    if (code == key::Leave) return kCompletionAbandoned;
    bool exit_key = false;
    for (auto& ek : f->def.exit_keys)
      if (ev.kind == kEventKey && ek.key == code) {
        exit_key = true;
        if (!ek.accept) return ek.code;
        if (!LeaveTarget(r, code, false) || !CheckAll(r)) break;
        return ek.code;
      }
    if (exit_key) continue;
    if (code == key::Accept) {
      if (!LeaveTarget(r, code, false) || !CheckAll(r)) continue;
      return 0;
    }
    if (code == key::Edit && t->edit && r.editing) {
      char buf[kEditTextSize];
      std::memset(buf, 0, sizeof buf);
      std::memcpy(buf, r.text.data(), std::min(r.text.size(), sizeof buf - 1));
      int res = detail::CallEdit(t->edit, buf, int(t->type), r.args, 0);
      FormSetCurrent(f);
      Help(r);  // a form the procedure ran has left its own help line
      if (res) {
        buf[sizeof buf - 1] = 0;
        r.text = buf;
        r.cursor = int(r.text.size());
        r.dirty = true;
        r.fresh = true;
      }
      continue;
    }

    // Keys of the kind of field.
    bool done = false;
    if (fl.type == FieldType::Table) {
      if (r.editing && HandleText(r, t, ev)) continue;
      if (!r.editing && t->type == FieldType::YesNo && HandleYesNo(r, p, ev)) continue;
      if (!r.editing && t->type == FieldType::Choice) {
        bool handled;
        HandleChoice(r, t, p, ev, handled);
        if (handled) continue;
      }
      if (!r.editing && t->type == FieldType::SubForm && code == key::Enter) {
        OpenSub(r, p);
        continue;
      }
      int leave;
      if (code == key::Enter) {
        TableMove(r, fl, 0, 1, code, &leave);
        if (leave > 0) {
          int lr;
          TableMove(r, fl, 1, -fl.table.column, code, &lr);
        }
        continue;
      }
      if (TableKey(r, fl, ev, &leave)) {
        if (leave == 0) continue;
        code = leave > 0 ? key::Next : key::Previous;
      }
      done = false;
    } else if (r.editing) {
      done = HandleText(r, t, ev);
    } else if (t->type == FieldType::YesNo) {
      done = HandleYesNo(r, p, ev);
    } else if (t->type == FieldType::Choice) {
      bool handled;
      HandleChoice(r, t, p, ev, handled);
      done = handled;
    } else if (t->type == FieldType::List) {
      done = HandleList(r, t, p, ev);
    } else if (t->type == FieldType::SubForm && code == key::Enter) {
      OpenSub(r, p);
      done = true;
    }
    if (done) continue;

    // Moving between fields.
    int dir = 0;
    if (code == key::Next || code == key::Down || code == key::Enter) dir = 1;
    if (code == key::Previous || code == key::Up) dir = -1;
    if (fl.type == FieldType::List && (code == key::Down || code == key::Up)) dir = 0;
    if (dir == 0) continue;
    if (code == key::Enter && f->current == LastEnterable(f)) {
      if (!LeaveTarget(r, code, false) || !CheckAll(r)) continue;
      return 0;
    }
    if (!LeaveTarget(r, code, false)) continue;
    EnterField(r, NextField(f, f->current, dir));
  }
}

}  // namespace

int FormRun(Form* form, void* args) {
  if (!form || !K().running) return kCompletionNoWindow;
  bool any = false;
  for (auto& fl : form->fields) any = any || Enterable(fl);
  if (form->fields.empty() || !any) return kCompletionNoFields;
  bool opened = false;
  if (!form->window) {
    if (!detail::OpenFormWindow(form)) return kCompletionNoWindow;
    opened = true;
  }
  Form* previous = FormSetCurrent(form);
  std::vector<std::uint8_t> snapshot = form->data;
  Run r;
  r.f = form;
  r.args = args;
  detail::CallForm(form->entry, form, 0, args, 0);
  int completion;
  for (;;) {
    completion = Loop(r);
    if (!(completion & kCompletionAbandoned) && (form->data != snapshot || r.sub_changed) &&
        completion != kCompletionNoFields)
      completion |= kCompletionChanged;
    int again = detail::CallForm(form->exit, form, completion, args, completion);
    // Once input has ended, a procedure that keeps asking for another run cannot be obeyed.
    if (again == -1 && !K().input_ended) continue;
    if (again == -1) again = completion;
    completion = again;
    break;
  }
  if (completion & kCompletionAbandoned) {
    form->data = snapshot;
    for (auto& fl : form->fields)
      if (fl.type == FieldType::Table) detail::SyncTable(fl);
  }
  if (opened) WindowClose(form->window);
  form->window = opened ? 0 : form->window;
  FormSetCurrent(previous);
  detail::SetHelp(K().default_help);
  return completion;
}

}  // namespace zav::kit
