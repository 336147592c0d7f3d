// The route editor of the main commands.
#include "network/route_edit_screen.hpp"
#include "screen/procedures.hpp"
#include "shell/program_screens.hpp"

namespace zav {
namespace {

// The edit pair and the NodeChoiceList live as long as the run, so the pair preselects the lists
// the next time the editor opens.
RouteEditState route_edit_state;

constexpr int kMsgRouteStored = 287;

}  // namespace

int ProgramScreens::route_edit(Session& s) {
  return zav::route_edit(route_edit_state, s.routes_bak ? &*s.routes_bak : nullptr, s.nodes,
                         s.airports, scenery_variation(s.simulator.scenery));
}

// A stored route is said at once: the route list reads the saved route file, so it shows the
// route only after the network is saved. The shell marks the change first, so that leaving from
// the notice still names it.
void ProgramScreens::route_stored(Session&) {
  kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kMsgRouteStored,
                  {route_edit_state.from_code, route_edit_state.to_code});
}

void bind_routeedit_procedures(Session&) {
  bind_user_procedure("ins_edroute", kit::TableProc(&ins_edroute), &route_edit_state);
}

}  // namespace zav
