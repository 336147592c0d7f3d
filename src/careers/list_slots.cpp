// List cells of the careers form records over the kit's lists. The cell's header is copied out
// and back so that no reference into a packed record reaches the kit.
#include "careers/list_slots.hpp"

#include <cstring>

#include "kit/kit.hpp"

namespace zav {
namespace {

static_assert(sizeof(kit::ChoiceCell) == sizeof(FormListSlot));
static_assert(sizeof(kit::ListState) == sizeof(FormListSlot::state));

// Makes the cell's list current, creating one when the cell holds none.
void select_list(FormListSlot& slot) {
  kit::ListHeader h;
  std::memcpy(&h, slot.state, sizeof h);
  kit::ListSelect(&h);
  std::memcpy(slot.state, &h, sizeof h);
}

void save_list(FormListSlot& slot) {
  kit::ListHeader h;
  std::memcpy(&h, slot.state, sizeof h);
  kit::ListSave(&h);
  std::memcpy(slot.state, &h, sizeof h);
}

// Runs `fn` with the cell's list current and the previous current list restored afterwards.
template <class Fn>
auto with_list(FormListSlot& slot, Fn fn) {
  kit::ListPush();
  select_list(slot);
  auto result = fn();
  kit::ListPop();
  return result;
}

void set_chosen(FormListSlot& slot, std::uint32_t chosen) {
  kit::ListState st;
  std::memcpy(&st, slot.state, sizeof st);
  st.chosen = chosen;
  std::memcpy(slot.state, &st, sizeof st);
}

void clear_list() {
  while (kit::ListNode n = kit::ListFirst()) kit::ListDelete(n);
}

}  // namespace

int slot_count(FormListSlot& slot) {
  return with_list(slot, [] { return kit::ListCount(); });
}

int slot_position(FormListSlot& slot) {
  const kit::ListNode selected = slot.selected;
  return with_list(slot, [&] { return kit::ListIndexOf(selected); });
}

void slot_select(FormListSlot& slot, int position) {
  slot.selected = with_list(slot, [&] { return position < 0 ? 0u : kit::ListNth(position); });
  set_chosen(slot, 0);
}

bool slot_chosen(const FormListSlot& slot) {
  kit::ListState st;
  std::memcpy(&st, slot.state, sizeof st);
  return st.chosen != 0;
}

void slot_fill(FormListSlot& slot, const std::vector<AirportListEntry>& airports) {
  with_list(slot, [&] {
    clear_list();
    for (const AirportListEntry& a : airports) kit::ListInsert(0, a.code, a.name);
    save_list(slot);
    return 0;
  });
  slot.selected = 0;
}

void slot_fill(FormListSlot& slot, const std::vector<std::string>& texts) {
  with_list(slot, [&] {
    clear_list();
    for (const std::string& t : texts) kit::ListInsert(0, t);
    save_list(slot);
    return 0;
  });
  slot.selected = 0;
}

}  // namespace zav
