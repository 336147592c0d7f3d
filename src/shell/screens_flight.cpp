// The flight-planning screens of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::ask_departure_destination(Session& s) {
  return Screens::ask_departure_destination(s);
}
void ProgramScreens::plan_fuel(Session& s) { Screens::plan_fuel(s); }

void bind_flight_procedures(Session&) {}

}  // namespace zav
