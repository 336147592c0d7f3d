// Drawing of forms and their fields into the form's window.
#pragma once
#include <string>

#include "kit/internal.hpp"

namespace zav::kit::detail {

// What the line editor shows in place of the active field's (or cell's) value.
struct EditView {
  bool active = false;
  std::string text;
  int cursor = 0;
};

void SyncTable(Field& fl);
// Opens the window when needed (false when it does not fit).
bool OpenFormWindow(Form* f);
void DrawForm(Form* f, bool values, int active, const EditView* ed);
std::string CellText(const Field& def_field, const std::uint8_t* p, int width);
// Column of the editor's cursor inside the field: numbers are typed right-aligned.
int EditColumn(const Field& f, const std::string& text, int cursor);
// Keeps a table's current row in view.
void ScrollTable(Field& t);

}  // namespace zav::kit::detail
