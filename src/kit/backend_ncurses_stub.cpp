// Placeholder until the terminal backend lands.
#include "kit/backend.hpp"
namespace zav::kit {
std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions&) { return nullptr; }
}
