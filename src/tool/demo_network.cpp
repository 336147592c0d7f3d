// The demo's airport database and route file: airport lines with runways, comments and biased
// positions; stored routes along the aids and waypoints between their airports.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "network/route_edit.hpp"
#include "network/route_file.hpp"
#include "network/units.hpp"
#include "tool/demo_files.hpp"
#include "tool/demo_world.hpp"

namespace zavtool::demo {

std::string airport_text() {
  std::string out;
  for (const DemoAirport& a : demo_airports()) {
    out += a.code + " " + a.city + " (" + a.field + ")";
    for (const DemoRunway& r : a.runways) out += " " + r.name;
    // The runway words end at ";", so every line has one before its position.
    out += " ;";
    if (!a.comment.empty()) out += " " + a.comment;
    out += " - " + std::to_string(a.north + zav::kPositionBias) + " " +
           std::to_string(a.east + zav::kPositionBias) + " " + std::to_string(a.elevation_ft) +
           "\r\n";
  }
  return out;
}

zav::AirportTable airport_table() {
  zav::AirportTable t;
  std::string text = airport_text();
  std::erase(text, '\r');
  std::copy_n(text.begin(), std::min(text.size(), t.size - 1), t.text.begin());
  return t;
}

namespace {

// The nodes near the straight line between two airports, in the order they are passed, at least
// 480 grid units apart; the airports' own aids at the ends.
std::vector<int> corridor(const zav::NodeTable& nodes, const DemoAirport& a, const DemoAirport& b) {
  const double dn = b.north - a.north, de = b.east - a.east;
  const double len = std::hypot(dn, de);
  struct Hit {
    double t;
    int node;
  };
  std::vector<Hit> hits;
  int first = -1, last = -1;
  for (int i = 0; i < nodes.count; ++i) {
    const zav::NodeRecord& n = nodes.nodes[std::size_t(i)];
    const std::string_view name(n.name, 5);
    if (name.substr(0, 3) == a.code && name.substr(3) == "  ") first = i;
    if (name.substr(0, 3) == b.code && name.substr(3) == "  ") last = i;
    const double t = ((n.north - a.north) * dn + (n.east - a.east) * de) / (len * len);
    const double off = std::fabs((n.north - a.north) * de - (n.east - a.east) * dn) / len;
    if (t > 0.06 && t < 0.94 && off < 200) hits.push_back({t, i});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
  std::vector<int> out;
  if (first >= 0) out.push_back(first);
  double last_t = -1;
  for (const Hit& h : hits) {
    if (h.node == first || h.node == last) continue;
    if (last_t >= 0 && (h.t - last_t) * len < 480) continue;
    out.push_back(h.node);
    last_t = h.t;
  }
  if (last >= 0) out.push_back(last);
  return out;
}

}  // namespace

std::vector<std::uint8_t> routes_image(const zav::NodeTable& nodes, const VariationFn& variation,
                                       std::string& error) {
  const auto& airports = demo_airports();
  std::vector<std::uint8_t> image = zav::route_file_empty();
  for (int from = 0; from < kPrimary; ++from)
    for (int to = 0; to < kPrimary; ++to)
      if (demo_pair_kind(from, to) == PairKind::computed)
        zav::route_index_set(image, from, to, zav::kRouteCompute);

  int number = 0;
  for (const StoredPair& p : demo_stored_pairs()) {
    const DemoAirport &a = airports[std::size_t(p.from)], &b = airports[std::size_t(p.to)];
    const std::vector<int> points = corridor(nodes, a, b);
    if (points.size() < 2) {
      error = "no points for the route " + a.code + " to " + b.code;
      return {};
    }
    zav::EditRoute route;
    route.first_code = a.code;
    route.second_code = b.code;
    const std::size_t n = points.size();
    const std::size_t quarter = (n + 3) / 4;
    const std::string airway = (number % 3 == 0   ? "UL"
                                : number % 3 == 1 ? "A"
                                                  : "UB") +
                               std::to_string(100 + 37 * number % 900);
    for (std::size_t k = 0; k < n; ++k) {
      zav::EditRouteRow row;
      row.node = points[k];
      row.name = std::string(nodes.nodes[std::size_t(points[k])].name, 5);
      // One route starts with an unnamed group, which the file holds as "DIRECT".
      if (k == 0 && number != 3)
        row.group = a.code + std::to_string(1 + number % 4) + char('A' + number % 5);
      if (n >= 4 && k == quarter) row.group = airway;
      if (n >= 6 && k == n - quarter)
        row.group = b.code + std::to_string(1 + number % 3) + char('C' + number % 4);
      route.rows.push_back(row);
    }
    for (const zav::RouteCourseCheck& c : zav::route_course_check(route.rows, nodes, variation))
      route.rows[std::size_t(c.row)].course = zav::trunc_to_int(c.computed);
    // The file holds half degrees: make sure what is read back still passes the check.
    for (auto& row : route.rows) row.course &= ~1;
    for (const zav::RouteCourseCheck& c : zav::route_course_check(route.rows, nodes, variation))
      if (c.off) {
        error = "course check refuses the route " + a.code + " to " + b.code;
        return {};
      }
    const int r =
        zav::route_file_add(image, p.from, p.to, zav::edit_route_record(route, nodes), p.both);
    if (r != 0) {
      error = "route " + a.code + " to " + b.code + " not stored (" + std::to_string(r) + ")";
      return {};
    }
    if (!p.both) zav::route_index_set(image, p.to, p.from, std::uint16_t(p.reverse_entry));
    ++number;
  }
  return image;
}

}  // namespace zavtool::demo
