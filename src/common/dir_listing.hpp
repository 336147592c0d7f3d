// A directory's names read once, so that many names can be resolved without regard to case and
// files found by DOS wildcards without listing the directory again; and the stamps that tell
// whether a file or directory read earlier has changed since.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dosfile.hpp"

namespace zav {

class DirectoryListing {
 public:
  // nullopt when the directory cannot be read to its end.
  static std::optional<DirectoryListing> read(const std::filesystem::path& dir);

  const std::filesystem::path& dir() const { return dir_; }
  // The entry whose name equals `name` without regard to case: the exact spelling when it is
  // there, else the first in name order (the answer find_file_nocase gives).
  std::optional<std::filesystem::path> find(std::string_view name) const;
  // The regular files matching `pattern`, sorted (the answer dos_find gives).
  std::vector<std::string> find_files(std::string_view pattern) const;

 private:
  std::filesystem::path dir_;
  std::vector<std::string> names_;  // sorted
  // Lower-case name and index into names_, sorted; equal keys in name order.
  std::vector<std::pair<std::string, std::size_t>> folded_;
};

// The listings of one operation: a name is looked up as lookup_nocase does (its exact spelling
// first), and each directory is listed at most once however many names are looked up in it.
class DirectoryListings {
 public:
  NameLookup find(const std::filesystem::path& dir, std::string_view name);

 private:
  std::map<std::filesystem::path, std::optional<DirectoryListing>> read_;
};

// One state of a file or directory: writing a file or changing a directory's entries gives it
// another stamp (the change time moves on and cannot be set back).
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// The file system's clock, in nanoseconds. Read it before taking a stamp and reading what it
// stamps, and pass it to stamp_settled.
std::int64_t file_clock_ns();
// True when what was stamped (at `taken`) can be trusted to get another stamp on its next change:
// its last change lies clearly before `taken`. A change within the clock's current tick could
// leave the times as they are, so such a stamp is not trusted and the thing is read again.
bool stamp_settled(const FileStamp& stamp, std::int64_t taken);

}  // namespace zav
