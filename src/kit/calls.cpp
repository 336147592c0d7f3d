// Calls into the program's routines, each checked for the kind of routine it expects, and the
// description procedures the kit supplies.
#include "kit/internal.hpp"

namespace zav::kit {
namespace detail {

template <class F, class... A>
int Call(const UserProcedure* p, int fallback, A... a) {
  if (!p) return fallback;
  auto f = std::get_if<F>(&p->routine);
  if (!f || !*f) return fallback;
  return (*f)(p->context, a...);
}

int CallForm(const UserProcedure* p, Form* form, int completion, void* args, int fallback) {
  return Call<FormProc>(p, fallback, form, completion, args);
}
int CallField(const UserProcedure* p, Field* field, void* value, int mode, int fallback) {
  return Call<FieldProc>(p, fallback, field, value, mode);
}
int CallTable(const UserProcedure* p, Field* table, int row, int fallback) {
  return Call<TableProc>(p, fallback, table, row);
}
int CallEdit(const UserProcedure* p, char* text, int byte, void* args, int fallback) {
  return Call<EditProc>(p, fallback, text, byte, args);
}
int CallDisplay(const UserProcedure* p, ListNode node, char* buf, int size) {
  return Call<DisplayProc>(p, -1, node, 0, buf, size);
}
int CallList(const UserProcedure* p, int action, ListNode* node, void* args, int fallback) {
  return Call<ListProc>(p, fallback, action, node, args);
}
int CallMenu(const UserProcedure* p, Menu* menu, std::span<const std::int32_t> state) {
  return Call<MenuProc>(p, 0, menu, state);
}
void CallDescription(const UserProcedure* p, std::string_view text) {
  if (!p) {
    default_entry_proc(nullptr, text);
    return;
  }
  Call<DescriptionProc>(p, 0, text);
}

}  // namespace detail

int default_entry_proc(void*, std::string_view text) {
  detail::SetHelp(text.empty() ? std::string_view(detail::K().default_help) : text);
  return 0;
}

int lotus_entry_proc(void*, std::string_view text) {
  // The line under the menu bar: drawn in the topmost window that spans the screen's width,
  // else on the help line.
  auto& k = detail::K();
  if (k.title_window) {
    Window* w = k.screen.Find(k.title_window);
    if (w && w->rows >= 2) {
      k.screen.Fill(k.title_window, 1, 0, 1, w->cols, ' ', Role::Help);
      k.screen.Put(k.title_window, 1, 1, text, Role::Help);
      return 0;
    }
  }
  return default_entry_proc(nullptr, text);
}

}  // namespace zav::kit
