// The line editor of textual fields and cells (numbers, text, dates, times), and the field's edit
// procedure that may replace what was typed.
#include <algorithm>
#include <cstring>

#include "kit/form_run.hpp"
#include "kit/form_value.hpp"

namespace zav::kit::run {
using detail::K;

bool TextKey(Run& r, Field* t, const Event& ev) {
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

void EditProcedure(Run& r, Field* t) {
  char buf[kEditTextSize];
  std::memset(buf, 0, sizeof buf);
  std::memcpy(buf, r.text.data(), std::min(r.text.size(), sizeof buf - 1));
  int res = detail::CallEdit(t->edit, buf, int(t->type), r.args, 0);
  FormSetCurrent(r.f);
  Help(r);  // a form the procedure ran has left its own help line
  if (res) {
    buf[sizeof buf - 1] = 0;
    r.text = buf;
    r.cursor = int(r.text.size());
    r.dirty = true;
    r.fresh = true;
  }
}

}  // namespace zav::kit::run
