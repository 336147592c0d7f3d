// The files the zavtool commands write for the user: a name given on the command line, or "-"
// for standard output.
#pragma once
#include <string>

namespace zavtool {

// Refuses (as a usage error) an `option` value that names no file, or one of the simulator's
// own files in its directory `dir`. "-" is standard output.
void check_output(const std::string& command, const std::string& option, const std::string& file,
                  const std::string& dir);

// Writes `text` to `file` through a temporary file renamed over the old one; the file of exactly
// that name is the one replaced (never another spelling of it). "-" writes standard output. A
// failed write ends the command with status 1 and one line naming the file.
void write_output(const std::string& command, const std::string& file, const std::string& text);

}  // namespace zavtool
