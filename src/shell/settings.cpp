// Reading the command line.
#include "shell/settings.hpp"

#include <strings.h>

#include <string_view>
#include <vector>

#ifndef ZAV_VERSION
// The fallback applies when the build defines no ZAV_VERSION. A definition from the build must be
// a quoted string, because version_text joins it to its neighbours as one literal.
#define ZAV_VERSION "unknown"
#endif

namespace zav {
namespace {

// Anything that starts with a dash is an option, so that a mistyped one ("-v") is refused
// rather than taken as the report file; a lone "-" is an ordinary name, and a report file whose
// name starts with a dash goes after "--".
bool is_option(std::string_view a) { return a.size() > 1 && a.front() == '-'; }

// The arguments that are not options, in order: the report destination and "/nff".
std::vector<std::string_view> plain_arguments(int argc, const char* const* argv) {
  // The views point into argv, so they are good only as long as argv is.
  std::vector<std::string_view> plain;
  bool options_ended = false;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view a = argv[i];
    // Only the first "--" is dropped. After it even a second "--" is a plain argument, so "-- -v"
    // gives "-v" as the report file.
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    // Skipped without a word here; check_command_line is what refuses an unknown option.
    if (!options_ended && is_option(a)) continue;
    plain.push_back(a);
  }
  return plain;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine cl;
  const auto plain = plain_arguments(argc, argv);
  if (plain.size() >= 1) cl.print_destination = std::string(plain[0]);
  // "/nff" counts only in second place; given alone it is taken as the report destination.
  if (plain.size() >= 2 && strcasecmp(std::string(plain[1]).c_str(), "/nff") == 0) cl.form_feed = false;
  return cl;
}

CommandLineCheck check_command_line(int argc, const char* const* argv) {
  CommandLineCheck check;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") break;
    if (!is_option(a)) continue;
    if (a == "--help" || a == "-h") {
      // Set only while the request is still run, so the first of help and version holds. The loop
      // goes on, since a later unknown option must still refuse the line.
      if (check.request == CommandLineRequest::run) check.request = CommandLineRequest::help;
    } else if (a == "--version" || a == "-V") {
      if (check.request == CommandLineRequest::run) check.request = CommandLineRequest::version;
    } else {
      // Replaces a help or version request found earlier, and the break keeps the message about
      // the first unknown option.
      check.request = CommandLineRequest::refused;
      check.message = "zavutil: unknown option '" + std::string(a) + "' (zavutil --help lists the options)";
      break;
    }
  }
  return check;
}

std::string help_text() {
  // The statuses 255 down to 252 are kStatusNoResources (-1) down to kStatusDirectoryInUse (-4),
  // as the low eight bits of the exit value show them. Change both together.
  return "Usage: zavutil [OPTION]... [REPORT-DESTINATION [/nff]]\n"
         "Look after a flight simulator's data files (career, pilots, route network, airport\n"
         "tables) in the current directory, on a full-screen terminal.\n"
         "\n"
         "  REPORT-DESTINATION  file the printed reports are appended to; LPT1 or PRN (the\n"
         "                      default LPT1) send them to the system print spooler\n"
         "  /nff                no form feed at the end of each report\n"
         "  -h, --help          show this help and exit\n"
         "  -V, --version       show the version and exit\n"
         "  --                  end of options (for a report file whose name starts with '-')\n"
         "\n"
         "Environment: ZAVUTIL_RESOURCES (the resource library folder), ZAVUTIL_SCRIPT (a key\n"
         "script to run without a terminal), ZAVUTIL_SCREEN (where a scripted run writes the\n"
         "screens), NO_COLOR (no colours).\n"
         "\n"
         "Exit status: 0 after a normal end, 1 when the screen cannot start, 2 for a bad command\n"
         "line, 255 without the resource library, 254 without the main menu, 253 when a data\n"
         "file is missing, 252 when another program works in the directory.\n"
         "See zavutil(1) for the keys and the data files.\n";
}

std::string version_text() { return "zavutil " ZAV_VERSION "\n"; }

}  // namespace zav
