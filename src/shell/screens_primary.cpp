// The primary-airport editor of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::edit_primary_airport(Session& s) { return Screens::edit_primary_airport(s); }

void bind_primary_procedures(Session&) {}

}  // namespace zav
