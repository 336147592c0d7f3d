// Key scripts of scripted runs: any text is either read as steps or refused with a reason.
#include <string>

#include "fuzz_support.hpp"
#include "kit/backend.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zav::kit::HeadlessBackend backend;
  std::string error;
  if (!backend.LoadScript(zavfuzz::as_text(data, size), &error)) ZAV_FUZZ_CHECK(!error.empty());
  return 0;
}
