// The flight-planning screens of the main commands.
#include "careers/depdest_screen.hpp"
#include "careers/fuel_screen.hpp"
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::ask_departure_destination(Session& s) {
  return zav::ask_departure_destination(s.plan_request, s.airports);
}
// The plan shown last is kept for the navigation log.
void ProgramScreens::plan_fuel(Session& s) {
  bool limit300 = false;
  s.navlog_level =
      zav::plan_fuel(s.plan_request, s.settings.print_destination, s.settings.form_feed, &limit300,
                     s.plan_distance_doubtful);
  s.navlog_limit300 = limit300;
  s.navlog_request = s.plan_request;
}

void bind_flight_procedures(Session&) {}

}  // namespace zav
