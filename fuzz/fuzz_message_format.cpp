// Message formats from the resource library: any format with any of the argument kinds is
// formatted without reading past its arguments.
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "kit/kit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the arguments: up to four of int, double and text.
  std::vector<zav::kit::MsgArg> args;
  for (int i = 0; i < (data[0] & 3) + 1; ++i) {
    switch ((data[0] >> (2 + 2 * i)) & 3) {
      case 0: args.emplace_back(-12345); break;
      case 1: args.emplace_back(3.25); break;
      case 2: args.emplace_back("CAREER.ZAV"); break;
      default: args.emplace_back(std::string(300, 'x')); break;
    }
  }
  const std::string text = zav::kit::FormatText(zavfuzz::as_text(data + 1, size - 1), args);
  (void)text;
  return 0;
}
