// The line editor of textual fields and cells (numbers, text, dates, times), and the field's edit
// procedure that may replace what was typed.
#include <algorithm>
#include <cstring>

#include "kit/form_run.hpp"
#include "kit/form_value.hpp"

namespace zav::kit::run {
using detail::K;

namespace {

// Dates and times are typed over a fixed mask whose separators stay in place.
std::string MaskOf(const Field* t) {
  if (t->type == FieldType::Date) return "####-##-##";
  // An edit limit below 8 has no room for seconds, so the time stops at the minutes.
  return detail::EditLimit(t->def, t->type, t->size) < 8 ? "##:##" : "##:##:##";
}

bool IsSeparatorChar(int ch) {
  return ch == '-' || ch == '/' || ch == '.' || ch == ':';
}

// Overwrites digits in place, so the text keeps the length of the mask and the cursor runs from 0
// to n, where n is past the last digit. Characters are consumed even when refused; keys not
// handled here return false.
bool MaskedKey(Run& r, Field* t, const Event& ev) {
  const std::string mask = MaskOf(t);
  const int n = int(mask.size());
  auto separator_at = [&](int i) { return i >= 0 && i < n && mask[std::size_t(i)] != '#'; };
  if (int(r.text.size()) != n) r.text.resize(std::size_t(n), ' ');
  if (ev.kind == kEventChar) {
    if (!detail::AllowedChar(t->type, ev.code)) return true;
    if (r.fresh) {  // the first character typed replaces the value, the separators stay
      for (int i = 0; i < n; ++i)
        r.text[std::size_t(i)] = separator_at(i) ? mask[std::size_t(i)] : ' ';
      r.cursor = 0;
    }
    r.fresh = false;
    if (IsSeparatorChar(ev.code)) {
      // After a part is full the cursor rests on its separator, so typing the separator just steps
      // over it.
      if (separator_at(r.cursor)) {
        ++r.cursor;
        return true;
      }
      // A separator typed within a part ends it: its digits move right, filled with zeros.
      int start = r.cursor;
      while (start > 0 && !separator_at(start - 1)) --start;
      int end = r.cursor;
      while (end < n && !separator_at(end)) ++end;
      // Nothing typed in this part yet, or it is the last part with no separator behind it: the
      // character is ignored.
      if (start == r.cursor || end >= n) return true;
      std::string digits = r.text.substr(std::size_t(start), std::size_t(r.cursor - start));
      // In a date, 3 typed at position 5 and then a separator gives start 5, end 7 and the digits
      // 03; the cursor goes to 8, the first digit of the day.
      digits.insert(0, std::size_t(end - start) - digits.size(), '0');
      r.text.replace(std::size_t(start), digits.size(), digits);
      r.cursor = end + 1;
      r.dirty = true;
      return true;
    }
    // A digit typed on a separator belongs to the next part.
    if (separator_at(r.cursor)) ++r.cursor;
    if (r.cursor >= n) return true;
    r.text[std::size_t(r.cursor++)] = char(ev.code);
    r.dirty = true;
    return true;
  }
  if (ev.kind != kEventKey) return false;
  switch (ev.code) {
    case key::Back:
      r.fresh = false;
      // Step over the separator first, so that Back at position 5 of a date blanks the digit at 3
      // and leaves the separator at 4.
      if (r.cursor > 0 && separator_at(r.cursor - 1)) --r.cursor;
      if (r.cursor > 0) {
        r.text[std::size_t(--r.cursor)] = ' ';
        r.dirty = true;
      }
      return true;
    case key::Delete:
      r.fresh = false;
      if (r.cursor < n && !separator_at(r.cursor)) {
        r.text[std::size_t(r.cursor)] = ' ';
        r.dirty = true;
      }
      return true;
    case key::Left:
      r.fresh = false;
      r.cursor = std::max(0, r.cursor - 1);
      if (separator_at(r.cursor) && r.cursor > 0) --r.cursor;
      return true;
    case key::Right:
      r.fresh = false;
      r.cursor = std::min(n, r.cursor + 1);
      if (separator_at(r.cursor)) ++r.cursor;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Edits free text by inserting at the cursor, and passes dates and times to MaskedKey. While fresh
// is set, the first accepted character replaces the whole value; any editing or cursor key clears
// it and keeps the text. Up, Down and the like return false, so a table can use them to move.
bool TextKey(Run& r, Field* t, const Event& ev) {
  if (t->type == FieldType::Date || t->type == FieldType::Time) return MaskedKey(r, t, ev);
  int limit = detail::EditLimit(t->def, t->type, t->size);
  if (ev.kind == kEventChar) {
    if (!detail::AllowedChar(t->type, ev.code)) return true;
    if (r.fresh) {
      r.text.clear();
      r.cursor = 0;
    }
    r.fresh = false;
    // Full text swallows the character rather than pushing others out.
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
  // One byte less than the buffer is copied, so the text handed over always ends in a zero.
  std::memcpy(buf, r.text.data(), std::min(r.text.size(), sizeof buf - 1));
  int res = detail::CallEdit(t->edit, buf, int(t->type), r.args, 0);
  // The procedure may have run another form, which would have become the current one.
  FormSetCurrent(r.f);
  Help(r);  // a form the procedure ran has left its own help line
  if (res) {
    // The procedure may have filled the buffer to its last byte.
    buf[sizeof buf - 1] = 0;
    r.text = buf;
    r.cursor = int(r.text.size());
    r.dirty = true;
    // The next typed character replaces the returned text as a whole.
    r.fresh = true;
  }
}

}  // namespace zav::kit::run
