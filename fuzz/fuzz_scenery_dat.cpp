// scenery.dat and latlon.bin: the scenery base path, the area number that selects the
// projection record, and a conversion with whatever constants the record holds.
#include "fuzz_support.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/projection.hpp"
#include "simdata/scenery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte splits the input: scenery.dat, then latlon.bin.
  if (size < 1) return 0;
  const std::size_t split = std::min<std::size_t>(data[0], size - 1);
  zavfuzz::write_file("scenery.dat", zavfuzz::as_text(data + 1, split));
  zavfuzz::write_file("latlon.bin", zavfuzz::as_text(data + 1 + split, size - 1 - split));
  const auto& dir = zavfuzz::scratch_dir();
  (void)zav::scenery_base_path(dir);
  (void)zav::scenery_lookup_base(dir);
  zav::ProjectionParameters p{};
  zav::load_projection_parameters(p, dir);
  zav::GeoAngle lat{}, lon{};
  (void)zav::grid_to_geographic(p, lat, lon, zav::GridPoint{100 << 16, 200 << 16});
  (void)zav::geographic_to_grid(p, 'E', zav::GeoAngle{40, 14, 0}, zav::GeoAngle{87, 49, 0});
  return 0;
}
