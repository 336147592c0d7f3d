// Whole-file rewrite through a temporary file in the same directory and an atomic rename.
#include "common/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

// The result of the fsync is dropped and a directory that cannot be opened is skipped, so callers
// cannot tell whether the rename has reached the disk.
void sync_directory(const fs::path& dir) {
  int fd = sysio::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    sysio::fsync(fd);
    sysio::close(fd);
  }
}

namespace {

// Creates a new temporary file "<prefix>XXXXXX" beside `target`, as mkstemp does, through the
// file layer's open. nullopt on failure (errno set).
std::optional<DosFile> create_temporary(const fs::path& target, std::string_view prefix) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded once per process; later calls continue the same sequence instead of starting it again.
  static std::minstd_rand rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf(prefix);
    // The subtraction leaves out the terminating NUL, so the index runs over the 62 letters and
    // digits that is_save_temp_name accepts.
    for (int i = 0; i < 6; ++i) leaf += letters[rng() % (sizeof letters - 1)];
    if (auto f = DosFile::create_new(target.parent_path() / leaf, 0600)) return f;
    // Only a name already taken is worth another try. Any other error ends the loop with errno
    // intact for the caller's message.
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

// The file a save of `path` replaces: the file itself, or the file a link there leads to, so
// the link stays and the data goes where it points. nullopt (errno set) when a link leads
// nowhere.
std::optional<fs::path> file_behind_links(const fs::path& path) {
  struct stat st {};
  // A path that lstat cannot examine, such as a file that does not exist yet, is returned
  // unchanged, so a save can also create a new file.
  if (sysio::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec) {
    // canonical reports through ec, while prepare_save builds its message from errno.
    errno = ec.value();
    return std::nullopt;
  }
  return real;
}
}  // namespace

bool is_save_temp_name(std::string_view name) {
  // The prefix has 10 characters, so a match has exactly 16: ".zav-save-aB3x9Z" passes, and one
  // character more or less does not.
  if (name.size() != save_temp_prefix.size() + 6 || !name.starts_with(save_temp_prefix))
    return false;
  for (char c : name.substr(save_temp_prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<PreparedSave> prepare_save(const fs::path& dir, std::string_view name,
                                         const std::function<bool(DosFile&)>& write_body,
                                         std::string& error, NameMatch match) {
  const auto resolved = match == NameMatch::exact ? std::optional(dir / std::string(name))
                                                  : resolve_for_write(dir, name);
  if (!resolved) {
    error = "cannot read the directory: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  const auto behind = file_behind_links(*resolved);
  if (!behind) {
    error = "cannot follow the link " + resolved->filename().string() + ": " +
            std::string(std::strerror(errno));
    return std::nullopt;
  }
  const fs::path target = *behind;
  // Placed beside the resolved target, not beside the link, because rename cannot cross file
  // systems and the link may lead to another one.
  auto file = create_temporary(target, save_temp_prefix);
  if (!file) {
    error = "cannot create a temporary file: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  PreparedSave p{file->path(), target, std::string(name)};
  auto fail = [&](std::string why) -> std::optional<PreparedSave> {
    file->close();
    sysio::unlink(p.temp.c_str());
    error = std::move(why);
    return std::nullopt;
  };
  if (!write_body(*file)) return fail("cannot write " + p.name);
  // The data must be on disk before commit_save renames the file, or a crash could leave the new
  // name with missing contents.
  if (!file->sync()) return fail("cannot flush " + p.name);
  // Keep the permissions of the file being replaced.
  struct stat st {};
  // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes
  // 0640. A target that cannot be examined, as when it is new, gets 0644 in place of the 0600 the
  // temporary file was created with.
  if (sysio::stat(target.c_str(), &st) == 0)
    sysio::chmod(p.temp.c_str(), st.st_mode & 07777);
  else
    sysio::chmod(p.temp.c_str(), 0644);
  if (!file->close()) return fail("cannot close " + p.name);
  return p;
}

SaveResult commit_save(const PreparedSave& p) {
  SaveResult result;
  if (sysio::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    // The message is built before the unlink, which could change errno.
    result.error = "cannot replace " + p.name + ": " + std::strerror(errno);
    sysio::unlink(p.temp.c_str());
    return result;
  }
  sync_directory(p.target.parent_path());
  result.ok = true;
  return result;
}

void discard_save(const PreparedSave& p) {
  sysio::unlink(p.temp.c_str());
}

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body, NameMatch match) {
  SaveResult result;
  // On failure prepare_save has already filled result.error, and ok is still false from its
  // default.
  auto prepared = prepare_save(dir, name, write_body, result.error, match);
  if (!prepared) return result;
  return commit_save(*prepared);
}

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     std::span<const std::uint8_t> contents, NameMatch match) {
  return safe_save(
      dir, name, [&](DosFile& f) { return f.write_all(contents.data(), contents.size()); }, match);
}

}  // namespace zav
