// Route search over every ordered pair of the 26 network airports on a generated network of
// 1,500 nodes; reports the median and worst time per pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_search.hpp"
#include "simdata/airport_table.hpp"

namespace {

struct Network {
  zav::NodeTable nodes;
  zav::AirportTable airports{};
};

// 600 long-range aids, 300 short-range aids and 600 waypoints over a square of 2,800 nm, and 26
// airports inside it; the same every run.
const Network& network() {
  static const Network net = [] {
    Network n;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(-10000, 10000);
    for (int i = 0; i < zav::NodeTable::capacity; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "N%04d", i);
      int range = 0, freq = 0;
      if (i % 5 < 2) range = std::uniform_int_distribution<int>(500, 1400)(rng);
      else if (i % 5 == 2) range = std::uniform_int_distribution<int>(100, 490)(rng);
      if (range) freq = std::uniform_int_distribution<int>(10800, 11795)(rng);
      const int east = pos(rng), north = pos(rng);
      zav::node_table_append(n.nodes, range ? zav::make_aid(name, freq, false, east, north, range)
                                            : zav::make_node(name, 0, east, north, 0));
    }
    std::string text;
    for (int a = 0; a < 26; ++a) {
      const int north = pos(rng) + 16384, east = pos(rng) + 16384;
      text += std::string(3, char('A' + a)) + " Airport " + std::to_string(a) + ") 09 27; -" +
              std::to_string(north) + " " + std::to_string(east) + " 0\n";
    }
    std::memcpy(n.airports.text.data(), text.data(), text.size());
    return n;
  }();
  return net;
}

void BM_RouteComputeAllPairs(benchmark::State& state) {
  const Network& net = network();
  auto path = std::make_unique<zav::PathTable>();
  auto table = std::make_unique<zav::RouteLegTable>();
  std::vector<double> total(26 * 26, 0.0);
  long rows = 0;
  for (auto _ : state) {
    for (int a = 0; a < 26; ++a)
      for (int b = 0; b < 26; ++b) {
        if (a == b) continue;
        int distance, course;
        const auto t0 = std::chrono::steady_clock::now();
        zav::route_compute(*table, a, b, net.nodes, net.airports, *path, distance, course);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table->count);
        rows += table->count;
        total[std::size_t(a * 26 + b)] += std::chrono::duration<double, std::micro>(t1 - t0).count();
      }
  }
  std::vector<double> per_pair;
  for (int a = 0; a < 26; ++a)
    for (int b = 0; b < 26; ++b)
      if (a != b) per_pair.push_back(total[std::size_t(a * 26 + b)] / double(state.iterations()));
  std::sort(per_pair.begin(), per_pair.end());
  state.counters["median_pair_us"] = per_pair[per_pair.size() / 2];
  state.counters["worst_pair_us"] = per_pair.back();
  state.counters["rows_per_route"] = double(rows) / double(state.iterations()) / double(per_pair.size());
}
BENCHMARK(BM_RouteComputeAllPairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
