// Conversions of the departure/destination screen.
#include "careers/depdest_form.hpp"

namespace zav {

// Translates between a planning request and list positions, without touching the lists themselves.
// The payload passes through the form buffer, while the selections travel separately in
// DepDestSelections.
DepDestSelections fill_depdest_form(const FlightPlanRequest& req, DepDestFormData& form,
                                    int airport_count, int aircraft_count) {
  form.payload_lb = req.payload_lb;
  return {stepped_position(req.departure, airport_count),
          stepped_position(req.destination, airport_count),
          stepped_position(req.aircraft_type, aircraft_count)};
}

void store_depdest_form(const DepDestFormData& form, const DepDestSelections& selected,
                        FlightPlanRequest& req) {
  // The sign is tested before the cast, since -1 would become airport 65535.
  if (selected.departure >= 0) req.departure = std::uint16_t(selected.departure);
  if (selected.destination >= 0) req.destination = std::uint16_t(selected.destination);
  if (selected.aircraft >= 0) req.aircraft_type = std::int16_t(selected.aircraft);
  req.payload_lb = form.payload_lb;
}

}  // namespace zav
