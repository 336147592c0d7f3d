// Choice fields and cells: a value picked from a list by Left/Right, type-ahead or a drop-down.
// The selection and type-ahead helpers serve list fields too.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "kit/bytes.hpp"
#include "kit/form_draw.hpp"
#include "kit/form_run.hpp"

namespace zav::kit::run {
using detail::K;

namespace {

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

}  // namespace

ChoiceCell GetCell(const std::uint8_t* p) {
  ChoiceCell c;
  std::memcpy(&c, p, sizeof c);
  return c;
}

// A value chosen in a table's empty row below the last makes that row part of the table.
void GrowToCurrentRow(Run& r) {
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  if (fl.type != FieldType::Table) return;
  TableState& s = fl.table;
  if (s.current < s.rows || s.rows >= s.max_rows) return;
  s.rows = s.current + 1;
  put_u16(r.f->data.data() + fl.offset, std::uint16_t(s.rows));
}

// Selection of a choice or list value changed: store it and tell the list procedure.
void Select(Run& r, Field* t, std::uint8_t* p, ListNode n, bool chosen) {
  GrowToCurrentRow(r);
  ChoiceCell c = GetCell(p);
  if (chosen && n) c.state.chosen = 1;
  if (c.selected == n) {
    std::memcpy(p, &c, sizeof c);
    return;
  }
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

int Step(detail::ListObj* l, ListNode cur, int delta) {
  if (!l || l->order.empty()) return -1;
  auto it = std::find(l->order.begin(), l->order.end(), cur);
  int i = it == l->order.end() ? 0 : int(it - l->order.begin());
  return std::clamp(i + delta, 0, int(l->order.size()) - 1);
}

// A typed character extends the type-ahead text; the first element it leads to is selected, and
// a character that leads nowhere is dropped again.
bool TypeAheadSelect(Run& r, Field* t, std::uint8_t* p, const ChoiceCell& c, int ch,
                     bool chosen) {
  r.prefix += char(ch);
  ListNode n = TypeAhead(c.state.header.list, r.prefix, t->display);
  if (n)
    Select(r, t, p, n, chosen);
  else
    r.prefix.pop_back();
  return true;
}

bool ChoiceKey(Run& r, Field* t, std::uint8_t* p, const Event& ev) {
  ChoiceCell c = GetCell(p);
  detail::ListObj* l = detail::FindList(c.state.header.list);
  if (ev.kind == kEventChar) return TypeAheadSelect(r, t, p, c, ev.code, true);
  if (ev.kind != kEventKey) return false;
  switch (ev.code) {
    case key::Back:
      if (!r.prefix.empty()) r.prefix.pop_back();
      return true;
    case key::Left:
    case key::Right: {
      int i = Step(l, c.selected, ev.code == key::Left ? -1 : 1);
      if (i >= 0) Select(r, t, p, l->order[std::size_t(i)], true);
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
      if (n) Select(r, t, p, n, true);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zav::kit::run
