// One magnetic-variation lookup over a scenery directory of 20 files, the value in the last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "simdata/scenery.hpp"
#include "simdata/scenery_writer.hpp"

namespace {

// 20 files of 300 area tests each that miss the position; the last file's final area holds it.
std::filesystem::path make_scenery_dir() {
  std::string t = (std::filesystem::temp_directory_path() / "zavbench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(t.data());
  std::filesystem::create_directory(dir / "SCENERY");
  std::ofstream(dir / "scenery.dat") << "SCENERY\\*.SCN\r\n0\r\n";
  for (int f = 0; f < 20; ++f) {
    zav::SceneryProgram p;
    for (int i = 0; i < 300; ++i) {
      const bool hit = f == 19 && i == 299;
      const std::size_t test = p.area_test(std::int16_t(hit ? 0 : 5000 + i), std::int16_t(hit ? 0 : -3000), 200);
      p.skip(0x27, 8);
      p.variation_a(std::int16_t(hit ? 546 : 100 + i));
      p.target(test, p.here());
    }
    p.end();
    char name[32];
    std::snprintf(name, sizeof name, "AREA%02d.SCN", f);
    const auto file = zav::make_scenery_file(p.bytes, {true, 0x800, 1, 8});
    std::ofstream(dir / "SCENERY" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
  }
  return dir;
}

void BM_LookupVariation(benchmark::State& state) {
  const auto dir = make_scenery_dir();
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
BENCHMARK(BM_LookupVariation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
