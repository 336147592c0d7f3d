// The scenery lookup of a directory for the course check.
#include "tool/check_variation.hpp"

#include <memory>

#include "simdata/scenery.hpp"

namespace zavtool::check {

CheckVariation directory_variation(const std::filesystem::path& dir) {
  auto lookup = std::make_shared<zav::SceneryLookup>(dir);
  return [lookup](int east, int north, const zav::NodeRecord* station) {
    return station
               ? lookup->lookup_station_variation(east, north, std::string_view(station->name, 5))
               : lookup->lookup_variation(east, north);
  };
}

}  // namespace zavtool::check
