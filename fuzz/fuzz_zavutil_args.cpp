// zavutil's command line: the input's NUL-separated words are the arguments. An argument that
// starts with "--" is never the report destination unless "--" came before it.
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "shell/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = zavfuzz::argument_words("zavutil", data, size);
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const int argc = int(words.size());

  const zav::CommandLineCheck check = zav::check_command_line(argc, argv.data());
  ZAV_FUZZ_CHECK((check.request == zav::CommandLineRequest::refused) == !check.message.empty());
  const zav::CommandLine cl = zav::parse_command_line(argc, argv.data());
  if (check.request == zav::CommandLineRequest::run && cl.print_destination.rfind("--", 0) == 0) {
    bool ended = false;
    for (int i = 1; i < argc; ++i) ended = ended || words[std::size_t(i)] == "--";
    ZAV_FUZZ_CHECK(ended);
  }
  return 0;
}
