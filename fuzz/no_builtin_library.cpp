// The fuzz build packs no library into the kit: every start-up parses its files.
#include "kit/resource_image.hpp"

namespace zav::kit {
const BuiltInLibrary& BuiltInZavutil() {
  static constexpr BuiltInLibrary none{"zavutil", nullptr, 0, {}};
  return none;
}
}  // namespace zav::kit
