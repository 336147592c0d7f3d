// Fitting the route into the canvas and drawing it: the scale is the largest that holds every
// point with a margin, rows counting twice the miles of columns because a cell is twice as tall
// as it is wide.
#include "network/route_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "network/units.hpp"

namespace zav {
namespace {

// A position in grid units, for the aids' distance from a leg.
struct P {
  double n, e;
};
double distance_to_segment(P p, P a, P b) {
  const double dn = b.n - a.n, de = b.e - a.e;
  const double len2 = dn * dn + de * de;
  const double t =
      len2 > 0 ? std::clamp(((p.n - a.n) * dn + (p.e - a.e) * de) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.n - (a.n + t * dn), p.e - (a.e + t * de));
}

// The character of a leg's line from its direction on the screen.
std::uint8_t line_char(int dr, int dc) {
  const double angle = std::atan2(-2.0 * dr, double(dc)) * 180 / std::numbers::pi;  // up is +
  const double a = std::fmod(angle + 360.0, 180.0);
  if (a < 22.5 || a >= 157.5) return map_horizontal;
  if (a >= 67.5 && a < 112.5) return map_vertical;
  return a < 90 ? '/' : '\\';
}

bool on_canvas(const RouteMap& m, int row, int col) {
  return row >= 0 && row < m.rows - 1 && col >= 0 && col < m.cols;
}

std::uint8_t& at(RouteMap& m, int row, int col) {
  return reinterpret_cast<std::uint8_t&>(m.lines[std::size_t(row)][std::size_t(col)]);
}

bool free_cells(const RouteMap& m, int row, int col, int n) {
  for (int i = 0; i < n; ++i)
    if (!on_canvas(m, row, col + i) || m.lines[std::size_t(row)][std::size_t(col + i)] != ' ')
      return false;
  return true;
}

// A label beside its point: right, left, above or below, where it covers nothing. `always`
// writes it above (or below) over what is there when no place is free (the airports' names);
// otherwise it is left out.
void label(RouteMap& m, MapCell c, const std::string& text, bool always) {
  const int n = int(text.size());
  const int centred = std::clamp(c.col - n / 2, 0, std::max(0, m.cols - n));
  const MapCell places[] = {
      {c.row, c.col + 2}, {c.row, c.col - 1 - n}, {c.row - 1, centred}, {c.row + 1, centred}};
  const MapCell* chosen = nullptr;
  for (const MapCell& p : places)
    if (free_cells(m, p.row, p.col, n)) {
      chosen = &p;
      break;
    }
  if (!chosen && !always) return;
  if (!chosen) chosen = on_canvas(m, c.row - 1, 0) ? &places[2] : &places[3];
  for (int i = 0; i < n; ++i)
    if (on_canvas(m, chosen->row, chosen->col + i))
      at(m, chosen->row, chosen->col + i) = std::uint8_t(text[std::size_t(i)]);
}

std::string name_of(const RouteLeg& r) {
  std::string s(r.point, strnlen(r.point, sizeof r.point));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool has_position(const RouteLeg& r) {
  return r.north != 0 || r.east != 0;
}

// Rows of the route with a position.
std::vector<int> placed_rows(const RouteLegTable& route) {
  std::vector<int> shown;
  for (int i = 0; i < std::clamp<int>(route.count, 0, kRouteLegRows); ++i)
    if (has_position(route.rows[i])) shown.push_back(i);
  return shown;
}

}  // namespace

std::vector<int> route_map_aids(const RouteLegTable& route, const NodeTable& nodes) {
  const std::vector<int> shown = placed_rows(route);
  std::vector<int> aids;
  for (int j = 0; j < nodes.count; ++j) {
    const NodeRecord& node = nodes.nodes[std::size_t(j)];
    if (!node_has_aid(node)) continue;
    const P p{node.north + 16384.0, node.east + 16384.0};
    bool near = false;
    for (std::size_t k = 0; k + 1 < shown.size() && !near; ++k) {
      const RouteLeg& a = route.rows[shown[k]];
      const RouteLeg& b = route.rows[shown[k + 1]];
      near = distance_to_segment(p, {double(a.north), double(a.east)},
                                 {double(b.north), double(b.east)}) *
                 kMilesPerGridUnit <=
             map_aid_reach_miles;
    }
    if (near) aids.push_back(j);
  }
  return aids;
}

int route_map_scale_length(double miles_per_col, int cols) {
  int best = 1;
  for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000})
    if (step / miles_per_col <= cols) best = step;
  return best;
}

MapCell route_map_cell(const RouteMap& m, int north_shown, int east_shown) {
  const double per_col = m.miles_per_col > 0 ? m.miles_per_col * kGridUnitsPerMile : 1.0;
  const double col = (m.cols - 1) / 2.0 + (east_shown - m.east_mid) / per_col;
  const double row = (m.rows - 2) / 2.0 - (north_shown - m.north_mid) / (2 * per_col);
  return {int(std::lround(row)), int(std::lround(col))};
}

RouteMap route_map(const RouteLegTable& route, const NodeTable& nodes, int rows, int cols) {
  RouteMap m;
  m.rows = std::max(rows, 3);
  m.cols = std::max(cols, 20);
  m.lines.assign(std::size_t(m.rows), std::string(std::size_t(m.cols), ' '));
  const std::vector<int> shown = placed_rows(route);
  if (shown.size() < 2) return m;
  m.usable = true;

  double n_lo = 1e9, n_hi = -1e9, e_lo = 1e9, e_hi = -1e9;
  for (int i : shown) {
    n_lo = std::min<double>(n_lo, route.rows[i].north);
    n_hi = std::max<double>(n_hi, route.rows[i].north);
    e_lo = std::min<double>(e_lo, route.rows[i].east);
    e_hi = std::max<double>(e_hi, route.rows[i].east);
  }
  m.north_mid = (n_lo + n_hi) / 2;
  m.east_mid = (e_lo + e_hi) / 2;
  // Two columns and one row of margin on each side; rows are twice as many miles.
  const double width = (e_hi - e_lo) * kMilesPerGridUnit,
               height = (n_hi - n_lo) * kMilesPerGridUnit;
  m.miles_per_col = std::max({width / (m.cols - 5), height / (2.0 * (m.rows - 4)), 0.5});

  // Legs first, points over them, labels last.
  for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
    const RouteLeg& a = route.rows[shown[k]];
    const RouteLeg& b = route.rows[shown[k + 1]];
    const MapCell ca = route_map_cell(m, a.north, a.east), cb = route_map_cell(m, b.north, b.east);
    const int dr = cb.row - ca.row, dc = cb.col - ca.col;
    const std::uint8_t ch = line_char(dr, dc);
    const int steps = std::max(std::abs(dr), std::abs(dc));
    for (int s = 1; s < steps; ++s) {
      const int r = ca.row + int(std::lround(double(dr) * s / steps));
      const int c = ca.col + int(std::lround(double(dc) * s / steps));
      if (on_canvas(m, r, c)) at(m, r, c) = ch;
    }
  }
  for (int j : route_map_aids(route, nodes)) {
    const NodeRecord& node = nodes.nodes[std::size_t(j)];
    const MapCell c = route_map_cell(m, node.north + 16384, node.east + 16384);
    if (on_canvas(m, c.row, c.col) && at(m, c.row, c.col) == ' ') at(m, c.row, c.col) = map_aid;
  }
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const RouteLeg& r = route.rows[shown[k]];
    const MapCell c = route_map_cell(m, r.north, r.east);
    m.points.push_back(c);
    const bool airport = k == 0 || k + 1 == shown.size();
    if (on_canvas(m, c.row, c.col)) at(m, c.row, c.col) = airport ? map_airport : map_point;
  }
  label(m, m.points.front(), name_of(route.rows[shown.front()]), true);
  label(m, m.points.back(), name_of(route.rows[shown.back()]), true);
  for (std::size_t k = 1; k + 1 < shown.size(); ++k)
    label(m, m.points[k], name_of(route.rows[shown[k]]), false);

  // The scale bar on the last row; its length in words is the screen's to write after it.
  m.scale_miles = route_map_scale_length(m.miles_per_col, std::min(30, m.cols - 12));
  m.scale_cols = std::max(2, int(std::lround(m.scale_miles / m.miles_per_col)));
  std::string& bar = m.lines[std::size_t(m.rows - 1)];
  bar[0] = char(0xC3);
  for (int i = 1; i < m.scale_cols; ++i) bar[std::size_t(i)] = char(map_horizontal);
  bar[std::size_t(m.scale_cols)] = char(0xB4);
  // North up: an arrow in the top right corner.
  at(m, 0, m.cols - 1) = 0x18;
  at(m, 1, m.cols - 1) = 'N';
  return m;
}

}  // namespace zav
