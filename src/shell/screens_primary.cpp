// The primary-airport editor of the main commands, on the session's simulator tables.
#include "shell/program_screens.hpp"
#include "simdata/primary_airport_screen.hpp"

namespace zav {
namespace {

// What the editor's procedures are bound to; it lives as long as the procedure table.
PrimaryAirportScreen& primary_screen(Session& s) {
  static PrimaryAirportScreen screen;
  screen.tables = &s.simulator;
  return screen;
}

}  // namespace

int ProgramScreens::edit_primary_airport(Session& s) {
  return zav::edit_primary_airport(primary_screen(s));
}

void bind_primary_procedures(Session& s) {
  zav::bind_primary_procedures(primary_screen(s));
}

}  // namespace zav
