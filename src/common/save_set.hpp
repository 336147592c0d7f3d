// Several files of one directory replaced together: each is written and synced to its temporary
// file first, then a small journal naming the renames is saved, then the files are renamed and
// the journal removed. A run cut off among the renames is completed by the next start.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/safe_save.hpp"

namespace zav {

// The journal of the renames still to do; it exists only while a set of files is replaced.
inline constexpr const char* save_journal_name = "zavutil.jnl";

struct SaveFile {
  std::string name;
  std::span<const std::uint8_t> contents;
};

// Replaces every file of `files` in `dir`. A failure before the renames leaves every file as it
// was; a failure among them leaves the journal, so the next start finishes the set.
SaveResult save_together(const std::filesystem::path& dir, std::span<const SaveFile> files);

struct Recovery {
  std::vector<std::string> completed;  // files a journal named that were renamed into place now
  int removed = 0;                     // temporary files of interrupted saves removed
};

// What a start does before it reads anything: finishes the renames a journal names, then
// removes every temporary file a save left behind (only names of the save's own pattern).
Recovery recover_interrupted_saves(const std::filesystem::path& dir);

}  // namespace zav
