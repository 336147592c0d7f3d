// Magnetic variation from the scenery files: one lookup over scenery directories of 5, 20, 50
// and 100 files (the value in the last file, so every file is walked), and the route editor's
// course check of a 30-leg route over 100 files (one lookup per leg).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_edit.hpp"
#include "network/variation.hpp"
#include "simdata/scenery.hpp"
#include "simdata/scenery_writer.hpp"

namespace {

// `files` files of 300 area tests each that miss the position (16384, 16384); the last file's
// final area holds it and sets -3 degrees. Each file has a ".SP1" companion without a value
// beside every fourth file, so the extension probes find some files and miss others.
std::filesystem::path make_scenery_dir(int files) {
  std::string t = (std::filesystem::temp_directory_path() / "zavbench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(t.data());
  std::filesystem::create_directory(dir / "SCENERY");
  std::ofstream(dir / "scenery.dat") << "SCENERY\\*.SCN\r\n0\r\n";
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / "SCENERY" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  };
  for (int f = 0; f < files; ++f) {
    zav::SceneryProgram p;
    for (int i = 0; i < 300; ++i) {
      const bool hit = f == files - 1 && i == 299;
      const std::size_t test =
          p.area_test(std::int16_t(hit ? 0 : 5000 + i), std::int16_t(hit ? 0 : -3000), 200);
      p.skip(0x27, 8);
      p.variation_a(std::int16_t(hit ? 546 : 100 + i));
      p.target(test, p.here());
    }
    p.end();
    char name[32];
    std::snprintf(name, sizeof name, "AREA%03d.SCN", f);
    write(name, zav::make_scenery_file(p.bytes, {true, 0x800, 1, 8}));
    if (f % 4 == 0) {
      zav::SceneryProgram none;
      none.end();
      std::snprintf(name, sizeof name, "AREA%03d.SP1", f);
      write(name, zav::make_scenery_file(none.bytes, {true, 0x800, 1, 1}));
    }
  }
  return dir;
}

void BM_LookupVariation(benchmark::State& state) {
  const auto dir = make_scenery_dir(int(state.range(0)));
  zav::SceneryLookup lookup(dir);
  double v = lookup.lookup_variation(16384, 16384);  // the first lookup of the run
  for (auto _ : state) {
    const double& r = lookup.lookup_variation(16384, 16384);
    benchmark::DoNotOptimize(&r);
    v = r;
  }
  if (std::abs(v + 3.0) > 1e-9) state.SkipWithError("the lookup did not give -3 degrees");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LookupVariation)->Arg(5)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The check that storing a route runs: 31 waypoints, one variation lookup per leg.
void BM_RouteStoreCourseCheck30Legs(benchmark::State& state) {
  const auto dir = make_scenery_dir(100);
  zav::SceneryLookup lookup(dir);
  const zav::VariationLookup variation = zav::scenery_variation(lookup);
  zav::NodeTable nodes;
  std::vector<zav::EditRouteRow> rows;
  for (int i = 0; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "W%03d", i);
    zav::node_table_append(nodes, zav::make_node(name, 0, 200 * i, 50 * (i % 3), 0));
    rows.push_back({"", i, name, 90});
  }
  lookup.lookup_variation(16384, 16384);  // the first lookup of the run
  std::size_t off = 0;
  for (auto _ : state) {
    const auto checks = zav::route_course_check(rows, nodes, variation);
    off = checks.size();
    benchmark::DoNotOptimize(checks.data());
  }
  if (off != 30) state.SkipWithError("the check did not cover 30 legs");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RouteStoreCourseCheck30Legs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
