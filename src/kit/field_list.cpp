// List fields: a list shown in rows with a bar; moving, marking, and Insert/Delete handed to the
// program's list procedure.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/form_run.hpp"

namespace zav::kit::run {
using detail::K;

bool ListKey(Run& r, Field* t, std::uint8_t* p, const Event& ev) {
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
      const std::vector<ListNode> before = l ? l->order : std::vector<ListNode>{};
      ListPush();
      K().current_list = c.state.header.list;
      ListNode ref = c.selected;
      detail::CallList(t->list_proc, action, &ref, r.args, 0);
      ListPop();
      // The program may have changed the list: keep the selection on an element of it.
      l = detail::FindList(c.state.header.list);
      // An element added or taken away is a change of the form, even when the selection and so
      // the form's bytes stay as they were.
      if ((l ? l->order : std::vector<ListNode>{}) != before) r.sub_changed = true;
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

}  // namespace zav::kit::run
