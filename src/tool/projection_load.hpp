// The projection constants as the zavtool commands that need them load them.
#pragma once
#include <string>

#include "simdata/airport_table.hpp"

namespace zavtool {

// The projection of the installed scenery area; constants that cannot be read or used end
// `command` with status 1 and a line saying why.
zav::ProjectionParameters load_projection(const std::string& command, const std::string& dir);

}  // namespace zavtool
