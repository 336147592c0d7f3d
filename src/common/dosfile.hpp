// The file layer of a DOS program on Linux: files of one directory opened by name without
// regard to case, with the operations the program's file handling relies on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zav {

enum class OpenMode {
  read,       // existing file, read only
  readwrite,  // existing file, read and write
  create,     // made anew (a file of that name removed first, never written through a link);
              // read and write
};

// The entry of `dir` whose name equals `name` without regard to case (an exact match wins), and
// whether the directory could be scanned when there was no exact match.
struct NameLookup {
  std::optional<std::filesystem::path> found;
  bool scanned = true;
};
NameLookup lookup_nocase(const std::filesystem::path& dir, std::string_view name);
// The entry found by lookup_nocase, nullopt when there is none or the directory cannot be read.
std::optional<std::filesystem::path> find_file_nocase(const std::filesystem::path& dir,
                                                      std::string_view name);
// The path a write of `name` in `dir` uses: the existing file whatever its case, else `name`.
// nullopt when the directory cannot be scanned, so no second file of another case is created.
std::optional<std::filesystem::path> resolve_for_write(const std::filesystem::path& dir,
                                                       std::string_view name);

class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& o) noexcept;
  DosFile& operator=(DosFile&& o) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  // Opens `name` in `dir`, matching an existing file without regard to case; a created file
  // gets the spelling given. nullopt when the file cannot be opened.
  static std::optional<DosFile> open(const std::filesystem::path& dir, std::string_view name,
                                     OpenMode mode);
  static std::optional<DosFile> open(std::string_view name, OpenMode mode) {
    return open(".", name, mode);
  }
  // Opens the file at `path` as it is spelled there (a name already resolved, from a
  // DirectoryListing say): read or readwrite only.
  static std::optional<DosFile> open_resolved(const std::filesystem::path& path, OpenMode mode);
  // Creates the file at `path`, which must not exist yet (not even as a link), with `mode`.
  static std::optional<DosFile> create_new(const std::filesystem::path& path, mode_t mode);

  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

  // Bytes transferred, or -1 on failure. A read returns fewer bytes only at the end of the file.
  long read(void* buf, std::size_t n);
  long write(const void* buf, std::size_t n);
  bool read_exact(void* buf, std::size_t n) { return read(buf, n) == long(n); }
  bool write_all(const void* buf, std::size_t n) { return write(buf, n) == long(n); }
  // Reads at most `n` bytes at the current position: what the file holds up to that limit, in
  // full. nullopt when the read fails or comes up short of what the file holds.
  std::optional<std::vector<std::uint8_t>> read_up_to(std::size_t n);
  bool seek(long offset);  // from the start
  long tell() const;
  long size() const;
  bool truncate(long length);
  bool sync();
  bool close();

 private:
  // Every open is non-blocking and takes regular files only: a FIFO or a device planted under a
  // data file's name is refused at once instead of waited on.
  static std::optional<DosFile> open_flags(std::filesystem::path path, int flags, mode_t mode = 0644);
  int fd_ = -1;
  std::filesystem::path path_;
};

// Whole-file helpers (by name in `dir`, without regard to case). A file is read in full up to
// `max_bytes`; nullopt when it is missing or cannot be read in full.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& dir,
                                                         std::string_view name,
                                                         std::size_t max_bytes = SIZE_MAX);
bool delete_file(const std::filesystem::path& dir, std::string_view name);
bool rename_file(const std::filesystem::path& dir, std::string_view from, std::string_view to);
bool file_exists(const std::filesystem::path& dir, std::string_view name);

// Text mode: CR before LF removed, Ctrl-Z (26) ends the data. Translates `raw` and returns
// at most `max_out` bytes.
std::vector<std::uint8_t> text_mode_translate(std::span<const std::uint8_t> raw,
                                              std::size_t max_out = SIZE_MAX);
// Reads a file in text mode: at most `max_out` bytes after translation. nullopt when missing or
// not readable in full.
std::optional<std::vector<std::uint8_t>> read_text_file(const std::filesystem::path& dir,
                                                        std::string_view name,
                                                        std::size_t max_out);

// DOS wildcards: "*" any run, "?" any one character, letters without regard to case.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);
// The names of the regular files of `dir` matching `pattern`, sorted.
std::vector<std::string> dos_find(const std::filesystem::path& dir, std::string_view pattern);
// A DOS path ("C:\ZAV\SCENERY\") read as a path here: "\" as "/", the drive letter dropped,
// each existing component matched without regard to case. Relative paths stay relative to `base`.
std::filesystem::path dos_path(std::string_view dos, const std::filesystem::path& base = ".");

}  // namespace zav
