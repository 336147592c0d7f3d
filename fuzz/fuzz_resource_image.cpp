// The resource library's binary image: any bytes are decoded or refused with a reason, and a
// library that decodes gives the same library again through its own image.
#include <string>

#include "fuzz_support.hpp"
#include "kit/resource_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto lib = zav::kit::LibraryFromImage(zavfuzz::as_text(data, size), "fuzz", &error);
  if (!lib) {
    ZAV_FUZZ_CHECK(error.rfind("resource image: ", 0) == 0);
    return 0;
  }
  const auto again = zav::kit::LibraryFromImage(zav::kit::LibraryImage(*lib), "fuzz", &error);
  ZAV_FUZZ_CHECK(again && *again == *lib);
  return 0;
}
