// zavtool: the program's libraries without a screen, for scripts and checks.
#include "tool/commands.hpp"

int main(int argc, char** argv) {
  CLI::App app{"zavtool - work on a flight simulator's data files from the command line"};
  app.require_subcommand(1);
  zavtool::register_plan(app);
  zavtool::register_route(app);
  zavtool::register_convert(app);
  zavtool::register_variation(app);
  zavtool::register_tables(app);
  zavtool::register_demo(app);
  zavtool::register_check(app);
  zavtool::register_restore(app);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
