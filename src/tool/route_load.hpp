// The route between two airports of a simulator directory as the commands that show or export
// it load it: airports named on the command line, the route list's table, and what makes the
// route unusable or its distance doubtful.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "simdata/airport_table.hpp"
#include "tool/options.hpp"
#include "tool/projection_load.hpp"

namespace zavtool {

struct LoadedRoute {
  std::unique_ptr<zav::AirportTable> airports = std::make_unique<zav::AirportTable>();
  int departure = 0, destination = 0;
  std::string departure_code, destination_code;  // UTF-8
  DirectoryRoute built;
  std::vector<std::string> warnings;  // route points not in the node table
};

// Reads the directory's airport database and the route between DEP and DEST (code or index). An
// unknown airport is a usage error of `command`; no airport database ends it with status 1. A computed route's
// search fills `trace` when one is given.
LoadedRoute load_route(const std::string& command, const std::string& dir, const std::string& dep,
                       const std::string& dest, zav::SearchTrace* trace = nullptr);

// A route that cannot be used: an airport line without a position or a total the table cannot
// hold (status 1), said on standard error. 0 when the route can be used.
int route_failure(const std::string& command, const LoadedRoute& r);

// The warnings on standard error, one line each.
void print_route_warnings(const std::string& command, const LoadedRoute& r);

}  // namespace zavtool
