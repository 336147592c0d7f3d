// The route list screen ("routes"): the route between two airports, browsed a page at a time,
// then the ATC frequencies along it and the offer of the printed route report.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "common/dosfile.hpp"
#include "kit/form.hpp"
#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"
#include "network/route_list.hpp"
#include "network/route_report.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/atc_screen.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {

// What the route list hands on to fuel planning.
struct RoutePlanFields {
  int distance = 0;               // nautical miles
  int course = 0;                 // mean course, degrees
  char departure_text[6] = {};    // first 5 characters of the airport's line and a zero byte
  char destination_text[6] = {};
  bool distance_doubtful = false;  // points or airports without a position: legs left out
};

struct RouteListContext {
  const NodeTable& nodes;
  const AirportTable& airports;
  DosFile* routes_file = nullptr;        // "routes.bin"; without it every pair is computed
  SimulatorTables* simulator = nullptr;  // only when the simulator's build is known
  std::string print_destination = "LPT1";
  bool form_feed = true;
};

// Builds the pair's table and, when there is a route to show, the plan fields, the form's title
// ("<title> <from> DEP <to> DST") and the table put into the form, with the cells that hold no
// value drawn blank. `routes` is the image of "routes.bin". For a pair without a route (source
// none) neither the form nor `plan` is touched.
RouteListResult route_leg_table_build(kit::Form* form, RouteLegTable& table,
                                      std::optional<std::span<const std::uint8_t>> routes,
                                      int departure, int destination, const NodeTable& nodes,
                                      const AirportTable& airports, RoutePlanFields& plan);

// Asks whether to print the route report and appends it to `destination` on Yes. The answer
// when it is not Yes; 0 when printed; otherwise a RouteReportResult (after an error message).
int route_report_ask_print(std::string_view destination, const RouteReportInput& in);

// The notices of a route with points or airports that have no position (shown before the list),
// and the refusal of a route longer than the table's total holds; false when refused.
bool route_list_notices(const RouteListResult& res);

// Command 32. The plan fields of the route shown, nullopt when there is none (no route between
// the pair, equal airports, a route longer than the list holds, or no "routes" form).
std::optional<RoutePlanFields> route_list(const RouteListContext& ctx, int departure,
                                          int destination);

}  // namespace zav
