// zavtool tables (not yet available).
#include "tool/commands.hpp"

namespace zavtool {
void register_tables(CLI::App&) {}
}  // namespace zavtool
