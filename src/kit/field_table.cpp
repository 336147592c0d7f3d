// Table fields: the cell cursor over rows and columns, the empty row below the last, rows
// inserted and deleted, marks; the keys of the cell's own kind go to that kind's handler.
#include <algorithm>

#include "kit/form_draw.hpp"
#include "kit/form_run.hpp"

namespace zav::kit::run {

namespace {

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

}  // namespace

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

bool TableFieldKey(Run& r, Field& fl, Field* t, std::uint8_t* p, const Event& ev, int* code) {
  // The cell's own kind first.
  if (r.editing) {
    if (TextKey(r, t, ev)) return true;
  } else if (t->type == FieldType::YesNo) {
    if (YesNoKey(p, ev)) return true;
  } else if (t->type == FieldType::Choice) {
    if (ChoiceKey(r, t, p, ev)) return true;
  } else if (t->type == FieldType::SubForm && *code == key::Enter) {
    OpenSub(r, p);
    return true;
  }
  int leave;
  if (*code == key::Enter) {
    // Enter moves to the next cell, from the last column to the first of the next row.
    TableMove(r, fl, 0, 1, *code, &leave);
    if (leave > 0) {
      int lr;
      TableMove(r, fl, 1, -fl.table.column, *code, &lr);
    }
    return true;
  }
  if (TableKey(r, fl, ev, &leave)) {
    if (leave == 0) return true;
    *code = leave > 0 ? key::Next : key::Previous;
  }
  return false;
}

}  // namespace zav::kit::run
