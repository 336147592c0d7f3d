// The screens the command loop hands its work to. Each subsystem fills in its own; a screen that
// is not there yet does nothing and answers "abandoned".
#pragma once
#include <cstdint>
#include <string>

#include "shell/session.hpp"

namespace zav {

inline constexpr int kAbandoned = 1;  // the completion the loop reads as "nothing done"

class Screens {
 public:
  static constexpr int kDeclined = -1;
  static constexpr int kFailed = -2;

  virtual ~Screens() = default;
  // Career (commands 10-13, 30).
  virtual int select_assignment(Session&, std::uint16_t& /*record*/) { return kAbandoned; }
  virtual int view_assignment(Session&, int /*record*/) { return 0; }
  virtual int edit_assignment(Session&) { return kAbandoned; }
  // Pilot (commands 20-24).
  virtual int ask_pilot_name(Session&, std::string& /*name*/) { return kAbandoned; }
  virtual void browse_flights(Session&) {}
  virtual void browse_results(Session&) {}
  virtual int edit_flights(Session&) { return kAbandoned; }
  virtual int edit_results(Session&) { return kAbandoned; }
  // Flight (commands 31-34).
  virtual int ask_departure_destination(Session&) { return kAbandoned; }
  virtual void route_list(Session&) {}
  virtual void plan_fuel(Session&) {}
  // The navigation log of the last fuel plan (command 34).
  virtual void navigation_log(Session&) {}
  // Where the printed reports go for the rest of the run; kAbandoned when left unchanged.
  virtual int ask_report_destination(Session&) { return kAbandoned; }
  // Network and simulator data (commands 51-53, 57-59, 501, 502).
  virtual void node_browse(Session&) {}
  virtual int node_edit(Session&) { return 0; }
  virtual int route_edit(Session&) { return kAbandoned; }
  // Says that the route just edited is stored in the working copy (after the shell marked it).
  virtual void route_stored(Session&) {}
  virtual int edit_primary_airport(Session&) { return -1; }
  virtual int edit_control_centres(Session&) { return 0; }
  // 1 reverse routes added; 0 none were needed; kDeclined; kFailed (the working copy could not
  // be read or written).
  virtual int route_index_mirror(Session&) { return kDeclined; }
  virtual int import_primary_airports(Session&) { return -1; }
  virtual void export_primary_airports(Session&) {}
  // The simulator's executable and name file, read at start-up: 0 when recognised and read.
  virtual int open_simulator_tables(Session& s);
  // Saving what the other subsystems own (command 54): 0 on success.
  virtual int node_file_write(Session& s);
  virtual int save_simulator_tables(Session& s);
};

inline bool abandoned(int completion) { return completion == -2 || completion == 1; }

}  // namespace zav
