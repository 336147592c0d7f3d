// The navigation log of the main commands: the route the route list shows, flown with the fuel
// plan last shown, with the scenery files' variation.
#include <memory>

#include "navlog/navlog_screen.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "network/route_points.hpp"
#include "shell/program_screens.hpp"
#include "simdata/scenery.hpp"

namespace zav {

void ProgramScreens::navigation_log(Session& s) {
  const auto image = read_whole_file(s.dir, "routes.bin", kRouteFileMax);
  std::optional<std::span<const std::uint8_t>> routes;
  if (image) routes = std::span<const std::uint8_t>(*image);
  auto table = std::make_unique<RouteLegTable>();
  auto path = std::make_unique<PathTable>();
  const RouteListResult res =
      route_list_build(*table, routes, s.plan_request.departure, s.plan_request.destination,
                       s.nodes, s.airports, *path);
  NavLogScreen in;
  in.print_destination = s.settings.print_destination;
  in.form_feed = s.settings.form_feed;
  std::optional<FlightPlanResult> plan;
  NavigationLog log;
  // Flown from airport to airport, with the legs the route list's table leaves out.
  const FlownRoute flown = flown_route(*table, s.airports, s.plan_request.departure,
                                       s.plan_request.destination);
  if (res.source != RouteSource::none)
    plan = navigation_plan(flown.legs(), s.plan_request, s.navlog_level, s.navlog_limit300);
  if (plan) {
    SceneryLookup& scenery = s.simulator.scenery;
    log = zav::navigation_log(flown.legs(), flown.added, s.plan_request, *plan,
                              [&](int e, int n) { return scenery.lookup_variation(e, n); });
    in.plan = &*plan;
  }
  in.log = &log;
  navigation_log_screen(in);
}

}  // namespace zav
