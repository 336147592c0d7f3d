// zavtool route (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_route(CLI::App&) {}
}  // namespace zavtool
