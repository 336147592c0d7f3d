// zavtool demo (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_demo(CLI::App&) {}
}  // namespace zavtool
