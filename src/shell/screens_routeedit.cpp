// The route editor of the main commands.
#include "network/route_edit_screen.hpp"
#include "screen/procedures.hpp"
#include "shell/program_screens.hpp"

namespace zav {
namespace {

// The edit pair and the NodeChoiceList live as long as the run, so the pair preselects the lists
// the next time the editor opens.
RouteEditState route_edit_state;

}  // namespace

int ProgramScreens::route_edit(Session& s) {
  return zav::route_edit(route_edit_state, s.routes_bak ? &*s.routes_bak : nullptr, s.nodes,
                         s.airports, scenery_variation(s.simulator.scenery));
}

void bind_routeedit_procedures(Session&) {
  bind_user_procedure("ins_edroute", kit::TableProc(&ins_edroute), &route_edit_state);
}

}  // namespace zav
