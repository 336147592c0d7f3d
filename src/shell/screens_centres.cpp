// The control-centre editor of the main commands, and the coordinate fields' procedures.
#include "shell/program_screens.hpp"
#include "simdata/centre_screen.hpp"
#include "simdata/coordinate_procs.hpp"

namespace zav {
namespace {

// What the centre editor and the coordinate fields reach while their forms run; pointed at the
// run's session when the procedures are bound.
struct CentreProcedures {
  CentreScreenContext centres;
  CoordinateContext coordinates;
};

CentreProcedures& procedures() {
  static CentreProcedures p;
  return p;
}

}  // namespace

int ProgramScreens::edit_control_centres(Session& s) {
  CentreScreenContext& c = procedures().centres;
  c.tables = &s.simulator;
  return zav::edit_control_centres(c);
}

void bind_centre_procedures(Session& s) {
  CentreProcedures& p = procedures();
  p.centres.tables = &s.simulator;
  p.coordinates.projection = &s.projection;
  p.coordinates.projection_refused = &s.projection_refused;
  bind_centre_screen_procedures(p.centres);
  bind_coordinate_procedures(p.coordinates);
}

}  // namespace zav
