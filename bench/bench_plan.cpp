// The level search of the fuel-planning screen: every cruise level of one aircraft type.
#include <benchmark/benchmark.h>

#include <cstring>

#include "careers/fuel_planner.hpp"

namespace {

void BM_LevelSearch(benchmark::State& state) {
  zav::FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.aircraft_type = std::int16_t(state.range(0));
  req.distance = 1000;
  req.payload_lb = req.aircraft_type == 4 ? 3000 : 30000;
  req.route_weather.wind[0] = {270 * 182, 40, 0, 12000};
  for (auto _ : state) {
    auto s = zav::search_best_level(req);
    benchmark::DoNotOptimize(s);
  }
  state.SetLabel(std::string(zav::fixed_text(zav::search_best_level(req)->best.aircraft_name)));
}
BENCHMARK(BM_LevelSearch)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
