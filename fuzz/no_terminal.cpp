// The fuzz build has no terminal: the kit's start-up finds none, as on a machine without one.
#include "kit/backend.hpp"

namespace zav::kit {
std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions&, std::string* why) {
  if (why) *why = "no terminal in the fuzz build";
  return nullptr;
}
}  // namespace zav::kit
