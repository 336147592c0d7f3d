// zavutil: the program's entry point. ZAVUTIL_SCRIPT names a key script to run without a
// terminal; the screen after each step then goes to ZAVUTIL_SCREEN (standard output when unset).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "kit/backend.hpp"
#include "shell/program.hpp"

int main(int argc, char** argv) {
  zav::ProgramOptions options;
  zav::kit::HeadlessBackend headless;
  std::ofstream dump_file;
  if (const char* script_path = std::getenv("ZAVUTIL_SCRIPT")) {
    std::ifstream in(script_path);
    if (!in) {
      std::fprintf(stderr, "zavutil: cannot read the key script %s\n", script_path);
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!headless.LoadScript(text.str(), &error)) {
      std::fprintf(stderr, "zavutil: %s: %s\n", script_path, error.c_str());
      return 1;
    }
    std::ostream* out = &std::cout;
    if (const char* dump = std::getenv("ZAVUTIL_SCREEN")) {
      dump_file.open(dump);
      if (!dump_file) {
        std::fprintf(stderr, "zavutil: cannot write the screen dump %s\n", dump);
        return 1;
      }
      out = &dump_file;
    }
    headless.OnStep([out](const std::string& screen) { *out << screen << "\f\n"; });
    options.backend = &headless;
  }
  const int status = zav::run_program(argc, argv, options);
  return status;
}
