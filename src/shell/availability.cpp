// The availability rules of the main menu.
#include "shell/availability.hpp"

#include "shell/session.hpp"

namespace zav {
namespace {
// Turns the loop's state into bit 0 of each menu entry's flag byte. The submenu is recognised by
// its first command, and each rule passes a position and a condition to one helper, which keeps
// the other bits and ignores positions past the end of a shorter menu.
void set_available(std::span<std::uint8_t> flags, std::size_t position, bool available) {
  if (position >= flags.size()) return;
  flags[position] = std::uint8_t(flags[position] & ~1u);
  if (!available) flags[position] |= 1;
}
}  // namespace

void apply_menu_availability(int first_command, std::span<std::uint8_t> flags,
                             const MenuState& st) {
  switch (first_command) {
    case 10:
      set_available(flags, 2, st.career_flags & record_edited);
      set_available(flags, 3, st.career_flags & record_edited);
      set_available(flags, 5, st.career_flags & career_changed);
      break;
    case 20:
      for (std::size_t p : {1, 2, 3, 4}) set_available(flags, p, st.pilot_flags & pilot_loaded);
      set_available(flags, 6, st.pilot_flags & pilot_changed);
      break;
    case 30:
      set_available(flags, 2, st.two_airports != 0);
      set_available(flags, 3, st.two_airports != 0 && st.distance != 0);
      set_available(flags, 4, st.two_airports != 0 && st.plan_made != 0);  // navigation log
      break;
    case 51:
      for (std::size_t p : {6, 7, 10, 11})
        set_available(flags, p, !(st.network_flags & simulator_unusable));
      // Only the low seven bits count as something to save: flags of 0x80 alone give 0 and leave
      // the entry unavailable.
      set_available(flags, 9, st.network_flags & 0x7f);
      break;
    default:
      break;
  }
}

}  // namespace zav
