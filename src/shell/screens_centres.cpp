// The control-centre editor of the main commands, and the coordinate fields' procedures.
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::edit_control_centres(Session& s) { return Screens::edit_control_centres(s); }

void bind_centre_procedures(Session&) {}

}  // namespace zav
