// The route editor of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::route_edit(Session& s) { return Screens::route_edit(s); }

void bind_routeedit_procedures(Session&) {}

}  // namespace zav
