// Fuzzes the scenery instruction walker with whole scenery files.
#include <cstdint>
#include <cstring>
#include <span>

#include "simdata/scenery_walker.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // The first bytes choose the position and whether a station is looked for.
  const int east = 16384 + std::int16_t(data[0] | data[1] << 8) / 4;
  const int north = 16384 + std::int16_t(data[2] | data[3] << 8) / 4;
  const bool station = data[4] & 1;
  zav::SceneryScanState state;
  state.buffer_limit = 1 << 20;
  state.step_limit = 1 << 16;  // loops are found quickly; keep each run short
  const std::span<const std::uint8_t> file(data + 5, size - 5);
  const std::int16_t v = zav::scan_scenery_image(file, east, north, station ? "ABCDE" : "", state);
  if (v == zav::scenery_no_value && state.error != 0 && state.error != 77 && state.error != 78)
    __builtin_trap();
  return 0;
}
