// routes.bin: every index entry and the record it names, a record encoded again decodes to
// the same points, the index mirror, and the route list built from the image.
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "fuzz_support.hpp"
#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"

namespace {

struct World {
  zav::AirportTable airports;
  zav::NodeTable nodes;
  World() {
    const char text[] = "AAA Alpha) 09; -16384 16384 0\r\nBBB Bravo) 18; -16384 18384 0\r\n"
                        "CCC Charlie) 27; -17384 17384 0\r\n";
    std::memcpy(airports.text.data(), text, sizeof text);
    zav::node_table_append(nodes, zav::make_aid("V1", 11730, false, 17000, 16500, 1200));
    zav::node_table_append(nodes, zav::make_node("W1", 0, 17500, 16400, 0));
  }
};

// A point name ends at its first blank when it is stored again (names are blank padded).
std::string bare(const std::string& s) { return s.substr(0, s.find(' ')); }

void check_round_trip(const zav::RouteRecord& rec) {
  int result = 0;
  const std::vector<std::uint8_t> bytes = zav::route_record_encode(rec, result);
  if (result != zav::kRouteEncodeOk) return;
  const auto again = zav::route_record_decode(bytes, 0);
  ZAV_FUZZ_CHECK(again && again->complete && again->groups.size() == rec.groups.size());
  for (std::size_t g = 0; g < rec.groups.size(); ++g) {
    const auto& a = rec.groups[g].points;
    const auto& b = again->groups[g].points;
    ZAV_FUZZ_CHECK(a.size() == b.size());
    for (std::size_t p = 0; p < a.size(); ++p) ZAV_FUZZ_CHECK(bare(a[p].name) == bare(b[p].name));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::span<const std::uint8_t> image(data, size);
  for (int from = 0; from < zav::kRouteAirports; ++from)
    for (int to = 0; to < zav::kRouteAirports; ++to) {
      const auto entry = zav::route_index_entry(image, from, to);
      if (!entry) continue;
      if (*entry == 0 || *entry == 0xFFFF) continue;
      const auto rec = zav::route_record_decode(image, *entry);
      if (rec && rec->complete) check_round_trip(*rec);
    }
  std::vector<std::uint8_t> copy(data, data + size);
  (void)zav::route_index_mirror(copy);

  auto table = std::make_unique<zav::RouteLegTable>();
  auto path = std::make_unique<zav::PathTable>();
  for (int dep = 0; dep < 3; ++dep)
    for (int dst = 0; dst < 3; ++dst)
      if (dep != dst) (void)zav::route_list_build(*table, image, dep, dst, world.nodes, world.airports, *path);
  return 0;
}
