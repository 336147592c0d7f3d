// Route search over every ordered pair of the 26 network airports on a generated network of
// 1,500 nodes, against a textbook Dijkstra (binary heap) over the same aids and pairs in the same
// run: the median and worst time per pair of each, and their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

#include "network/airport_line.hpp"
#include "network/route_search.hpp"
#include "support/generated_network.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const zav::test::GeneratedNetwork& network() {
  static const zav::test::GeneratedNetwork net = zav::test::generate_network();
  return net;
}

double length(double dn, double de) { return std::sqrt(dn * dn + de * de); }

// The baseline's graph, built once: the aids the search may use as route points (radio word
// and a range above 490 grid units), joined where their ranges reach each other, weighted by
// their distance.
struct AidGraph {
  struct Aid {
    double north, east, range;
  };
  std::vector<Aid> aids;
  std::vector<std::size_t> first;  // edges of aid i: first[i] .. first[i + 1]
  std::vector<std::pair<int, double>> edges;

  explicit AidGraph(const zav::NodeTable& nodes) {
    for (const auto& n : nodes.used())
      if (zav::node_has_aid(n) && n.range > 490) aids.push_back({double(n.north), double(n.east), double(n.range)});
    for (std::size_t i = 0; i < aids.size(); ++i) {
      first.push_back(edges.size());
      for (std::size_t j = 0; j < aids.size(); ++j) {
        const double d = length(aids[i].north - aids[j].north, aids[i].east - aids[j].east);
        if (i != j && aids[i].range + aids[j].range > d) edges.emplace_back(int(j), d);
      }
    }
    first.push_back(edges.size());
  }
};

// Shortest chain of aids from the departure to the destination: the departure reaches the aids
// whose range (plus its own, when it is an aid) covers it, an aid reaches the destination when
// its range covers it, and the direct leg is always there. Returns the number of points.
int dijkstra_route(const AidGraph& g, const zav::NodeTable& nodes, const zav::AirportTable& airports,
                   int departure, int destination) {
  const auto dep = zav::airport_line_position(airports, departure);
  const auto dst = zav::airport_line_position(airports, destination);
  if (!dep || !dst) return 0;
  double r0 = 0;
  if (const int ai = zav::node_find(nodes, dep->name); ai >= 0 && zav::node_has_aid(nodes.nodes[std::size_t(ai)]))
    r0 = nodes.nodes[std::size_t(ai)].range;
  const double sn = dep->north - 16384.0, se = dep->east - 16384.0;
  const double dn = dst->north - 16384.0, de = dst->east - 16384.0;
  const int n = int(g.aids.size()), source = n, target = n + 1;
  std::vector<double> dist(std::size_t(n + 2), std::numeric_limits<double>::infinity());
  std::vector<int> prev(std::size_t(n + 2), -1);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
  auto relax = [&](int from, int to, double w) {
    if (dist[std::size_t(from)] + w < dist[std::size_t(to)]) {
      dist[std::size_t(to)] = dist[std::size_t(from)] + w;
      prev[std::size_t(to)] = from;
      heap.emplace(dist[std::size_t(to)], to);
    }
  };
  dist[std::size_t(source)] = 0;
  heap.emplace(0.0, source);
  while (!heap.empty()) {
    const auto [d, u] = heap.top();
    heap.pop();
    if (d > dist[std::size_t(u)]) continue;
    if (u == target) break;
    if (u == source) {
      for (int j = 0; j < n; ++j) {
        const auto& a = g.aids[std::size_t(j)];
        const double w = length(a.north - sn, a.east - se);
        if (a.range + r0 > w) relax(u, j, w);
      }
      relax(u, target, length(dn - sn, de - se));
      continue;
    }
    for (std::size_t e = g.first[std::size_t(u)]; e < g.first[std::size_t(u) + 1]; ++e)
      relax(u, g.edges[e].first, g.edges[e].second);
    const auto& a = g.aids[std::size_t(u)];
    const double w = length(a.north - dn, a.east - de);
    if (a.range > w) relax(u, target, w);
  }
  int points = 0;
  for (int v = target; v >= 0; v = prev[std::size_t(v)]) ++points;
  return points;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_RouteComputeAllPairsAgainstDijkstra(benchmark::State& state) {
  const auto& net = network();
  const AidGraph graph(net.nodes);
  const zav::RouteNetwork route_network(net.nodes);  // each built once, like the graph
  auto path = std::make_unique<zav::PathTable>();
  auto table = std::make_unique<zav::RouteLegTable>();
  constexpr int pairs = 26 * 26;
  std::vector<double> search(pairs, 0.0), dijkstra(pairs, 0.0);
  long rows = 0;
  for (auto _ : state) {
    for (int a = 0; a < 26; ++a)
      for (int b = 0; b < 26; ++b) {
        if (a == b) continue;
        int distance, course;
        const auto t0 = Clock::now();
        zav::route_compute(*table, a, b, route_network, net.airports, *path, distance, course);
        const auto t1 = Clock::now();
        const int points = dijkstra_route(graph, net.nodes, net.airports, a, b);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(table->count);
        benchmark::DoNotOptimize(points);
        rows += table->count;
        search[std::size_t(a * 26 + b)] += std::chrono::duration<double, std::micro>(t1 - t0).count();
        dijkstra[std::size_t(a * 26 + b)] += std::chrono::duration<double, std::micro>(t2 - t1).count();
      }
  }
  std::vector<double> s, d;
  std::size_t worst = 0;
  for (int a = 0; a < 26; ++a)
    for (int b = 0; b < 26; ++b) {
      if (a == b) continue;
      const std::size_t p = std::size_t(a * 26 + b);
      search[p] /= double(state.iterations());
      dijkstra[p] /= double(state.iterations());
      s.push_back(search[p]);
      d.push_back(dijkstra[p]);
      if (search[p] > search[worst]) worst = p;
    }
  state.counters["search_median_us"] = median(s);
  state.counters["search_worst_us"] = search[worst];
  state.counters["dijkstra_median_us"] = median(d);
  state.counters["dijkstra_on_worst_us"] = dijkstra[worst];
  state.counters["dijkstra_worst_us"] = *std::max_element(d.begin(), d.end());
  state.counters["ratio_median"] = median(s) / median(d);
  // The search's worst pair against the baseline on that same pair.
  state.counters["ratio_worst_pair"] = search[worst] / dijkstra[worst];
  state.counters["rows_per_route"] = double(rows) / double(state.iterations()) / double(s.size());
}
BENCHMARK(BM_RouteComputeAllPairsAgainstDijkstra)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a single route list pays on top of its search: the network built for it.
void BM_RouteNetworkBuild(benchmark::State& state) {
  const auto& net = network();
  for (auto _ : state) {
    const zav::RouteNetwork n(net.nodes);
    benchmark::DoNotOptimize(n.reach.data());
  }
}
BENCHMARK(BM_RouteNetworkBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
