// Building blocks of the form data records that the careers screens exchange with the screen
// kit: list cells, DATE and TIME words.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zav {

#pragma pack(push, 1)
// A list field inside a form buffer: a 32-bit handle of the selected element (the kit's
// element handle, 0 for none) followed by list state that only the kit reads.
struct FormListSlot {
  std::uint32_t selected;
  std::uint8_t state[24];
};
// DATE: year, month, day.
struct FormDate {
  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
};
// TIME: hours, minutes, seconds.
struct FormTime {
  std::int16_t hours;
  std::int16_t minutes;
  std::int16_t seconds;
};
#pragma pack(pop)

static_assert(sizeof(FormListSlot) == 28);
static_assert(offsetof(FormListSlot, selected) == 0);
static_assert(offsetof(FormListSlot, state) == 4);
static_assert(sizeof(FormDate) == 6);
static_assert(offsetof(FormDate, year) == 0);
static_assert(offsetof(FormDate, month) == 2);
static_assert(offsetof(FormDate, day) == 4);
static_assert(sizeof(FormTime) == 6);
static_assert(offsetof(FormTime, hours) == 0);
static_assert(offsetof(FormTime, minutes) == 2);
static_assert(offsetof(FormTime, seconds) == 4);

// The position a list shows after stepping `steps` times from its first element, stopping at
// the last one; -1 for an empty list.
inline int stepped_position(int steps, int list_size) {
  if (list_size <= 0) return -1;
  if (steps <= 0) return 0;
  return steps < list_size ? steps : list_size - 1;
}

}  // namespace zav
