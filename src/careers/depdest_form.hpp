// The departure/destination screen ("depdest"): the request's airports, aircraft and payload
// as list positions and a payload field, and back.
#pragma once
#include "careers/flight_plan.hpp"

namespace zav {

struct DepDestSelections {
  int departure = -1;  // 0-based positions; -1 when the list is empty
  int destination = -1;
  int aircraft = -1;
};

// request -> form: the payload into the form and the positions to select in lists of the given
// sizes (every airport of the database, the five types). A position past the end of a list
// selects its last element.
DepDestSelections fill_depdest_form(const FlightPlanRequest& req, DepDestFormData& form,
                                    int airport_count, int aircraft_count = 5);

// form -> request: departure, destination, aircraft type and payload. A list without a
// selection (-1) leaves its field as it was.
void store_depdest_form(const DepDestFormData& form, const DepDestSelections& selected,
                        FlightPlanRequest& req);

}  // namespace zav
