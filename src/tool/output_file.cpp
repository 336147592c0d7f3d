// The files the zavtool commands write for the user.
#include "tool/output_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>

#include "common/dosfile.hpp"
#include "common/safe_save.hpp"
#include "common/shown_name.hpp"
#include "simdata/scenery.hpp"
#include "simdata/airport_transfer.hpp"
#include "tool/commands.hpp"
#include "tool/flight_setup.hpp"

namespace zavtool {

namespace fs = std::filesystem;

// Vets the names commands are told to write to, and writes the results. check_output resolves both
// the name and the simulator directory through resolved_output, so links and relative parts cannot
// hide that a target is one of the simulator's or the scenery's files. write_output saves the
// text, or sends it to standard output for "-", and reports through say_written. It does not
// repeat the check, so check_output has to run before it. The quiet flag that add_quiet_flag binds
// is shared by the whole process.
fs::path resolved_output(const std::string& file) {
  std::error_code ec;
  const fs::path abs = fs::absolute(file, ec);
  if (ec) return fs::path(file).lexically_normal();
  const fs::path real = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : real;
}

namespace {

// The size test comes first because std::equal reads as many characters of `b` as `a` has. The
// casts matter for bytes above 127: std::tolower is undefined for a negative char.
bool lower_equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Only the part from the last dot counts: "AREA.SP1" matches, "area.scn.bak" does not, and a name
// without a dot never does.
bool is_scenery_file_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  for (std::string_view e : {".scn", ".sp1", ".sp2", ".sp3"})
    if (lower_equal(ext, e)) return true;
  return false;
}

// `p` is `root` or lies below it (both resolved).
bool lies_under(const fs::path& p, const fs::path& root) {
  // Whole path components are compared, not characters, so "/sim2/x" does not count as lying under
  // "/sim".
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

// The scenery "scenery.dat" names: its directory (resolved) and the pattern of its files.
std::optional<std::pair<fs::path, std::string>> scenery_of(const std::string& dir) {
  const auto base = zav::scenery_lookup_base(dir);
  if (!base) return std::nullopt;
  // Either separator ends the directory part: "SCN\AREA" splits into "SCN\" and the pattern
  // "AREA". Without a separator the files are looked for in `dir` itself.
  const std::size_t slash = base->find_last_of("\\/");
  const std::string dir_part = slash == std::string::npos ? "" : base->substr(0, slash + 1);
  const fs::path where = dir_part.empty() ? fs::path(dir) : zav::dos_path(dir_part, dir);
  return std::pair{resolved_output(where.string()), base->substr(dir_part.size())};
}

}  // namespace

void check_output(const std::string& command, const std::string& option, const std::string& file,
                  const std::string& dir) {
  if (file.empty()) usage_error(command, option + " needs a file name");
  if (file == "-") return;
  const fs::path path(file);
  if (!path.has_filename() || path.filename() == "." || path.filename() == "..")
    usage_error(command, option + " " + file + ": not a file name");
  const fs::path target = resolved_output(file);
  const std::string leaf = target.filename().string();
  bool theirs = lies_under(target, resolved_output(dir)) &&
                (zav::is_simulator_file_name(leaf) || is_scenery_file_name(leaf));
  if (!theirs) {
    // Outside `dir` only files directly in the scenery's directory are refused, not those in
    // directories below it. The pattern is tried bare and with ".*" added, so a base name stored
    // without an extension also covers the files that add one.
    if (const auto scenery = scenery_of(dir); scenery && target.parent_path() == scenery->first)
      theirs = is_scenery_file_name(leaf) || zav::dos_wildcard_match(scenery->second, leaf) ||
               zav::dos_wildcard_match(scenery->second + ".*", leaf);
  }
  if (theirs)
    command_failed(command,
                   option + " " + zav::shown_name(file) + " is one of the simulator's files in " +
                       zav::shown_name(dir) + "; choose another name",
                   1);
}

void write_output(const std::string& command, const std::string& file, const std::string& text) {
  if (file == "-") {
    std::cout << text;
    // Flushed before the test, so that an error on text still held in the buffer is seen here.
    std::cout.flush();
    if (!std::cout) command_failed(command, "cannot write to standard output", 1);
    return;
  }
  const fs::path path(file);
  // A bare name such as "route.svg" has an empty parent path, which stands for the current
  // directory.
  const fs::path parent = path.has_parent_path() ? path.parent_path() : ".";
  const zav::SaveResult saved =
      zav::safe_save(parent, path.filename().string(),
                     std::span<const std::uint8_t>(
                         reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     zav::NameMatch::exact);
  if (!saved) command_failed(command, "cannot write " + file + ": " + saved.error, 1);
  say_written(command, file);
}

namespace {
bool quiet = false;  // one command runs in a process
}  // namespace

void add_quiet_flag(CLI::App* cmd) {
  cmd->add_flag("-q,--quiet", quiet, "say nothing about the files written");
}

void say_written(const std::string& command, const std::string& file) {
  if (quiet || file == "-") return;
  // With an error code file_size does not throw; when the size cannot be read, the line is printed
  // without it.
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  std::cerr << "zavtool " << command << ": wrote " << zav::shown_name(file);
  if (!ec) std::cerr << " (" << size << " bytes)";
  std::cerr << "\n";
}

}  // namespace zavtool
