// The pilot log and results screens of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::browse_flights(Session& s) { Screens::browse_flights(s); }
void ProgramScreens::browse_results(Session& s) { Screens::browse_results(s); }
int ProgramScreens::edit_flights(Session& s) { return Screens::edit_flights(s); }
int ProgramScreens::edit_results(Session& s) { return Screens::edit_results(s); }

void bind_pilot_procedures(Session&) {}

}  // namespace zav
