// The scenery lookup as the route network asks for it.
#include "network/variation.hpp"

#include "simdata/scenery.hpp"

namespace zav {

VariationLookup scenery_variation(SceneryLookup& lookup) {
  return [&lookup](int east, int north, const NodeRecord* station) {
    return station
               ? lookup.lookup_station_variation(east, north, std::string_view(station->name, 5))
               : lookup.lookup_variation(east, north);
  };
}

}  // namespace zav
