// The route map screen, opened from the route list: the map of the route in a window over the
// list until Esc.
#pragma once
#include <string_view>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"

namespace zav {

inline constexpr int route_map_unusable_message = 510;
inline constexpr int route_map_title_message = 511;
inline constexpr int route_map_scale_message = 512;

// The map's window (form "routemap"): rows 1-23 of the screen, the whole width.
inline constexpr int route_map_window_rows = 23;

// Shows the map of `route`, with the aids of `nodes` near it, until Esc or the right mouse
// button; the codes of the two airports name it. A route without two positioned points shows
// message 510 instead.
void show_route_map(const RouteLegTable& route, const NodeTable& nodes,
                    std::string_view departure_code, std::string_view destination_code);

}  // namespace zav
