// zavtool plan (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_plan(CLI::App&) {}
}  // namespace zavtool
