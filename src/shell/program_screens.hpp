// The program's own screens: each command's screen from the subsystem that owns it. Defined in
// one file per area (screens_career.cpp, screens_flight.cpp, screens_network.cpp,
// screens_simdata.cpp).
#pragma once
#include "shell/screens.hpp"

namespace zav {

class ProgramScreens : public Screens {
 public:
  // Career and pilot (screens_career.cpp).
  int select_assignment(Session& s, std::uint16_t& record) override;
  int view_assignment(Session& s, int record) override;
  int edit_assignment(Session& s) override;
  int ask_pilot_name(Session& s, std::string& name) override;
  // Pilot log and results (screens_pilot.cpp).
  void browse_flights(Session& s) override;
  void browse_results(Session& s) override;
  int edit_flights(Session& s) override;
  int edit_results(Session& s) override;
  // Flight (screens_flight.cpp; the route list in screens_route.cpp).
  int ask_departure_destination(Session& s) override;
  void plan_fuel(Session& s) override;
  void route_list(Session& s) override;
  void navigation_log(Session& s) override;  // screens_navlog.cpp
  int ask_report_destination(Session& s) override;  // screens_reports.cpp
  // Network (screens_network.cpp; the node screens in screens_nodes.cpp).
  int route_index_mirror(Session& s) override;
  void node_browse(Session& s) override;
  int node_edit(Session& s) override;
  // Route editor (screens_routeedit.cpp).
  int route_edit(Session& s) override;
  void route_stored(Session& s) override;
  // Primary airports (screens_primary.cpp) and control centres (screens_centres.cpp).
  int edit_primary_airport(Session& s) override;
  int edit_control_centres(Session& s) override;
  // Simulator data (screens_simdata.cpp).
  int open_simulator_tables(Session& s) override;
  int import_primary_airports(Session& s) override;
  void export_primary_airports(Session& s) override;
};

// Binds the UserProcedures of every area to the run's session, before the kit starts.
void bind_program_procedures(Session& s);
void bind_career_procedures(Session& s);   // screens_career.cpp
void bind_flight_procedures(Session& s);   // screens_flight.cpp
void bind_pilot_procedures(Session& s);    // screens_pilot.cpp
void bind_route_procedures(Session& s);    // screens_route.cpp
void bind_node_procedures(Session& s);     // screens_nodes.cpp
void bind_routeedit_procedures(Session& s);  // screens_routeedit.cpp
void bind_primary_procedures(Session& s);    // screens_primary.cpp
void bind_centre_procedures(Session& s);     // screens_centres.cpp (also the coordinate fields)

}  // namespace zav
