// The directory's scenery lookup in the form the route editor's course check asks for it. A unit
// of its own: the network's and the scenery walker's headers cannot share a file.
#pragma once
#include <filesystem>
#include <functional>

#include "network/node_file.hpp"

namespace zavtool::check {

// Variation in degrees at a biased position; an aid's own station value when `station` is set.
using CheckVariation =
    std::function<double(int east_shown, int north_shown, const zav::NodeRecord* station)>;
CheckVariation directory_variation(const std::filesystem::path& dir);

}  // namespace zavtool::check
