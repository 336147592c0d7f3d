// The fuzz build has no terminal: the kit's start-up finds none, as on a machine without one.
#include "kit/backend.hpp"

namespace zav::kit {
std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions&) { return nullptr; }
}  // namespace zav::kit
