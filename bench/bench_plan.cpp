// The level search of the fuel-planning screen: every cruise level of one aircraft type, and
// the comparison of every level of all five types. Each is timed beside the frozen copy of the
// per-level computation it replaced (the "Before" rows), whose figures it reproduces exactly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "careers/aircraft_performance.hpp"
#include "careers/fuel_planner.hpp"
#include "careers/level_search_reference.hpp"

namespace {

zav::FlightPlanRequest trip(int type) {
  zav::FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.aircraft_type = std::int16_t(type);
  req.distance = 1000;
  req.course = 75;
  req.payload_lb = type == 4 ? 3000 : 30000;
  req.route_weather.wind[0] = {270 * 182, 40, 0, 12000};
  return req;
}

template <auto Search>
void level_search(benchmark::State& state) {
  const zav::FlightPlanRequest req = trip(int(state.range(0)));
  for (auto _ : state) {
    auto s = Search(req);
    benchmark::DoNotOptimize(s);
  }
  state.SetLabel(std::string(zav::fixed_text(zav::search_best_level(req)->best.aircraft_name)));
}
void BM_LevelSearch(benchmark::State& state) {
  level_search<zav::search_best_level>(state);
}
void BM_LevelSearchBefore(benchmark::State& state) {
  level_search<zav::reference::search_best_level>(state);
}
BENCHMARK(BM_LevelSearch)->DenseRange(0, 4);
BENCHMARK(BM_LevelSearchBefore)->DenseRange(0, 4);

// The two interleaved in one loop, so that a busy machine slows both alike: the search's time,
// the time before it and the ratio, per type.
void BM_LevelSearchSpeedup(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const zav::FlightPlanRequest req = trip(int(state.range(0)));
  constexpr int rounds = 32;
  clock::duration now{}, before{};
  for (auto _ : state) {
    const auto t0 = clock::now();
    for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(zav::search_best_level(req));
    const auto t1 = clock::now();
    for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(zav::reference::search_best_level(req));
    const auto t2 = clock::now();
    now += t1 - t0;
    before += t2 - t1;
  }
  const double n = double(state.iterations()) * rounds;
  state.counters["search_ns"] = std::chrono::duration<double, std::nano>(now).count() / n;
  state.counters["before_ns"] = std::chrono::duration<double, std::nano>(before).count() / n;
  state.counters["speedup"] = double(before.count()) / double(now.count());
}
BENCHMARK(BM_LevelSearchSpeedup)->DenseRange(0, 4);

// What a comparison of the types computes: every level of each type, its best level and
// whether any of its plans is too long.
void BM_CompareEveryLevel(benchmark::State& state) {
  for (auto _ : state)
    for (int type = 0; type < zav::aircraft_type_count; ++type) {
      const zav::FlightPlanRequest req = trip(type);
      auto all = zav::plans_for_all_levels(req, false);
      auto best = zav::search_best_level(req);
      bool too_long = zav::plan_too_long(req);
      benchmark::DoNotOptimize(all);
      benchmark::DoNotOptimize(best);
      benchmark::DoNotOptimize(too_long);
    }
}
void BM_CompareEveryLevelBefore(benchmark::State& state) {
  for (auto _ : state)
    for (int type = 0; type < zav::aircraft_type_count; ++type) {
      const zav::FlightPlanRequest req = trip(type);
      std::vector<zav::FlightPlanResult> all;
      for (int f = zav::lowest_level; f <= zav::reference::highest_level(type); f += zav::level_step) {
        zav::FlightPlanResult r;
        zav::reference::compute_flight_plan(req, f, false, r);
        all.push_back(r);
      }
      auto best = zav::reference::search_best_level(req);
      bool too_long = zav::reference::plan_too_long(req);
      benchmark::DoNotOptimize(all);
      benchmark::DoNotOptimize(best);
      benchmark::DoNotOptimize(too_long);
    }
}
BENCHMARK(BM_CompareEveryLevel);
BENCHMARK(BM_CompareEveryLevelBefore);

}  // namespace

BENCHMARK_MAIN();
