// FormRun: the modal loop of a form. It draws the form, takes one event at a time and hands it to
// the keys that end the run, to the current field's kind (field_*.cpp), or to the moves between
// fields (form_focus.cpp); repeated while the form's exit procedure asks for another run.
#include "kit/form_run.hpp"

#include <vector>

#include "kit/form_draw.hpp"

namespace zav::kit {
using detail::K;

namespace run {
namespace {

// Draws the form with the editor's text in the current field and places the cursor.
void Show(Run& r) {
  Form* f = r.f;
  FormSetCurrent(f);
  detail::EditView view;
  view.active = r.editing;  // a fresh editor shows the value as it will be edited
  view.text = r.text;
  view.cursor = r.cursor;
  detail::DrawForm(f, true, f->current, &view);
  Field& fl = f->fields[std::size_t(f->current)];
  std::uint8_t* p;
  Field* t = Target(r, &p);
  int at = r.editing && t ? detail::EditColumn(*t, r.text, r.cursor) : 0;
  int row = f->row + fl.def.row, col = f->col + fl.def.col + at;
  if (fl.type == FieldType::Table && !fl.columns.empty()) {
    row = f->row + fl.def.row + fl.table.current - fl.table.top;
    col = f->col + fl.columns[std::size_t(fl.table.column)].def.col + at;
  }
  K().screen.Cursor(row, col, r.editing);
}

// A left click enters the field under it (and the row of a table).
void Click(Run& r, const Event& ev) {
  Form* f = r.f;
  for (auto& other : f->fields) {
    if (!Enterable(other)) continue;
    Rect rc = FieldRect(&other);
    if (!rc.Contains(ev.row, ev.col)) continue;
    if (other.index != f->current) {
      if (!LeaveTarget(r, key::Nothing, false)) return;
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
    return;
  }
}

// Whether the run holds changes: the form's bytes, a sub-form or list, or text being typed.
bool HoldsChanges(const Run& r) {
  return (r.snapshot && r.f->data != *r.snapshot) || r.sub_changed || (r.editing && r.dirty);
}

// Leaving an editor that asks first: true to drop its changes and leave. With the input at its
// end nobody can answer: the changes are dropped, so a scripted run always ends.
bool MayLeave(Run& r) {
  if (!r.f->def.ask_drop || !HoldsChanges(r)) return true;
  std::string saved = K().slot;
  K().slot = K().lib.Text("drop_question", "Drop the changes?");
  const int answer = MessageAsk(kMessageSlot, kCentre, kCentre, 0, 4, -1);
  K().slot = saved;
  FormSetCurrent(r.f);
  Help(r);
  return answer == 1 || K().input_ended;
}

enum class Ending { None, Stay, End };

// The form's exit keys and Accept. An accepting key ends the run only when the current field
// can be left and every value passes its check.
Ending EndingKey(Run& r, const Event& ev, int code, int* completion) {
  if (ev.kind != kEventKey) return Ending::None;
  for (auto& ek : r.f->def.exit_keys) {
    if (ek.key != code) continue;
    if (ek.accept && (!LeaveTarget(r, code, false) || !CheckAll(r))) return Ending::Stay;
    *completion = ek.code;
    return Ending::End;
  }
  if (code != key::Accept) return Ending::None;
  if (!LeaveTarget(r, code, false) || !CheckAll(r)) return Ending::Stay;
  *completion = 0;
  return Ending::End;
}

// The key of the current field's kind; false when the kind does not use it.
bool FieldKey(Run& r, Field& fl, Field* t, std::uint8_t* p, const Event& ev, int* code) {
  if (fl.type == FieldType::Table) return TableFieldKey(r, fl, t, p, ev, code);
  if (r.editing) return TextKey(r, t, ev);
  switch (t->type) {
    case FieldType::YesNo:
      return YesNoKey(p, ev);
    case FieldType::Choice:
      return ChoiceKey(r, t, p, ev);
    case FieldType::List:
      return ListKey(r, t, p, ev);
    case FieldType::SubForm:
      if (*code != key::Enter) return false;
      OpenSub(r, p);
      return true;
    default:
      return false;
  }
}

// The loop of one run; returns the completion before the exit procedure.
int Loop(Run& r) {
  Form* f = r.f;
  if (!Enterable(f->fields[std::size_t(f->current)])) f->current = NextField(f, f->current, 1);
  EnterField(r, f->current);
  for (;;) {
    Show(r);
    Event ev;
    EventGet(ev);
    Field& fl = f->fields[std::size_t(f->current)];
    std::uint8_t* p;
    Field* t = Target(r, &p);
    if (!t) return kCompletionNoFields;
    if (ev.kind == kEventMouse) {
      if (ev.button == 2 && MayLeave(r)) return kCompletionAbandoned;
      if (ev.button == 1) Click(r, ev);
      continue;
    }
    int code = ev.kind == kEventKey ? ev.code : -1;
    if (code == key::Leave) {
      if (MayLeave(r)) return kCompletionAbandoned;
      continue;
    }
    int completion = 0;
    Ending e = EndingKey(r, ev, code, &completion);
    if (e == Ending::End) return completion;
    if (e == Ending::Stay) continue;
    if (code == key::Edit && t->edit && r.editing) {
      EditProcedure(r, t);
      continue;
    }
    if (FieldKey(r, fl, t, p, ev, &code)) continue;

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
}  // namespace run

int FormRun(Form* form, void* args) {
  if (!form || !K().running) return kCompletionNoWindow;
  bool any = false;
  for (auto& fl : form->fields) any = any || run::Enterable(fl);
  if (form->fields.empty() || !any) return kCompletionNoFields;
  bool opened = false;
  if (!form->window) {
    if (!detail::OpenFormWindow(form)) return kCompletionNoWindow;
    opened = true;
  }
  Form* previous = FormSetCurrent(form);
  detail::KeysScope keys(form->def.keys.empty() ? detail::HelpText("form_keys") : form->def.keys);
  std::vector<std::uint8_t> snapshot = form->data;
  run::Run r;
  r.f = form;
  r.args = args;
  r.snapshot = &snapshot;
  detail::CallForm(form->entry, form, 0, args, 0);
  int completion;
  for (;;) {
    completion = run::Loop(r);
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
