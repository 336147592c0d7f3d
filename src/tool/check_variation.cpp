// The scenery lookup of a directory for the course check.
#include "tool/check_variation.hpp"

#include <memory>

#include "simdata/scenery.hpp"

namespace zavtool::check {

CheckVariation directory_variation(const std::filesystem::path& dir) {
  auto lookup = std::make_shared<zav::SceneryLookup>(dir);
  auto variation = zav::scenery_variation(*lookup);
  return [lookup, variation](int east, int north, const zav::NodeRecord* station) {
    return variation(east, north, station);
  };
}

}  // namespace zavtool::check
