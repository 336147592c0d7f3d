// The command-line settings: where reports go and whether they end with a form feed.
#pragma once
#include <string>

namespace zav {

struct CommandLine {
  std::string print_destination = "LPT1";
  bool form_feed = true;
};

// argv[1] is the report destination, copied whole; argv[2] "/nff" (any case) turns the form feed
// off. Anything else is ignored.
CommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace zav
