// zavtool's command line: the input's NUL-separated words are the arguments. Every line ends
// in status 0, 1 or 2 without a crash. The commands that touch files stop once their line is
// parsed; plan runs, as it only computes.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "tool/commands.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = zavfuzz::argument_words("zavtool", data, size);
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());

  CLI::App app{"zavtool"};
  app.require_subcommand(1);
  app.set_version_flag("-V,--version", "zavtool fuzz");
  zavtool::register_commands(app);
  // Runs once the line is parsed, before any command: only plan goes on.
  app.parse_complete_callback([&app] {
    for (const CLI::App* sub : app.get_subcommands())
      if (sub->get_name() != "plan") throw CLI::RuntimeError(0);
  });
  const int status = zavtool::run_zavtool(app, int(argv.size()), argv.data());
  ZAV_FUZZ_CHECK(status >= 0 && status <= 2);
  return 0;
}
