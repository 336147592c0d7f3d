// The DOS-style file layer over POSIX file descriptors.
#include "common/dosfile.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "common/dir_listing.hpp"
#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

// One listing made for this one lookup: an exact name costs a stat, another case one scan.
NameLookup lookup_nocase(const fs::path& dir, std::string_view name) {
  return DirectoryListings{}.find(dir, name);
}

std::optional<fs::path> find_file_nocase(const fs::path& dir, std::string_view name) {
  return lookup_nocase(dir, name).found;
}

std::optional<fs::path> resolve_for_write(const fs::path& dir, std::string_view name) {
  NameLookup l = lookup_nocase(dir, name);
  // The spelling on disk wins: a write of "data.dat" where "DATA.DAT" exists goes to "DATA.DAT".
  if (l.found) return l.found;
  // Without a complete scan a file of another case may exist: creating ours would add a second.
  if (!l.scanned) return std::nullopt;
  return dir / std::string(name);
}

// The source gives up its descriptor. Otherwise both destructors would close the same number, and
// the second close could hit a file opened in between.
DosFile::DosFile(DosFile&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) { o.fd_ = -1; }

DosFile& DosFile::operator=(DosFile&& o) noexcept {
  // Moving an object onto itself must do nothing, since the close() below would drop the very
  // descriptor being kept.
  if (this != &o) {
    close();
    fd_ = o.fd_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

// The result of the close is lost here, so a caller that must know whether it succeeded calls
// close() first.
DosFile::~DosFile() { close(); }

std::optional<DosFile> DosFile::open(const fs::path& dir, std::string_view name, OpenMode mode) {
  // A name with a slash could lead out of `dir`, so only a single component is accepted.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  fs::path p;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::read: {
      auto found = find_file_nocase(dir, name);
      if (!found) return std::nullopt;
      p = *found;
      flags |= O_RDONLY;
      break;
    }
    case OpenMode::readwrite: {
      auto found = find_file_nocase(dir, name);
      if (!found) return std::nullopt;
      p = *found;
      flags |= O_RDWR;
      break;
    }
    case OpenMode::create: {
      // A file left under this name (or a link, or a second name of another file) is removed,
      // not written through.
      const NameLookup l = lookup_nocase(dir, name);
      if (!l.found && !l.scanned) return std::nullopt;
      // Replacing a file keeps the spelling it had on disk; the given spelling is used only when
      // nothing matched.
      p = l.found ? *l.found : dir / std::string(name);
      // A file that vanished after the lookup (ENOENT) is as good as removed. If another appears
      // before the open, O_EXCL makes that open fail instead of reusing it.
      if (l.found && sysio::unlink(p.c_str()) != 0 && errno != ENOENT) return std::nullopt;
      flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
      break;
    }
  }
  return open_flags(std::move(p), flags);
}

std::optional<DosFile> DosFile::open_resolved(const fs::path& path, OpenMode mode) {
  // Creating needs the lookup and removal done in open(), so that mode is refused here; without
  // this check it would be treated as readwrite.
  if (mode == OpenMode::create) return std::nullopt;
  return open_flags(path, O_CLOEXEC | (mode == OpenMode::read ? O_RDONLY : O_RDWR));
}

std::optional<DosFile> DosFile::create_new(const fs::path& path, mode_t mode) {
  return open_flags(path, O_CLOEXEC | O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

std::optional<DosFile> DosFile::open_flags(fs::path p, int flags, mode_t mode) {
  // O_NONBLOCK matters for the open itself: a FIFO without a peer would otherwise hang here,
  // before its type can be checked. Reads and writes of a regular file are not changed by it.
  int fd = sysio::open(p.c_str(), flags | O_NONBLOCK, mode);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The type is taken from the descriptor, not the path, so what is checked is the file that was
  // opened even if the name is replaced meanwhile.
  if (sysio::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    sysio::close(fd);
    return std::nullopt;
  }
  DosFile f;
  f.fd_ = fd;
  f.path_ = std::move(p);
  return f;
}

// Loops because one system read may return less than asked. With 60 bytes left and n = 100, the
// first pass gets 60, the next gets 0 and the result is 60. An error gives -1 even after some
// bytes arrived, and the file position may then have moved.
long DosFile::read(void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  std::size_t done = 0;
  auto* out = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = sysio::read(fd_, out + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += std::size_t(r);
  }
  return long(done);
}

long DosFile::write(const void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = sysio::write(fd_, in + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Unlike read(), a failure after some progress reports the progress: 300 of 512 bytes
      // written before the disk fills gives 300, which write_all turns into false.
      return done ? long(done) : -1;
    }
    if (r == 0) break;
    done += std::size_t(r);
  }
  return long(done);
}

std::optional<std::vector<std::uint8_t>> DosFile::read_up_to(std::size_t n) {
  // Never more than the file holds from here, so a large limit costs no memory.
  const long total = size(), here = tell();
  if (total < 0 || here < 0) return std::nullopt;
  // The position may lie past the end, as seek() allows. With size 10 and position 20 the
  // difference is -10, which would become a huge unsigned count without the clamp to 0.
  const std::size_t want = std::min<std::size_t>(n, std::size_t(std::max(0L, total - here)));
  std::vector<std::uint8_t> v(want);
  const long r = read(v.data(), want);
  if (r != long(want)) return std::nullopt;  // an error, or a file that shrank under us
  return v;
}

bool DosFile::seek(long offset) {
  return fd_ >= 0 && offset >= 0 && sysio::lseek(fd_, offset, SEEK_SET) == offset;
}

long DosFile::tell() const { return fd_ < 0 ? -1 : long(sysio::lseek(fd_, 0, SEEK_CUR)); }

long DosFile::size() const {
  struct stat st {};
  if (fd_ < 0 || sysio::fstat(fd_, &st) != 0) return -1;
  return long(st.st_size);
}

// A length beyond the end extends the file with zero bytes. The file position stays where it was,
// even when it now lies past the end.
bool DosFile::truncate(long length) {
  return fd_ >= 0 && length >= 0 && sysio::ftruncate(fd_, length) == 0;
}

bool DosFile::sync() { return fd_ >= 0 && sysio::fsync(fd_) == 0; }

bool DosFile::close() {
  if (fd_ < 0) return false;
  int r = sysio::close(fd_);
  // The descriptor is forgotten even when closing reports an error: Linux has released the number
  // by then, and a second close could hit an unrelated file.
  fd_ = -1;
  return r == 0;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const fs::path& dir, std::string_view name,
                                                         std::size_t max_bytes) {
  auto f = DosFile::open(dir, name, OpenMode::read);
  if (!f) return std::nullopt;
  // A file longer than `max_bytes` is not a failure; its first `max_bytes` bytes are returned.
  return f->read_up_to(max_bytes);
}

bool delete_file(const fs::path& dir, std::string_view name) {
  auto p = find_file_nocase(dir, name);
  return p && sysio::unlink(p->c_str()) == 0;
}

bool rename_file(const fs::path& dir, std::string_view from, std::string_view to) {
  if (from.empty() || from.find('/') != std::string_view::npos || to.empty() ||
      to.find('/') != std::string_view::npos)
    return false;
  // Both names come from at most one listing of the directory.
  DirectoryListings listings;
  auto src = listings.find(dir, from);
  if (!src.found) return false;
  auto dst = listings.find(dir, to);
  if (!dst.found && !dst.scanned) return false;  // a file of another case may be there
  // An existing target is replaced under its own spelling: renaming "A.TMP" to "data.dat" beside
  // "DATA.DAT" leaves the contents in "DATA.DAT".
  const fs::path target = dst.found ? *dst.found : dir / std::string(to);
  return sysio::rename(src.found->c_str(), target.c_str()) == 0;
}

bool file_exists(const fs::path& dir, std::string_view name) {
  return find_file_nocase(dir, name).has_value();
}

std::vector<std::uint8_t> text_mode_translate(std::span<const std::uint8_t> raw,
                                              std::size_t max_out) {
  std::vector<std::uint8_t> out;
  out.reserve(std::min(raw.size(), max_out));
  for (std::size_t i = 0; i < raw.size() && out.size() < max_out; ++i) {
    std::uint8_t c = raw[i];
    if (c == 26) break;
    // Only the CR is skipped; the LF is copied on the next pass. "A\r\nB" becomes "A\nB", while a
    // CR without an LF right after it is kept.
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out.push_back(c);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> read_text_file(const fs::path& dir, std::string_view name,
                                                        std::size_t max_out) {
  // The limit counts translated bytes, so it cannot be passed on to the raw read: dropped CRs
  // would leave the result short.
  auto raw = read_whole_file(dir, name);
  if (!raw) return std::nullopt;
  return text_mode_translate(*raw, max_out);
}

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  // Iterative matcher with one backtrack point for the last "*": linear in practice.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes after it. For
      // "*.DAT" and "a.b.dat", the try at the first dot fails on "b", `mark` moves on, and the
      // second dot succeeds.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so anything left in the pattern other than "*" means no match.
  return p == pattern.size();
}

std::vector<std::string> dos_find(const fs::path& dir, std::string_view pattern) {
  std::vector<std::string> names;
  const auto entries = sysio::scan(dir);
  // An unreadable directory gives the same empty list as one without matches.
  if (!entries) return names;
  for (const std::string& entry : *entries) {
    if (!dos_wildcard_match(pattern, entry)) continue;
    struct stat st {};
    if (sysio::stat((dir / entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Follows `parts` from `start`, taking the spelling on disk where a component is found and the
// given one where it is not. The result therefore need not exist, and callers test it themselves.
fs::path walk_nocase(fs::path start, const std::vector<std::string>& parts,
                     DirectoryListings& listings) {
  bool missing = false;  // below a missing folder nothing is there to look up
  for (const auto& part : parts) {
    if (part == "..") {
      start /= "..";
      continue;
    }
    auto found = missing ? std::nullopt : listings.find(start, part).found;
    missing = !found;
    start = found ? *found : start / part;
  }
  return start;
}
}  // namespace

fs::path dos_path(std::string_view dos, const fs::path& base) {
  std::string s(dos);
  while (!s.empty() && (s.back() == '\0' || s.back() == '\r' || s.back() == '\n' ||
                        s.back() == ' '))
    s.pop_back();
  const bool drive = s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
  // Only the letter and colon go, so "C:DATA" becomes the relative "DATA" and is looked up under
  // `base`.
  if (drive) s.erase(0, 2);
  std::replace(s.begin(), s.end(), '\\', '/');
  const bool absolute = !s.empty() && s[0] == '/';
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t next = s.find('/', pos);
    if (next == std::string::npos) next = s.size();
    std::string part = s.substr(pos, next - pos);
    pos = next + 1;
    // Doubled and trailing separators yield empty parts, which are dropped: "/ZAV//SCENERY/" gives
    // "ZAV" and "SCENERY".
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
  }
  // The tails below walk the same directories again: each is listed once.
  DirectoryListings listings;
  if (!absolute) return walk_nocase(base, parts, listings);
  // A drive path names the DOS machine's tree. Use it when it exists here; otherwise look for
  // its longest tail inside the simulator's directory ("C:\ZAV\SCENERY" -> "./ZAV/SCENERY",
  // then "./SCENERY"); the root of a drive is the simulator's directory itself.
  if (drive && parts.empty()) return base;
  std::error_code ec;
  fs::path whole = walk_nocase("/", parts, listings);
  // The error-code form does not throw; a path that cannot be examined counts as absent and the
  // search goes on to the tails.
  if (fs::exists(whole, ec)) return whole;
  for (std::size_t skip = 0; skip < parts.size(); ++skip) {
    std::vector<std::string> tail(parts.begin() + long(skip), parts.end());
    fs::path candidate = walk_nocase(base, tail, listings);
    if (fs::exists(candidate, ec)) return candidate;
  }
  // With no match anywhere, the caller gets the path from the root, not one under `base`.
  return whole;
}

}  // namespace zav
