// Whole-file rewrites that never leave a half-written file: the new contents go to a temporary
// file in the same directory, which is flushed, synced and renamed over the old one.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dosfile.hpp"

namespace zav {

// Makes renames in `dir` durable (fsync of the directory); a failure here undoes nothing.
void sync_directory(const std::filesystem::path& dir);

struct SaveResult {
  bool ok = false;
  std::string error;  // what failed, for a message; empty on success
  explicit operator bool() const { return ok; }
};

// Temporary files of a save are named ".zav-save-" and six letters or digits; nothing else in a
// directory has that form, so a start-up can remove the ones an interrupted save left.
inline constexpr std::string_view save_temp_prefix = ".zav-save-";
bool is_save_temp_name(std::string_view name);

// How the name of a save finds the file it replaces. The simulator's files are named as DOS
// did, in any case; a file a user names on a command line is that file and no other.
enum class NameMatch { any_case, exact };

// Writes `name` in `dir` (an existing file of any case is the one replaced, unless `match` is
// exact) through `write_body`,
// which writes the new contents into the temporary file and returns false on failure. On any
// failure the old file is untouched and the temporary file removed.
SaveResult safe_save(const std::filesystem::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body,
                     NameMatch match = NameMatch::any_case);
SaveResult safe_save(const std::filesystem::path& dir, std::string_view name,
                     std::span<const std::uint8_t> contents,
                     NameMatch match = NameMatch::any_case);

// A new file written and synced beside the one it will replace, not yet renamed over it.
struct PreparedSave {
  std::filesystem::path temp;    // the temporary file
  std::filesystem::path target;  // the file it replaces (the existing spelling, whatever case)
  std::string name;              // the name the caller gave
};
// The first half of a safe save: nullopt (and `error` set, no temporary file left) on failure.
std::optional<PreparedSave> prepare_save(const std::filesystem::path& dir, std::string_view name,
                                         const std::function<bool(DosFile&)>& write_body,
                                         std::string& error,
                                         NameMatch match = NameMatch::any_case);
// The second half: renames the temporary file over its target (removed again on failure).
SaveResult commit_save(const PreparedSave& p);
void discard_save(const PreparedSave& p);

}  // namespace zav
