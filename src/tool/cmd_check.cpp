// zavtool check (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_check(CLI::App&) {}
}  // namespace zavtool
