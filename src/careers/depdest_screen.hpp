// The departure/destination screen ("depdest"): aircraft type, payload and the two airports of
// a flight plan, chosen from lists.
#pragma once
#include "careers/flight_plan.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

// Runs the screen on the kit with every airport of `airports` in both lists. Unless it was
// abandoned (-2 or 1), the chosen positions and the payload go into `req`. Returns the
// completion code.
int ask_departure_destination(FlightPlanRequest& req, const AirportTable& airports);

}  // namespace zav
