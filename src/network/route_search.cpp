// The route search between two airports.
#include "network/route_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "network/airport_line.hpp"
#include "network/units.hpp"

namespace zav {

namespace {

using i64 = long long;
constexpr long double kTenPercent = 1.1;  // the search's margins: 10 % over a direct distance

i64 dist2(GridPoint a, GridPoint b) {
  const i64 dn = i64(a.north) - b.north, de = i64(a.east) - b.east;
  return dn * dn + de * de;
}
long double dist(GridPoint a, GridPoint b) { return std::sqrt((long double)dist2(a, b)); }

GridPoint node_point(const NodeRecord& n) {
  return {n.north + kPositionBias, n.east + kPositionBias};
}
GridPoint leg_point(const RouteLeg& r) { return {r.north, r.east}; }

struct Slot {
  int cost = kSearchEmptyCost;
  int node = -1;
  bool empty() const { return cost == kSearchEmptyCost; }
};

// Puts the candidate before the first slot whose cost is not smaller, so among equal costs the
// later-scanned node comes first; one that would land in the tenth slot or beyond is dropped.
void slot_insert(Slot (&slots)[kSearchSlots], int cost, int node) {
  int p = 0;
  while (p < kSearchSlots && slots[p].cost < cost) ++p;
  if (p >= kSearchSlots - 1) return;
  for (int q = kSearchSlots - 1; q > p; --q) slots[q] = slots[q - 1];
  slots[p] = Slot{cost, node};
}

// Legs of the computed route: length rounded to whole miles, course from north, truncated.
void set_leg(RouteLeg& p, const RouteLeg& q, long double miles_plus_half, long double cos_value) {
  p.length = std::int16_t(trunc_to_int(miles_plus_half));
  int c = trunc_to_int(acos_degrees(cos_value));
  if (q.east < p.east) c = 360 - c;
  p.course = std::int16_t(c);
}

void leg_from_node(RouteLeg& row, const NodeRecord& n) {
  std::memcpy(row.point, n.name, 5);
  row.point[5] = 0;
  row.frequency = std::uint16_t(route_frequency(n.radio));
  row.range = std::uint16_t(grid_to_miles(n.range));
  row.north = bias_position(n.north);
  row.east = bias_position(n.east);
}

}  // namespace

RouteSearch::RouteSearch(const NodeTable& n, PathTable& p)
    : nodes(n), path(p), known(std::size_t(std::max<int>(n.count, 0))) {
  for (int j = 0; j < nodes.count; ++j) {
    const NodeRecord& nd = nodes.nodes[std::size_t(j)];
    if (node_has_aid(nd) && nd.range > kSearchRangeFloor) aids.push_back(std::int16_t(j));
  }
}

namespace {

// The level below for aid `j` at depth `t`: taken from an earlier walk of the same aid when that
// walk and this one both stay clear of the deepest row.
int search_child(RouteSearch& s, GridPoint S, GridPoint D, int j, int t) {
  std::int16_t* row = s.path.entries[t];
  auto reuse = [&](const RouteSearch::Known& k) {
    std::copy(k.rest.begin(), k.rest.end(), row + t);
    if (t + int(k.rest.size()) < kPathRows) row[t + int(k.rest.size())] = -1;
    s.deepest = std::max(s.deepest, t + k.reach);
    return k.cost;
  };
  RouteSearch::Known& k = s.known[std::size_t(j)];
  if (k.valid && t + k.reach < kSearchMaxDepth) return reuse(k);
  const int key = j * kPathRows + t;
  if (auto it = s.known_at_level.find(key); it != s.known_at_level.end()) return reuse(it->second);

  const int outer = s.deepest;
  s.deepest = t;
  const NodeRecord& n = s.nodes.nodes[std::size_t(j)];
  const int v = route_search_step(s, S, D, node_point(n), n.range, t);
  RouteSearch::Known& slot = s.deepest < kSearchMaxDepth ? k : s.known_at_level[key];
  slot.valid = true;
  slot.cost = v;
  slot.reach = s.deepest - t;
  slot.rest.clear();
  for (int p = t; p < kPathRows && row[p] >= 0; ++p) slot.rest.push_back(row[p]);
  s.deepest = std::max(outer, s.deepest);
  return v;
}

}  // namespace

int route_search_step(RouteSearch& s, GridPoint S, GridPoint D, GridPoint U, int r, int t) {
  s.deepest = std::max(s.deepest, t);
  const i64 sd2 = dist2(S, D), sc2 = dist2(U, S), cd2 = dist2(U, D);
  const long double dsc = std::sqrt((long double)sc2), dcd = std::sqrt((long double)cd2);
  std::int16_t* row = s.path.entries[t];
  if (t >= kSearchMaxDepth) {
    row[t] = -1;
    return trunc_to_int(dcd);
  }
  int limit = trunc_to_int(dcd * kTenPercent);
  int best_cost = kSearchEmptyCost;
  int best = -1;
  long double best_hop = 0;
  Slot slots[kSearchSlots];
  bool any = false;

  // Distances are compared through their exact integer squares where the test allows it; the
  // square root of one integer never rounds onto that of another at these magnitudes, so this
  // decides as the distances themselves would.
  for (int pass = 0; pass < 2 && !any; ++pass) {
    const long double region = (long double)(sd2 + 2500) * (pass ? kTenPercent : 1.0L);
    for (const std::int16_t j : s.aids) {
      const NodeRecord& n = s.nodes.nodes[std::size_t(j)];
      const GridPoint J = node_point(n);
      const i64 uj2 = dist2(U, J);
      const i64 reach = i64(n.range) + r;
      if (reach <= 0 || reach * reach <= uj2) continue;  // the two aids reach each other
      const i64 sj2 = dist2(S, J);
      if (sc2 >= sj2) continue;  // farther from the departure than the current point
      if (pass == 0 ? sd2 < sj2 : dsc + dcd < std::sqrt((long double)sj2)) continue;
      const i64 jd2 = dist2(J, D);
      if (cd2 <= jd2) continue;  // nearer to the destination
      if (pass == 0 ? sj2 + jd2 >= sd2 + 2500 : (long double)(sj2 + jd2) >= region) continue;
      const int cost =
          trunc_to_int(std::sqrt((long double)uj2) + std::sqrt((long double)jd2));
      slot_insert(slots, cost, j);
      any = true;
    }
  }

  for (int k = 0; k < kSearchSlots && !slots[k].empty() && limit < best_cost; ++k) {
    const int j = slots[k].node;
    const NodeRecord& n = s.nodes.nodes[std::size_t(j)];
    const GridPoint J = node_point(n);
    const long double hop = dist(U, J);
    const int v = search_child(s, S, D, j, t + 1);
    if (v >= best_cost) continue;
    best_cost = v;
    best = j;
    best_hop = hop;
    std::memcpy(row, s.path.entries[t + 1], sizeof s.path.entries[t + 1]);
    // A detour through j of more than 10 % on the way to the point after it: look further.
    const int m = row[t + 1];
    const GridPoint M = m >= 0 ? node_point(s.nodes.nodes[std::size_t(m)]) : D;
    if (kTenPercent * dist(U, M) < hop + dist(J, M)) limit = best_cost - 1;
    // The rest of the path passes through another candidate of this level: look further.
    for (int p = t + 1; p < kPathRows && row[p] >= 0; ++p)
      for (const Slot& sl : slots)
        if (!sl.empty() && sl.node == row[p]) limit = best_cost - 1;
  }

  // Shortcut: the best way to the point after the chosen one, among this level's candidates.
  if (best >= 0 && row[t + 1] >= 0) {
    const int m = row[t + 1];
    const NodeRecord& nm = s.nodes.nodes[std::size_t(m)];
    const GridPoint M = node_point(nm);
    const GridPoint B = node_point(s.nodes.nodes[std::size_t(best)]);
    int choice = best;
    int cost = trunc_to_int(dist(B, M) + dist(U, B));
    for (const Slot& sl : slots) {
      if (sl.empty()) continue;
      const NodeRecord& nj = s.nodes.nodes[std::size_t(sl.node)];
      const GridPoint J = node_point(nj);
      const int cj = trunc_to_int(dist(J, M) + dist(U, J));
      if (cj < cost && r < dist(U, J) && (long double)nj.range + nm.range >= dist(J, M)) {
        choice = sl.node;
        cost = cj;
      }
    }
    if (choice == m) {
      std::memmove(row + t, row + t + 1, std::size_t(kPathRows - 1 - t) * sizeof row[0]);
      row[kPathRows - 1] = -1;
    }
    best = choice;
  }
  row[t] = std::int16_t(best);
  return best >= 0 ? trunc_to_int(best_cost + best_hop) : trunc_to_int(dcd);
}

bool route_append_next(RouteLegTable& table, int prev, int next, int k, const NodeTable& nodes,
                       const PathTable& path) {
  if (k < 0 || k >= kPathRows || prev < 0 || next <= prev || next >= kRouteLegRows) return false;
  const int n = path.entries[0][k];
  if (n < 0 || n >= nodes.count) return false;
  RouteLeg& q = table.rows[next];
  leg_from_node(q, nodes.nodes[std::size_t(n)]);
  RouteLeg& p = table.rows[prev];
  const long double d = dist(leg_point(p), leg_point(q));
  // Two points at one place leave the course undefined: the leg gets course 0.
  set_leg(p, q, (long double)kMilesPerGridUnit * d + 0.5L,
          d > 0 ? ((long double)q.north - p.north) / d : 1.0L);
  return true;
}

int route_compute(RouteLegTable& table, int departure, int destination, const NodeTable& nodes,
                  const AirportTable& airports, PathTable& path, int& distance, int& course) {
  std::memset(&table, 0, sizeof table);
  const auto dep = airport_line_position(airports, departure);
  if (!dep) return kRouteComputeNoDeparture;
  const auto dst = airport_line_position(airports, destination);
  if (!dst) return kRouteComputeNoDestination;

  RouteLeg dest_row{};
  std::memcpy(dest_row.point, dst->name, sizeof dest_row.point);
  dest_row.north = std::uint16_t(dst->north);
  dest_row.east = std::uint16_t(dst->east);
  const int di = node_find(nodes, dst->name);
  if (di >= 0 && node_has_aid(nodes.nodes[std::size_t(di)]))
    leg_from_node(dest_row, nodes.nodes[std::size_t(di)]);

  RouteLeg& first = table.rows[0];
  std::memcpy(first.point, dep->name, sizeof first.point);
  first.north = std::uint16_t(dep->north);
  first.east = std::uint16_t(dep->east);
  int first_range = 0;
  const int ai = node_find(nodes, dep->name);
  if (ai >= 0 && node_has_aid(nodes.nodes[std::size_t(ai)])) {
    leg_from_node(first, nodes.nodes[std::size_t(ai)]);
    first_range = nodes.nodes[std::size_t(ai)].range;
  }

  RouteSearch search(nodes, path);
  route_search_step(search, leg_point(first), leg_point(dest_row), leg_point(first), first_range, 0);
  // Room stays for the destination row after the aids.
  int count = 1;
  while (count < kRouteLegRows - 1 && route_append_next(table, count - 1, count, count - 1, nodes, path))
    ++count;

  RouteLeg& p = table.rows[count - 1];
  const long double m =
      dist(leg_point(p), leg_point(dest_row)) * (long double)kMilesPerGridUnit + 0.5L;
  set_leg(p, dest_row, m, ((long double)dest_row.north - p.north) / m * (long double)kMilesPerGridUnit);
  // A destination at the last aid's place is left out.
  if (p.length != 0) table.rows[count++] = dest_row;

  int total = 0;
  for (int i = 0; i < count; ++i) {
    RouteLeg& row = table.rows[i];
    total += row.length;
    if (i == count - 1) continue;
    int c = trunc_to_int(row.course + pole_correction(int(row.north) - kPositionBias,
                                                      int(row.east) - kPositionBias));
    if (c >= 360) c -= 360;
    if (c < 0) c += 360;
    row.course = std::int16_t(c);
  }
  table.count = std::int16_t(count);
  table.total = std::uint16_t(total);
  distance = std::uint16_t(total);
  course = 0;
  return kRouteComputeOk;
}

}  // namespace zav
