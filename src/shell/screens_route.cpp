// The route list screen of the main commands: the route, its ATC frequencies and the report, with
// the route's distance, course and airport texts handed to fuel planning.
#include <cstring>

#include "network/route_list_screen.hpp"
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::route_list(Session& s) {
  RouteListContext ctx{s.nodes, s.airports};
  ctx.routes_file = s.routes_bin ? &*s.routes_bin : nullptr;
  ctx.simulator = s.simulator.available() ? &s.simulator : nullptr;
  ctx.print_destination = s.settings.print_destination;
  ctx.form_feed = s.settings.form_feed;
  const auto plan = zav::route_list(ctx, s.plan_request.departure, s.plan_request.destination);
  if (!plan) return;
  FlightPlanRequest& req = s.plan_request;
  req.distance = std::uint16_t(plan->distance);
  s.plan_distance_doubtful = plan->distance_doubtful;
  req.course = std::int16_t(plan->course);
  std::memcpy(req.departure_text, plan->departure_text, sizeof req.departure_text);
  std::memcpy(req.destination_text, plan->destination_text, sizeof req.destination_text);
}

void bind_route_procedures(Session&) {}

}  // namespace zav
