// zavtool convert (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_convert(CLI::App&) {}
}  // namespace zavtool
