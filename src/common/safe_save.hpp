// Whole-file rewrites that never leave a half-written file: the new contents go to a temporary
// file in the same directory, which is flushed, synced and renamed over the old one.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/dosfile.hpp"

namespace zav {

struct SaveResult {
  bool ok = false;
  std::string error;  // what failed, for a message; empty on success
  explicit operator bool() const { return ok; }
};

// Writes `name` in `dir` (an existing file of any case is the one replaced) through `write_body`,
// which writes the new contents into the temporary file and returns false on failure. On any
// failure the old file is untouched and the temporary file removed.
SaveResult safe_save(const std::filesystem::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body);
SaveResult safe_save(const std::filesystem::path& dir, std::string_view name,
                     std::span<const std::uint8_t> contents);

}  // namespace zav
