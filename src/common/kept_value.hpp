// Storing back a value that a screen shows through a conversion (pounds of stored kilograms, feet
// of stored metres, degrees of 1/182-degree headings, ...). Such conversions lose a little on the
// way there and back, so a stored value would drift on every accepted edit. Every store of a
// converted field goes through kept_value: the stored value stays exactly as it was unless what
// the screen shows for it was changed, and only a changed value is converted.
#pragma once
#include <cmath>
#include <functional>

namespace zav {

// `stored` when `shown` is what `to_shown(stored)` shows, else `from_shown(shown)`. `same` says
// whether two shown values look alike on the screen (plain equality by default). Both values are
// taken by copy: they are often members of packed form records.
template <class Raw, class Shown, class ToShown, class FromShown, class Same = std::equal_to<>>
Raw kept_value(Raw stored, Shown shown, ToShown&& to_shown, FromShown&& from_shown,
               Same&& same = {}) {
  if (same(to_shown(stored), shown)) return stored;
  return static_cast<Raw>(from_shown(shown));
}

// Decimal values look alike when they show the same text at the field's number of decimals.
struct SameAtDecimals {
  int decimals = 0;
  bool operator()(double a, double b) const {
    const double scale = std::pow(10.0, decimals);
    return std::llround(a * scale) == std::llround(b * scale);
  }
};

}  // namespace zav
