// Reading the two command-line settings.
#include "shell/settings.hpp"

#include <strings.h>

namespace zav {

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine cl;
  if (argc >= 2 && argv[1]) cl.print_destination = argv[1];
  if (argc >= 3 && argv[2] && strcasecmp(argv[2], "/nff") == 0) cl.form_feed = false;
  return cl;
}

}  // namespace zav
