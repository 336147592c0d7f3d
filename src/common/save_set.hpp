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

// The files that are ever saved together, and so the only ones a journal may name (any case):
// the executable and its name file, the node and route files, a pilot's log and results.
bool is_save_set_name(std::string_view name);

// Replaces every file of `files` in `dir` (names of the save set only, plain files, not links).
// A failure before the renames leaves every file as it was; a failure among them leaves the
// journal, so the next start finishes the set. While a journal is there, no other set is saved.
SaveResult save_together(const std::filesystem::path& dir, std::span<const SaveFile> files);

struct Recovery {
  bool ok = true;
  // When not ok: why the journal could not be followed, and the files left as they are (for a
  // message; names from the directory are escaped for the terminal).
  std::string error;
  std::vector<std::string> completed;  // files a journal named that were renamed into place now
  int removed = 0;                     // temporary files of interrupted saves removed
};

// What a start does before it reads anything: finishes the renames a journal names, then
// removes every temporary file a save left behind (only names of the save's own pattern).
// A journal that cannot be read whole, names anything but the save set's files and temporary
// files, or whose renames fail, stops it: nothing is deleted, every file stays as it is and the
// result says why (not ok).
Recovery recover_interrupted_saves(const std::filesystem::path& dir);

// What is left of interrupted saves, seen without changing anything: for a check.
struct PendingSaves {
  bool journal = false;                 // a journal is there
  std::vector<std::string> targets;     // the files it names, when it could be read and is sound
  std::string journal_problem;          // why it cannot be followed; empty when it can
  std::vector<std::string> temporaries; // temporary files of the save's pattern
};
PendingSaves find_pending_saves(const std::filesystem::path& dir);

}  // namespace zav
