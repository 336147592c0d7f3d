// The vertical profile of a planned flight as SVG: the level against the distance flown (climb,
// cruise, descent, as the navigation log takes them) and the fuel remaining against the
// distance, with the route's points along the distance axis. Elements carry data- attributes
// (distance in nm, level, fuel) so that a reader can take them back.
#pragma once
#include <span>
#include <string>

#include "careers/flight_plan.hpp"
#include "navlog/navigation_log.hpp"
#include "network/route_leg_table.hpp"

namespace zav {

inline constexpr int kProfileSvgWidth = 720;
inline constexpr int kProfileSvgHeight = 300;

// The <svg> element alone. `log` is the navigation log of `plan` along `route`.
std::string flight_profile_svg(const RouteLegTable& route, const FlightPlanResult& plan,
                               const NavigationLog& log);
std::string flight_profile_svg(std::span<const RouteLeg> route, const FlightPlanResult& plan,
                               const NavigationLog& log);

}  // namespace zav
