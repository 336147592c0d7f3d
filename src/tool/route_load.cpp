// Loading a directory's route for the route commands.
#include "tool/route_load.hpp"

#include <iostream>

#include "common/cp437.hpp"
#include "common/shown_name.hpp"
#include "network/airport_line.hpp"
#include "network/route_list.hpp"
#include "network/route_search.hpp"
#include "tool/commands.hpp"

namespace zavtool {

// Loads what the route commands work on and sorts what can go wrong into three kinds. Databases
// that cannot be read and unknown airports end the command inside load_route. A route that was
// built but cannot be used is returned as it is, so the caller must ask route_failure before
// relying on it. Doubts about the distance are collected in `warnings` and appear only when the
// caller runs print_route_warnings. The airport table is read first, because the names on the
// command line are looked up in it and the route is built from it.
LoadedRoute load_route(const std::string& command, const std::string& dir, const std::string& dep,
                       const std::string& dest, zav::SearchTrace* trace) {
  LoadedRoute r;
  if (!zav::load_airport_table(*r.airports, dir)) {
    std::cerr << "zavtool " << command << ": cannot read AIRPORT.ZAV in full in "
              << zav::shown_name(dir) << "\n";
    throw CLI::RuntimeError(1);
  }
  // A missing file passes the read above and shows up as an empty table, hence a message of its
  // own.
  if (r.airports->empty()) {  // no file: the work fails, the line was right
    std::cerr << "zavtool " << command << ": no airport database (AIRPORT.ZAV) in " << dir << "\n";
    throw CLI::RuntimeError(1);
  }
  const auto d = find_airport(*r.airports, dep);
  const auto a = find_airport(*r.airports, dest);
  // When both names are unknown the departure is the one reported. usage_error must not return:
  // the lines below dereference both results.
  if (!d || !a) usage_error(command, "unknown airport \"" + (d ? dest : dep) + "\"");
  r.departure = *d;
  r.destination = *a;
  r.built = build_directory_route(dir, *d, *a, *r.airports, trace);
  if (!r.built.unreadable.empty()) {
    std::cerr << "zavtool " << command << ": cannot read " << r.built.unreadable << " in full in "
              << zav::shown_name(dir) << "\n";
    throw CLI::RuntimeError(1);
  }
  // The codes are the first three characters of the airports' lines, not what the user typed, so
  // an airport given by index is also shown by its code.
  r.departure_code = zav::cp437_to_utf8(zav::airport_line_prefix(*r.airports, *d, 3));
  r.destination_code = zav::cp437_to_utf8(zav::airport_line_prefix(*r.airports, *a, 3));
  // Legs to points without a position are left out of the table.
  for (const std::string& p : r.built.result.missing_points)
    r.warnings.push_back("route point " + zav::shown_name(zav::cp437_to_utf8(p)) +
                         " is not in the node table: the legs to and from it are left out, so "
                         "the distance may be short");
  const zav::RouteListResult& res = r.built.result;
  if (res.points_left_out > 0)
    r.warnings.push_back("the stored route has " + std::to_string(res.points_left_out) +
                         " points more than the 100 the route list holds: they and their legs "
                         "are left out, so the distance covers only the points shown");
  // The gaps at the two ends are looked at only for stored routes, and one of exactly
  // kRouteEndNotice gives no warning yet.
  if (res.source == zav::RouteSource::stored && res.departure_gap > zav::kRouteEndNotice)
    r.warnings.push_back("the stored route begins at " + zav::cp437_to_utf8(res.first_point) + ", " +
                         std::to_string(res.departure_gap) + " nm from " + r.departure_code +
                         ": a direct leg from the airport is added to the flight");
  if (res.source == zav::RouteSource::stored && res.destination_gap > zav::kRouteEndNotice)
    r.warnings.push_back("the stored route ends at " + zav::cp437_to_utf8(res.last_point) + ", " +
                         std::to_string(res.destination_gap) + " nm from " + r.destination_code +
                         ": a direct leg to the airport is added to the flight");
  return r;
}

zav::ProjectionParameters load_projection(const std::string& command, const std::string& dir) {
  zav::ProjectionParameters p;
  // The loader returns the reason as text, and an empty string means success.
  if (const std::string why = zav::load_projection_parameters(p, dir); !why.empty()) {
    std::cerr << "zavtool " << command << ": " << why << "\n";
    throw CLI::RuntimeError(1);
  }
  return p;
}

int route_failure(const std::string& command, const LoadedRoute& r) {
  const zav::RouteListResult& res = r.built.result;
  // compute_result is consulted only for a computed route. A result that is neither
  // kRouteComputeOk nor kRouteComputeNoDeparture is reported as the destination's.
  if (res.source == zav::RouteSource::computed && res.compute_result != zav::kRouteComputeOk) {
    std::cerr << "zavtool " << command << ": the "
              << (res.compute_result == zav::kRouteComputeNoDeparture ? "departure" : "destination")
              << " airport's line has no position\n";
    return 1;
  }
  if (res.too_long()) {
    std::cerr << "zavtool " << command << ": the route adds up to " << res.total_miles
              << " nm, more than the " << zav::kRouteTotalMax << " nm its total can hold\n";
    return 1;  // the route cannot be used: the work cannot be done
  }
  return 0;
}

void print_route_warnings(const std::string& command, const LoadedRoute& r) {
  for (const std::string& w : r.warnings)
    std::cerr << "zavtool " << command << ": warning: " << w << "\n";
}

}  // namespace zavtool
