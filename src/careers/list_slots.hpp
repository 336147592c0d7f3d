// The kit lists behind the list cells of the careers form records: filling them and reading the
// position of the selected element. Each call keeps the kit's current list as it found it.
#pragma once
#include <string>
#include <vector>

#include "careers/airport_lists.hpp"
#include "careers/form_types.hpp"

namespace zav {

// Number of elements in the cell's list (0 when it has none yet).
int slot_count(FormListSlot& slot);
// 0-based position of the selected element; -1 when nothing (or a stray handle) is selected.
int slot_position(FormListSlot& slot);
// Selects the element at `position` (none when it is negative or past the end), as the program's
// own selection: the cell counts as not chosen by the user.
void slot_select(FormListSlot& slot, int position);
// Whether the user has chosen a value in the cell since slot_select put it.
bool slot_chosen(const FormListSlot& slot);
// Replaces the list's elements: airports carry the code as text and the name as data.
void slot_fill(FormListSlot& slot, const std::vector<AirportListEntry>& airports);
void slot_fill(FormListSlot& slot, const std::vector<std::string>& texts);

}  // namespace zav
