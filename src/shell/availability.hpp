// Which entries of the four submenus of "main" can be chosen, from the loop's state.
#pragma once
#include <cstdint>
#include <span>

namespace zav {

// The state arguments the main menu runs with, in their order: the five of the command loop and
// whether the navigation log has a plan to show.
struct MenuState {
  std::uint16_t career_flags = 0;
  std::uint16_t pilot_flags = 0;
  std::uint16_t two_airports = 0;  // 1 when departure and destination differ
  std::uint16_t distance = 0;      // the flight-plan request's distance
  std::uint16_t network_flags = 0;
  std::uint16_t plan_made = 0;  // 1 when a fuel plan was made for the current request
};

// Sets or clears bit 0 (unavailable) of the flag bytes of a submenu recognised by the
// MenuCommand of its first entry; positions count from 0, separators included. Other menus are
// left as they are.
void apply_menu_availability(int first_command, std::span<std::uint8_t> entry_flags,
                             const MenuState& state);

}  // namespace zav
