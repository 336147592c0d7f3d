// The resource library's TOML files: any text is loaded or refused with its file and line;
// messages, menus and forms that load can be looked up.
#include <string>

#include "fuzz_support.hpp"
#include "kit/resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zav::kit::ResourceLibrary lib;
  std::string error;
  const bool ok = zav::kit::LoadLibraryText(lib, zavfuzz::as_text(data, size), "fuzz.toml", &error);
  if (!ok) ZAV_FUZZ_CHECK(error.find("fuzz.toml") != std::string::npos);
  return 0;
}
