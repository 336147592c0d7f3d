// zavtool: each command registers itself on the application from its own file.
#pragma once
#include <CLI/CLI.hpp>

namespace zavtool {
void register_plan(CLI::App& app);       // flight planning
void register_route(CLI::App& app);      // route between two airports
void register_convert(CLI::App& app);    // grid <-> geographic positions
void register_variation(CLI::App& app);  // magnetic variation from scenery files
void register_tables(CLI::App& app);     // the simulator executable's tables
void register_demo(CLI::App& app);       // write a demo simulator directory
void register_check(CLI::App& app);      // check a simulator directory
void register_restore(CLI::App& app);    // put back the kept copy of the executable
}  // namespace zavtool
