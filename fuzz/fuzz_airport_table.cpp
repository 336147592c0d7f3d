// airport.zav: the table read from a file, and every line taken apart as the lists, the route
// search and the planning screens take it.
#include <algorithm>

#include "fuzz_support.hpp"
#include "network/airport_line.hpp"
#include "simdata/airport_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavfuzz::write_file("airport.zav", zavfuzz::as_text(data, size));
  static zav::AirportTable table;
  zav::load_airport_table(table, zavfuzz::scratch_dir());
  const int lines = table.line_count();
  // Lines are found from the start each time: the first few hundred are enough.
  for (int i = 0; i <= std::min(lines, 300); ++i) {
    const auto line = table.line(i);
    ZAV_FUZZ_CHECK(line.has_value() == (i < lines));
    if (!line) break;
    (void)zav::airport_line_code_token(*line);
    (void)zav::airport_list_code(*line);
    (void)zav::airport_name(*line);
    (void)zav::airport_runways(*line);
    (void)zav::airport_position(*line);
    (void)zav::airport_line_position(table, i);
    (void)zav::airport_line_prefix(table, i, 3);
  }
  return 0;
}
