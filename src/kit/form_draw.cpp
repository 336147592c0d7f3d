// Drawing of forms: frame, title, the picture of labels, and every field by its type; tables
// draw only their visible rows.
#include "kit/form_draw.hpp"

#include <algorithm>
#include <cstring>

#include "kit/bytes.hpp"
#include "kit/form_value.hpp"

namespace zav::kit::detail {

namespace {

// Cuts before padding, so the pad count cannot go below zero for a width of zero or more. At width
// 5, "-42" aligned right becomes two spaces and "-42", while "1234567" becomes "12345" on either
// side.
std::string Fit(std::string s, int width, bool right) {
  if (int(s.size()) > width) s.resize(std::size_t(std::max(0, width)));
  if (right) return std::string(std::size_t(width - int(s.size())), ' ') + s;
  s.resize(std::size_t(std::max(0, width)), ' ');
  return s;
}

// Cell drawing, the editor's text and the cursor column in EditColumn share this test, so a number
// keeps its place when typing starts.
bool RightAligned(FieldType t) {
  return t == FieldType::I8 || t == FieldType::U8 || t == FieldType::I16 || t == FieldType::U16 ||
         t == FieldType::I32 || t == FieldType::U32 || t == FieldType::F32;
}

// Both marks are two characters wide, so the text does not shift when bit 0 of the flag word
// changes. A null sub counts as unmarked.
std::string SubText(const Field& f, const Form* sub) {
  std::string t = f.def.text.empty() ? "..." : f.def.text;
  std::string mark = sub && (sub->flag_word & 1) ? "\xFE " : "  ";  // filled square
  return mark + t;
}

}  // namespace

std::string CellText(const Field& f, const std::uint8_t* p, int width) {
  switch (f.type) {
    case FieldType::Choice:
    case FieldType::List: {
      ChoiceCell c;
      // Copied out because p points into a packed byte buffer and need not be aligned for
      // ChoiceCell.
      std::memcpy(&c, p, sizeof c);
      return Fit(NodeLabel(c.selected, f.display, width), width, false);
    }
    case FieldType::SubForm:
      return Fit(SubText(f, FormFromHandle(get_u32(p))), width, false);
    default:
      return Fit(FormatValue(f.def, f.type, p, f.size), width, RightAligned(f.type));
  }
}

// Moves top only as far as needed. With top 0, 5 rows visible and current 7, top becomes 3 and
// rows 3 to 7 show.
void ScrollTable(Field& t) {
  TableState& s = t.table;
  if (s.current < s.top) s.top = s.current;
  if (s.current >= s.top + s.visible) s.top = s.current - s.visible + 1;
  s.top = std::max(0, s.top);
}

bool OpenFormWindow(Form* f) {
  // A window id the screen no longer knows is not trusted: the form is opened afresh.
  if (f->window && K().screen.Find(f->window)) return true;
  int row = f->def.row, col = f->def.col;
  int rows = std::clamp(f->def.rows, 1, kRows), cols = std::clamp(f->def.cols, 1, kCols);
  // Tests the sizes from the definition, since the clamped ones always fit. A size below 1 is
  // raised to 1, not refused.
  if (f->def.rows > kRows || f->def.cols > kCols) return false;
  Place(row, col, rows, cols);
  f->row = row;
  f->col = col;
  f->window = K().screen.Open(row, col, rows, cols, std::uint8_t(f->def.colours));
  return f->window != 0;
}

namespace {

void DrawList(Form* f, Field& fl, const std::uint8_t* p, bool values, bool active) {
  auto& s = K().screen;
  ChoiceCell c;
  std::memcpy(&c, p, sizeof c);
  ListObj* l = FindList(c.state.header.list);
  int rows = fl.def.rows, width = fl.def.width;
  // Scrolling follows the live list's top, not the copy in the cell's state. Without a list the
  // rows are drawn blank.
  int top = l ? l->top : 0;
  for (int i = 0; i < rows; ++i) {
    std::string text;
    Role role = active ? Role::ActiveField : Role::Field;
    int idx = top + i;
    if (values && l && idx < int(l->order.size())) {
      ListNode n = l->order[std::size_t(idx)];
      text = NodeLabel(n, fl.display, width);
      if (ListNodeMarked(n)) role = Role::Marked;
      // Comes after the mark test, so the bar wins on a row both marked and selected. With
      // kFieldNoBar the mark stays visible.
      if (n == c.selected && !(fl.flags & kFieldNoBar))
        role = active ? Role::Selected : Role::ActiveField;
    }
    s.Put(f->window, fl.def.row + i, fl.def.col, Fit(text, width, false), role);
  }
}

void DrawTable(Form* f, Field& t, bool values, bool active, const EditView* ed) {
  auto& s = K().screen;
  SyncTable(t);
  // The table's bytes start with its 16-bit row count, so row 0 begins 2 bytes in.
  const std::uint8_t* base = f->data.data() + t.offset + 2;
  TableState& st = t.table;
  for (int i = 0; i < st.visible; ++i) {
    int r = st.top + i;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
      Field& col = t.columns[c];
      std::string text;
      Role role = Role::Field;
      bool cur_row = r == st.current && !(t.flags & kFieldNoBar);
      if (cur_row) role = Role::Selected;
      if (values && r < st.rows) {
        // Attributes lie row by row: with 3 columns, row 2 column 1 is entry 7. The row test above
        // keeps this to rows in use.
        std::uint8_t attr = t.attrs[std::size_t(r) * t.columns.size() + c];
        if (!(attr & kCellBlank) && !(col.flags & kFieldHidden))
          text = CellText(col, base + r * t.row_size + col.offset, col.def.width);
        if ((attr & kCellMarked) && !cur_row) role = Role::Marked;
      }
      // Stands outside the row test because the cursor may be on the empty row below the last,
      // where typed text must show before Commit adds the row.
      if (active && r == st.current && int(c) == st.column) {
        role = Role::ActiveField;
        if (ed && ed->active) text = Fit(ed->text, col.def.width, RightAligned(col.type));
      }
      std::string shown = Fit(text, col.def.width, false);
      // A mark is told by a sign as well as by its colour, for terminals without colour: the
      // marked cell's first column, when blank, shows a triangle.
      if (role == Role::Marked && !shown.empty() && shown[0] == ' ') shown[0] = '\x10';
      // A column's def.col counts from the window's edge, not the table's, as the cursor placement
      // in the run loop also assumes.
      s.Put(f->window, t.def.row + i, col.def.col, shown, role);
    }
  }
}

}  // namespace

// At width 6, the text "42" has a pad of 4, so cursor 1 lands in column 5, on the "2".
int EditColumn(const Field& f, const std::string& text, int cursor) {
  int pad = RightAligned(f.type) ? std::max(0, f.def.width - int(text.size())) : 0;
  return pad + cursor;
}

void DrawForm(Form* f, bool values, int active, const EditView* ed) {
  if (!f->window) return;
  auto& s = K().screen;
  Window* w = s.Find(f->window);
  if (!w) {
    f->window = 0;
    return;
  }
  // Clears first, then frame, labels and fields, so a field overwrites any label beneath it.
  s.Fill(f->window, 0, 0, w->rows, w->cols, ' ', Role::Normal);
  s.FrameBox(f->window, f->title);
  for (std::size_t i = 0; i < f->def.picture.size(); ++i)
    s.Put(f->window, int(i) + 1, 1, f->def.picture[i], Role::Label);
  for (auto& fl : f->fields) {
    if (fl.flags & kFieldHidden) continue;
    // Callers pass -1 when no field is being entered, which matches no index.
    bool is_active = fl.index == active;
    const std::uint8_t* p = f->data.data() + fl.offset;
    switch (fl.type) {
      case FieldType::Table:
        DrawTable(f, fl, values, is_active, ed);
        break;
      case FieldType::List:
        DrawList(f, fl, p, values, is_active);
        break;
      default: {
        std::string text = values ? CellText(fl, p, fl.def.width) : std::string();
        // Numbers stay right-aligned while they are typed, as they are shown.
        if (is_active && ed && ed->active)
          text = Fit(ed->text, fl.def.width, RightAligned(fl.type));
        std::string shown = text;
        shown.resize(std::size_t(fl.def.width), ' ');
        s.Put(f->window, fl.def.row, fl.def.col, shown,
              is_active                     ? Role::ActiveField
              : (fl.flags & kFieldReadOnly) ? Role::Label
                                            : Role::Field);
      }
    }
  }
}

}  // namespace zav::kit::detail

namespace zav::kit {

int FormDisplay(Form* form, int values) {
  if (!form || !detail::K().running) return 0;
  if (!detail::OpenFormWindow(form)) return 0;
  detail::DrawForm(form, values != 0, -1, nullptr);
  // A form shown for browsing is left with Esc; its own keys, when it names them, say more.
  if (!form->parent) {
    auto& screen = detail::K().screen;
    // Saved on the first display only. A second one would otherwise store this form's own keys as
    // the line to bring back.
    if (!form->keys_saved) form->keys_before = screen.HelpKeys();
    form->keys_saved = true;
    screen.HelpKeys(form->def.keys.empty() ? detail::HelpText("view_keys") : form->def.keys);
  }
  return form->window;
}

void FormRedraw() {
  Form* f = detail::K().current_form;
  if (!f || !f->window) return;
  // DrawForm skips hidden fields, so a hidden table is synced only by this loop.
  for (auto& fl : f->fields)
    if (fl.type == FieldType::Table) {
      detail::SyncTable(fl);
    }
  detail::DrawForm(f, true, -1, nullptr);
  ScreenUpdate();
}

}  // namespace zav::kit
