// The whole program: start-up, the command loop over the main menu, and the end.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "kit/backend.hpp"
#include "kit/procedures.hpp"
#include "shell/screens.hpp"

namespace zav {

struct ProgramOptions {
  std::filesystem::path dir = ".";     // the simulator's directory
  kit::Backend* backend = nullptr;     // null: the terminal
  Screens* screens = nullptr;          // null: the program's own screens
  std::string resources;               // a resource folder to use instead of the search
};

// Runs the program with its command line; returns the exit status (-1, -2, -3 for a failed
// start, 0 after the orderly exit).
int run_program(int argc, const char* const* argv, const ProgramOptions& options = {});

// The procedure the main menu runs at the start of every (sub)menu run.
int enter_menu(void* ctx, kit::Menu* menu, std::span<const std::int32_t> state);

}  // namespace zav
