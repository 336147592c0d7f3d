// The directory's scenery lookup in the form the route editor's course check asks for it, kept
// alive with the function.
#pragma once
#include <filesystem>
#include <functional>

#include "network/variation.hpp"

namespace zavtool::check {

// Variation in degrees at a biased position; an aid's own station value when `station` is set.
using CheckVariation = zav::VariationLookup;
CheckVariation directory_variation(const std::filesystem::path& dir);

}  // namespace zavtool::check
