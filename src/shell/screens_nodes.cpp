// The node browser and node editor of the main commands.
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::node_browse(Session& s) { Screens::node_browse(s); }
int ProgramScreens::node_edit(Session& s) { return Screens::node_edit(s); }

void bind_node_procedures(Session&) {}

}  // namespace zav
