// Option values several commands share: an airport named by code or index, an en-route wind
// layer.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "careers/career_record.hpp"
#include "network/route_list.hpp"
#include "simdata/airport_table.hpp"

namespace zavtool {

// An airport given by its index or by its code (without regard to case).
std::optional<int> find_airport(const zav::AirportTable& airports, const std::string& arg);

// "DIR/SPEED/LOW-HIGH": degrees the wind blows from, knots, a band of altitudes in feet. On a
// bad value: nullopt and `error` says what is wrong.
std::optional<zav::WindLayer> parse_wind(const std::string& text, std::string& error);

// The route between two airports as the route list builds it, from the directory's "nodes.bin"
// and "routes.bin" (a missing file counts as none; one that is there but cannot be read in full
// is named in `unreadable` and no route is built).
struct DirectoryRoute {
  std::unique_ptr<zav::RouteLegTable> table = std::make_unique<zav::RouteLegTable>();
  std::unique_ptr<zav::PathTable> path = std::make_unique<zav::PathTable>();
  std::unique_ptr<zav::NodeTable> nodes = std::make_unique<zav::NodeTable>();
  zav::RouteListResult result;
  std::string unreadable;
};
DirectoryRoute build_directory_route(const std::string& dir, int departure, int destination,
                                     const zav::AirportTable& airports,
                                     zav::SearchTrace* trace = nullptr);

}  // namespace zavtool
