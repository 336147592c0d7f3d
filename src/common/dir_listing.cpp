// Directory listings read once and file stamps.
#include "common/dir_listing.hpp"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cctype>

#include "common/dosfile.hpp"
#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

namespace {

// Finds files by name, exact spelling first and then ignoring case, and judges whether a file's
// times can reveal a later change. A DirectoryListing holds one sorted scan plus lower-cased keys
// that point back into it by index. DirectoryListings keeps one listing per directory and asks the
// file system before using it. Listings are not refreshed here, so through them a file created
// after the scan is found only by its exact name.
std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::int64_t ns_of(const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// File systems stamp times from a coarse clock; a change less than this before the stamp was
// taken may share its times with a later one.
constexpr std::int64_t clock_margin_ns = 20'000'000;

}  // namespace

std::optional<DirectoryListing> DirectoryListing::read(const fs::path& dir) {
  auto names = sysio::scan(dir);
  if (!names) return std::nullopt;
  DirectoryListing l;
  l.dir_ = dir;
  l.names_ = std::move(*names);
  std::sort(l.names_.begin(), l.names_.end());
  l.folded_.reserve(l.names_.size());
  for (std::size_t i = 0; i < l.names_.size(); ++i) l.folded_.emplace_back(folded(l.names_[i]), i);
  // Stable, so among names differing only in case the first in byte order wins the lookup: README
  // before Readme.
  std::stable_sort(l.folded_.begin(), l.folded_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return l;
}

std::optional<fs::path> DirectoryListing::find(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  if (std::binary_search(names_.begin(), names_.end(), name,
                         [](std::string_view a, std::string_view b) { return a < b; }))
    return dir_ / std::string(name);
  const std::string key = folded(name);
  const auto it = std::lower_bound(folded_.begin(), folded_.end(), key,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
  if (it == folded_.end() || it->first != key) return std::nullopt;
  return dir_ / names_[it->second];
}

std::vector<std::string> DirectoryListing::find_files(std::string_view pattern) const {
  std::vector<std::string> out;
  for (const std::string& entry : names_) {
    if (!dos_wildcard_match(pattern, entry)) continue;
    // An entry deleted since the scan fails here and is left out, as are directories.
    struct stat st {};
    if (sysio::stat((dir_ / entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(entry);
  }
  return out;
}

NameLookup DirectoryListings::find(const fs::path& dir, std::string_view name) {
  NameLookup result;
  if (name.empty() || name.find('/') != std::string_view::npos) return result;
  fs::path exact = dir / std::string(name);
  struct stat st {};
  if (sysio::stat(exact.c_str(), &st) == 0) {
    result.found = exact;
    return result;
  }
  auto it = read_.find(dir);
  // A failed read is stored too, so the directory is not scanned again and later misses also
  // report scanned as false.
  if (it == read_.end()) it = read_.emplace(dir, DirectoryListing::read(dir)).first;
  if (!it->second) {
    result.scanned = false;
    return result;
  }
  result.found = it->second->find(name);
  return result;
}

std::optional<FileStamp> file_stamp(const fs::path& path) {
  struct stat st {};
  if (sysio::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
                   ns_of(st.st_mtim), ns_of(st.st_ctim)};
}

std::int64_t file_clock_ns() { return sysio::clock_ns(); }

bool stamp_settled(const FileStamp& stamp, std::int64_t taken) {
  // A file last changed at 100 ms is settled only if the stamp was taken after 120 ms, not at 120
  // exactly. The later time counts because the modification time alone can be set back.
  return std::max(stamp.modified_ns, stamp.changed_ns) + clock_margin_ns < taken;
}

}  // namespace zav
