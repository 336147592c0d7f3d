// zavtool: the program's libraries without a screen, for scripts and checks.
#include "tool/commands.hpp"

#ifndef ZAV_VERSION
#define ZAV_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  CLI::App app{"zavtool - work on a flight simulator's data files from the command line"};
  app.name("zavtool");  // the usage lines name the program, not the path it was started by
  app.require_subcommand(1);
  app.set_version_flag("-V,--version", "zavtool " ZAV_VERSION);
  zavtool::register_commands(app);
  return zavtool::run_zavtool(app, argc, argv);
}
