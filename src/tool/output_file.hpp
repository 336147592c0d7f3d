// The files the zavtool commands write for the user: a name given on the command line, or "-"
// for standard output.
#pragma once
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

namespace zavtool {

// Refuses an `option` value that names no file (a usage error, status 2), or one that would
// replace a file the simulator or zavutil reads (status 1): a file of the simulator's names or a
// scenery file anywhere under its directory `dir`, or a file of the scenery that "scenery.dat"
// names, wherever that is. Links are followed and names compared without regard to case.
// "-" is standard output.
void check_output(const std::string& command, const std::string& option, const std::string& file,
                  const std::string& dir);

// The file an output name ends up writing: absolute, with every link on the way followed.
std::filesystem::path resolved_output(const std::string& file);

// Writes `text` to `file` through a temporary file renamed over the old one; the file of exactly
// that name is the one replaced (never another spelling of it). "-" writes standard output. A
// failed write ends the command with status 1 and one line naming the file; a file written is
// said on standard error ("zavtool map: wrote route.svg (5123 bytes)") unless --quiet.
void write_output(const std::string& command, const std::string& file, const std::string& text);

// Says on standard error that `file` was written, with its size as it now stands on disk, unless
// --quiet was given.
void say_written(const std::string& command, const std::string& file);

// The --quiet flag of a command that writes files: nothing said about the files written.
void add_quiet_flag(CLI::App* cmd);

}  // namespace zavtool
