// The flight-planning screens of the main commands.
#include "careers/depdest_screen.hpp"
#include "careers/fuel_screen.hpp"
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::ask_departure_destination(Session& s) {
  return zav::ask_departure_destination(s.plan_request, s.airports);
}
void ProgramScreens::plan_fuel(Session& s) {
  zav::plan_fuel(s.plan_request, s.settings.print_destination, s.settings.form_feed);
}

void bind_flight_procedures(Session&) {}

}  // namespace zav
