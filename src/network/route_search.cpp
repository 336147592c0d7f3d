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
  int aid = -1;  // position in the network's aids
  bool empty() const { return cost == kSearchEmptyCost; }
};

// Puts the candidate before the first slot whose cost is not smaller, so among equal costs the
// later-scanned node comes first; one that would land in the tenth slot or beyond is dropped.
void slot_insert(Slot (&slots)[kSearchSlots], int cost, int node, int aid) {
  int p = 0;
  while (p < kSearchSlots && slots[p].cost < cost) ++p;
  if (p >= kSearchSlots - 1) return;
  for (int q = kSearchSlots - 1; q > p; --q) slots[q] = slots[q - 1];
  slots[p] = Slot{cost, node, aid};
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

RouteNetwork::RouteNetwork(const NodeTable& n)
    : nodes(n), slot(std::size_t(std::max<int>(n.count, 0)), -1) {
  int max_range = 0;
  for (int j = 0; j < nodes.count; ++j) {
    const NodeRecord& nd = nodes.nodes[std::size_t(j)];
    if (!node_has_aid(nd) || nd.range <= kSearchRangeFloor) continue;
    slot[std::size_t(j)] = std::int16_t(aids.size());
    aids.push_back(std::int16_t(j));
    aid.push_back({nd.north + kPositionBias, nd.east + kPositionBias, nd.range});
    max_range = std::max<int>(max_range, nd.range);
  }
  // Two aids reach each other when their distance is below the sum of their ranges, so only
  // aids less than (own range + largest range) apart in east need measuring: a sweep in east
  // order finds every pair once.
  std::vector<int> by_east(aids.size());
  for (std::size_t i = 0; i < by_east.size(); ++i) by_east[i] = int(i);
  std::sort(by_east.begin(), by_east.end(),
            [&](int a, int b) { return aid[std::size_t(a)].east < aid[std::size_t(b)].east; });
  std::vector<std::pair<std::int16_t, std::int16_t>> pairs;
  for (std::size_t x = 0; x < by_east.size(); ++x) {
    const Aid& a = aid[std::size_t(by_east[x])];
    for (std::size_t y = x + 1; y < by_east.size(); ++y) {
      const Aid& b = aid[std::size_t(by_east[y])];
      if (i64(b.east) - a.east >= i64(a.range) + max_range) break;
      const i64 reach = i64(a.range) + b.range;
      if (reach * reach > dist2({a.north, a.east}, {b.north, b.east})) {
        pairs.emplace_back(std::int16_t(by_east[x]), std::int16_t(by_east[y]));
        pairs.emplace_back(std::int16_t(by_east[y]), std::int16_t(by_east[x]));
      }
    }
  }
  first.assign(aids.size() + 1, 0);
  for (const auto& [from, to] : pairs) ++first[std::size_t(from) + 1];
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  reach.resize(pairs.size());
  std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
  for (const auto& [from, to] : pairs) reach[fill[std::size_t(from)]++] = to;
  // Candidates must be met in table order: equal costs are decided by it.
  for (std::size_t i = 0; i + 1 < first.size(); ++i)
    std::sort(reach.begin() + first[i], reach.begin() + first[i + 1]);
}

RouteSearch::RouteSearch(const NodeTable& n, PathTable& p)
    : own_(std::make_unique<RouteNetwork>(n)), net(*own_), nodes(n), path(p),
      known(net.aids.size()) {}

RouteSearch::RouteSearch(const RouteNetwork& network, PathTable& p)
    : net(network), nodes(network.nodes), path(p), known(network.aids.size()) {}

namespace {

int search_step(RouteSearch& s, GridPoint S, GridPoint D, GridPoint U, int r, int t, int at_aid);

// The level below for the aid at position `a` of the network, at depth `t`: taken from an earlier
// walk of the same aid when that walk and this one both stay clear of the deepest row.
int search_child(RouteSearch& s, GridPoint S, GridPoint D, int a, int t) {
  std::int16_t* row = s.path.entries[t];
  auto reuse = [&](const RouteSearch::Known& k) {
    std::copy_n(s.rests.begin() + k.rest, k.length, row + t);
    if (t + int(k.length) < kPathRows) row[t + int(k.length)] = -1;
    s.deepest = std::max(s.deepest, t + k.reach);
    s.last_level = k.trace_level;
    return k.cost;
  };
  RouteSearch::Known& k = s.known[std::size_t(a)];
  if (k.valid && t + k.reach < kSearchMaxDepth) return reuse(k);
  const int j = s.net.aids[std::size_t(a)];
  const int key = j * kPathRows + t;
  if (auto it = s.known_at_level.find(key); it != s.known_at_level.end()) return reuse(it->second);

  const int outer = s.deepest;
  s.deepest = t;
  const RouteNetwork::Aid& n = s.net.aid[std::size_t(a)];
  const int v = search_step(s, S, D, {n.north, n.east}, n.range, t, a);
  RouteSearch::Known& slot = s.deepest < kSearchMaxDepth ? s.known[std::size_t(a)] : s.known_at_level[key];
  slot.valid = true;
  slot.cost = v;
  slot.reach = s.deepest - t;
  slot.rest = std::uint32_t(s.rests.size());
  int p = t;
  while (p < kPathRows && row[p] >= 0) s.rests.push_back(row[p++]);
  slot.length = std::uint32_t(p - t);
  slot.trace_level = s.last_level;
  s.deepest = std::max(outer, s.deepest);
  return v;
}

// One level; `at_aid` is the network position of the aid the level stands on (its reach list
// holds every candidate), or -1 to scan every aid.
int search_step(RouteSearch& s, GridPoint S, GridPoint D, GridPoint U, int r, int t, int at_aid) {
  s.deepest = std::max(s.deepest, t);
  const i64 sd2 = dist2(S, D), sc2 = dist2(U, S), cd2 = dist2(U, D);
  const long double dsc = std::sqrt((long double)sc2), dcd = std::sqrt((long double)cd2);
  std::int16_t* row = s.path.entries[t];
  // The trace's record of this level, by index: the levels below add records of their own.
  const int rec = s.trace ? int(s.trace->levels.size()) : -1;
  if (s.trace) {
    SearchLevel lv;
    lv.node = at_aid >= 0 ? s.net.aids[std::size_t(at_aid)] : -1;
    lv.depth = t;
    lv.direct = trunc_to_int(dcd);
    s.trace->levels.push_back(std::move(lv));
  }
  auto level = [&]() -> SearchLevel& { return s.trace->levels[std::size_t(rec)]; };
  if (t >= kSearchMaxDepth) {
    row[t] = -1;
    if (s.trace) {
      level().depth_limit = true;
      level().result = trunc_to_int(dcd);
      s.last_level = rec;
    }
    return trunc_to_int(dcd);
  }
  int limit = trunc_to_int(dcd * kTenPercent);
  int best_cost = kSearchEmptyCost;
  int best = -1;
  long double best_hop = 0;
  Slot slots[kSearchSlots];
  bool any = false;
  int found = 0;

  const RouteNetwork& net = s.net;
  const std::int16_t* list = nullptr;
  std::size_t listed = net.aids.size();
  if (at_aid >= 0) {
    list = net.reach.data() + net.first[std::size_t(at_aid)];
    listed = net.first[std::size_t(at_aid) + 1] - net.first[std::size_t(at_aid)];
  }
  // Distances are compared through their exact integer squares where the test allows it; the
  // square root of one integer never rounds onto that of another at these magnitudes, so this
  // decides as the distances themselves would.
  for (int pass = 0; pass < 2 && !any; ++pass) {
    const long double region = (long double)(sd2 + 2500) * (pass ? kTenPercent : 1.0L);
    for (std::size_t i = 0; i < listed; ++i) {
      const int a = list ? list[i] : int(i);
      const RouteNetwork::Aid& n = net.aid[std::size_t(a)];
      const GridPoint J{n.north, n.east};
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
      slot_insert(slots, cost, net.aids[std::size_t(a)], a);
      any = true;
      ++found;
    }
    if (s.trace && any) level().widened = pass == 1;
  }
  if (s.trace)
    for (const Slot& sl : slots)
      if (!sl.empty()) level().candidates.push_back({sl.node, sl.cost});
  if (s.trace) level().dropped = found - int(level().candidates.size());

  int k = 0;
  for (; k < kSearchSlots && !slots[k].empty() && limit < best_cost; ++k) {
    const int j = slots[k].node;
    const RouteNetwork::Aid& n = net.aid[std::size_t(slots[k].aid)];
    const GridPoint J{n.north, n.east};
    const long double hop = dist(U, J);
    const int v = search_child(s, S, D, slots[k].aid, t + 1);
    if (s.trace) {
      SearchCandidate& c = level().candidates[std::size_t(k)];
      c.tried = true;
      c.hop = trunc_to_int(hop);
      c.remaining = v;
      c.level = s.last_level;
    }
    if (v >= best_cost) continue;
    best_cost = v;
    best = j;
    best_hop = hop;
    std::memcpy(row, s.path.entries[t + 1], sizeof s.path.entries[t + 1]);
    // A detour through j of more than 10 % on the way to the point after it: look further.
    const int m = row[t + 1];
    const GridPoint M = m >= 0 ? node_point(s.nodes.nodes[std::size_t(m)]) : D;
    const bool detour = kTenPercent * dist(U, M) < hop + dist(J, M);
    if (detour) limit = best_cost - 1;
    // The rest of the path passes through another candidate of this level: look further.
    bool shared = false;
    for (int p = t + 1; p < kPathRows && row[p] >= 0; ++p)
      for (const Slot& sl : slots)
        if (!sl.empty() && sl.node == row[p]) shared = true;
    if (shared) limit = best_cost - 1;
    if (s.trace) {
      level().candidates[std::size_t(k)].detour = detour;
      level().candidates[std::size_t(k)].shared = shared;
    }
  }
  if (s.trace) {
    level().stopped_early = k < kSearchSlots && !slots[k].empty();
    level().best = best;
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
    if (s.trace) {
      level().shortcut_skip = choice == m;
      level().shortcut_swap = choice != m && choice != best;
    }
    best = choice;
  }
  row[t] = std::int16_t(best);
  const int result = best >= 0 ? trunc_to_int(best_cost + best_hop) : trunc_to_int(dcd);
  if (s.trace) {
    level().chosen = best;
    level().result = result;
    s.last_level = rec;
  }
  return result;
}

}  // namespace

int route_search_step(RouteSearch& s, GridPoint S, GridPoint D, GridPoint U, int r, int t) {
  return search_step(s, S, D, U, r, t, -1);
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
                  const AirportTable& airports, PathTable& path, int& distance, int& course,
                  SearchTrace* trace) {
  const RouteNetwork network(nodes);
  return route_compute(table, departure, destination, network, airports, path, distance, course,
                       trace);
}

int route_compute(RouteLegTable& table, int departure, int destination,
                  const RouteNetwork& network, const AirportTable& airports, PathTable& path,
                  int& distance, int& course, SearchTrace* trace) {
  const NodeTable& nodes = network.nodes;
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

  RouteSearch search(network, path);
  search.trace = trace;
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
