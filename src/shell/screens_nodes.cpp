// The node browser and node editor of the main commands.
#include "kit/kit.hpp"
#include "network/node_screens.hpp"
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::node_browse(Session& s) {
  zav::node_browse(kit::KitLibrary(), s.nodes);
}
int ProgramScreens::node_edit(Session& s) {
  return zav::node_edit(kit::KitLibrary(), s.nodes);
}

void bind_node_procedures(Session&) {}

}  // namespace zav
