// The route list screen of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::route_list(Session& s) { Screens::route_list(s); }

void bind_route_procedures(Session&) {}

}  // namespace zav
