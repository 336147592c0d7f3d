// The command line: where reports go, whether they end with a form feed, and the options that
// answer without starting the screen (--help, --version).
#pragma once
#include <string>

namespace zav {

struct CommandLine {
  std::string print_destination = "LPT1";
  bool form_feed = true;
};

// The first argument that is not an option is the report destination, copied whole; a second
// one equal to "/nff" (any case) turns the form feed off. Anything else is ignored. Options
// (see check_command_line) are skipped; "--" ends them, so a report file may start with "-".
CommandLine parse_command_line(int argc, const char* const* argv);

enum class CommandLineRequest { run, help, version, refused };

struct CommandLineCheck {
  CommandLineRequest request = CommandLineRequest::run;
  std::string message;  // the one-line reason when refused
};

// Every argument starting with "--" is an option and never a report destination: "--help"
// ("-h"), "--version" ("-V") and "--" are known, any other is refused. The first of help and
// version wins; a refusal wins over both, so nothing runs on a mistyped line.
CommandLineCheck check_command_line(int argc, const char* const* argv);

std::string help_text();
std::string version_text();

}  // namespace zav
