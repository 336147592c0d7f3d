// The route drawn to scale on a character canvas: north up, the legs as lines of box
// characters, the route's points as blocks, the departure and destination labelled, the other
// aids near the route as dots and a scale bar in nautical miles. Cells are CP437 bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_leg_table.hpp"

namespace zav {

// CP437 characters of the map.
inline constexpr std::uint8_t map_point = 0xFE;    // a route point
inline constexpr std::uint8_t map_airport = 0xDB;  // the departure and destination
inline constexpr std::uint8_t map_aid = 0xF9;      // another aid near the route
inline constexpr std::uint8_t map_horizontal = 0xC4;
inline constexpr std::uint8_t map_vertical = 0xB3;

struct MapCell {
  int row = 0, col = 0;
};

struct RouteMap {
  int rows = 0, cols = 0;
  std::vector<std::string> lines;      // `rows` lines of `cols` CP437 bytes
  std::vector<MapCell> points;         // where each route point is drawn, in route order
  double miles_per_col = 0;            // a row holds twice the miles of a column (cells are tall)
  double north_mid = 0, east_mid = 0;  // the biased grid position at the canvas's centre
  int scale_miles = 0;                 // the scale bar's length
  int scale_cols = 0;                  // the bar spans columns 0 to scale_cols of the last row
  bool usable = false;                 // false for fewer than two points with a position
};

// Aids within this many miles of a leg are drawn.
inline constexpr double map_aid_reach_miles = 60;

// The nodes with an aid within map_aid_reach_miles of a leg between the route's placed points,
// as indexes into the node table in table order.
std::vector<int> route_map_aids(const RouteLegTable& route, const NodeTable& nodes);

// A round length in nautical miles for a scale bar of at most `cols` units of `miles_per_col`.
int route_map_scale_length(double miles_per_col, int cols);

// Draws the route into a canvas of `rows` x `cols` (the last row holds the scale bar). A route
// point whose position is 0 (a name the node table lacks) is left out.
RouteMap route_map(const RouteLegTable& route, const NodeTable& nodes, int rows, int cols);

// The cell of a biased grid position on the map.
MapCell route_map_cell(const RouteMap& map, int north_shown, int east_shown);

}  // namespace zav
