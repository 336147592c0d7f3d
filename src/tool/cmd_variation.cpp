// zavtool variation (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_variation(CLI::App&) {}
}  // namespace zavtool
