// zavtool: each command registers itself on the application from its own file; run_zavtool
// (cli.cpp) is the one place that turns a bad command line into one line and status 2.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

namespace zavtool {
void register_plan(CLI::App& app);       // flight planning
void register_navlog(CLI::App& app);     // navigation log of a flight
void register_route(CLI::App& app);      // route between two airports
void register_export_route(CLI::App& app);  // a route for other tools
void register_briefing(CLI::App& app);   // printable briefing page of a flight
void register_map(CLI::App& app);        // route map as SVG
void register_profile(CLI::App& app);    // vertical profile as SVG
void register_convert(CLI::App& app);    // grid <-> geographic positions
void register_variation(CLI::App& app);  // magnetic variation from scenery files
void register_tables(CLI::App& app);     // the simulator executable's tables
void register_airports(CLI::App& app);   // every airport of the database
void register_demo(CLI::App& app);       // write a demo simulator directory
void register_check(CLI::App& app);      // check a simulator directory
void register_restore(CLI::App& app);    // put back the kept copy of the executable
void register_diff(CLI::App& app);       // what differs between two directories or files
void register_export_career(CLI::App& app);  // the career as CSV or JSON
void register_import_career(CLI::App& app);  // and back
// Every command above, in the order the help lists them.
void register_commands(CLI::App& app);

// Parses the command line and runs the chosen command. A usage error (unknown command or
// option, a missing or malformed value, and every usage_error of a command) prints one line
// "zavtool COMMAND: what is wrong" on standard error and gives status 2. --help and --version
// print to standard output and give 0. A command's CLI::RuntimeError(n) gives status n.
int run_zavtool(CLI::App& app, int argc, const char* const* argv);

// Thrown by a command whose input is bad in a way the parser cannot see: status 2.
struct UsageError {
  std::string command;  // "plan", "route", ...
  std::string what;
};
[[noreturn]] inline void usage_error(std::string command, std::string what) {
  throw UsageError{std::move(command), std::move(what)};
}
}  // namespace zavtool
