// The route map as SVG: the route to scale, north up, over the network's aids near it with
// their reception circles, the airports in view, a latitude/longitude graticule drawn through
// the projection, a north arrow and a scale bar. Elements carry their names and positions
// (data-name, data-north, data-east, data-lat, data-lon) so that a reader can take them back.
#pragma once
#include <string>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"
#include "simdata/airport_table.hpp"

#include "network/route_points.hpp"

namespace zav {

// Page units of the map (CSS pixels at 100 %).
inline constexpr int kMapSvgWidth = 720;
inline constexpr int kMapSvgHeight = 540;

// The <svg> element alone (no XML declaration), to embed in a page or write to a file.
std::string route_map_svg(const RouteLegTable& route, const NodeTable& nodes,
                          const AirportTable& airports, const ProjectionParameters& projection);
// The same for points already placed (a route taken from airport to airport).
std::string route_map_svg(const std::vector<RoutePoint>& points, const NodeTable& nodes,
                          const AirportTable& airports, const ProjectionParameters& projection);

}  // namespace zav
