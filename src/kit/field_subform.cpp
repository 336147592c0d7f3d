// Sub-form fields and cells: Enter runs the form they hold.
#include "kit/bytes.hpp"
#include "kit/form_run.hpp"

namespace zav::kit::run {

// Runs a sub-form from its field or cell; the parent counts its changes as its own.
void OpenSub(Run& r, std::uint8_t* p) {
  Form* s = FormFromHandle(get_u32(p));
  if (!s) return;
  int c = FormRun(s, r.args);
  if (c & kCompletionChanged) r.sub_changed = true;
  FormSetCurrent(r.f);
  Help(r);  // the sub-form's run ended with the default help line; show this field's again
}

}  // namespace zav::kit::run
