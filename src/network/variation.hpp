// How the route network asks for the magnetic variation at a position: one pluggable function,
// so the scenery lookup can be wired in by whoever owns it.
#pragma once
#include <functional>

#include "network/node_file.hpp"

namespace zav {

// Variation in degrees at the shown (biased) position; `station` is the node whose aid the position
// belongs to, or null. 0.0 means no value was found.
using VariationLookup = std::function<double(int east_shown, int north_shown, const NodeRecord* station)>;

// The lookup used until a scenery lookup is plugged in: never finds a value.
inline double no_variation(int, int, const NodeRecord*) { return 0.0; }

class SceneryLookup;
// The scenery files' variation: an aid's own station record when `station` is set, else the
// area's. `lookup` must outlive the function.
VariationLookup scenery_variation(SceneryLookup& lookup);

}  // namespace zav
