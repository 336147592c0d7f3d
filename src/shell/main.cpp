// zavutil: the program's entry point. ZAVUTIL_SCRIPT names a key script to run without a
// terminal; the screen after each step then goes to ZAVUTIL_SCREEN (standard output when unset).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "shell/settings.hpp"

int main(int argc, char** argv) {
  // Options answer before anything else: no screen, no file touched.
  const zav::CommandLineCheck check = zav::check_command_line(argc, argv);
  switch (check.request) {
    case zav::CommandLineRequest::help: std::fputs(zav::help_text().c_str(), stdout); return 0;
    case zav::CommandLineRequest::version: std::fputs(zav::version_text().c_str(), stdout); return 0;
    case zav::CommandLineRequest::refused: std::fprintf(stderr, "%s\n", check.message.c_str()); return 2;
    case zav::CommandLineRequest::run: break;
  }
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
