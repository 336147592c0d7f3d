// The files the zavtool commands write for the user.
#include "tool/output_file.hpp"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <span>

#include "common/safe_save.hpp"
#include "simdata/airport_transfer.hpp"
#include "tool/commands.hpp"
#include "tool/flight_setup.hpp"

namespace zavtool {

namespace fs = std::filesystem;

// Guards and carries out the saving of text to a place the user names. check_output judges the
// name alone and writes nothing, so a bad one can be refused before any text exists; write_output
// takes the finished text and sends it to standard output or through safe_save. Both treat "-" as
// standard output and split a path into parent and file name in the same way.
void check_output(const std::string& command, const std::string& option, const std::string& file,
                  const std::string& dir) {
  if (file.empty()) usage_error(command, option + " needs a file name");
  if (file == "-") return;
  const fs::path path(file);
  if (!path.has_filename() || path.filename() == "." || path.filename() == "..")
    usage_error(command, option + " " + file + ": not a file name");
  // With an error code, equivalent gives false instead of throwing, so a parent that does not
  // exist passes here and the trouble is left to the save.
  std::error_code ec;
  const fs::path parent = path.has_parent_path() ? path.parent_path() : ".";
  if (zav::is_simulator_file_name(path.filename().string()) && fs::equivalent(parent, dir, ec))
    usage_error(command, option + " " + file + " is one of the simulator's files in " + dir +
                             "; choose another name");
}

void write_output(const std::string& command, const std::string& file, const std::string& text) {
  if (file == "-") {
    std::cout << text;
    std::cout.flush();
    // The flush comes before this test because text still in the buffer would hide a full disk or
    // a closed pipe.
    if (!std::cout) command_failed(command, "cannot write to standard output", 1);
    return;
  }
  const fs::path path(file);
  const fs::path parent = path.has_parent_path() ? path.parent_path() : ".";
  const zav::SaveResult saved =
      zav::safe_save(parent, path.filename().string(),
                     std::span<const std::uint8_t>(
                         reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     zav::NameMatch::exact);
  if (!saved) command_failed(command, "cannot write " + file + ": " + saved.error, 1);
}

}  // namespace zavtool
