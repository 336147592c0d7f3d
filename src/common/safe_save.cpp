// Whole-file rewrite through a temporary file in the same directory and an atomic rename.
#include "common/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

namespace {
// Makes the rename itself durable; failure here does not undo the save.
void sync_directory(const fs::path& dir) {
  int fd = sysio::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    sysio::fsync(fd);
    sysio::close(fd);
  }
}

// Creates a new temporary file "<prefix>XXXXXX" beside `target`, as mkstemp does, through the
// file layer's open. Returns its path, empty on failure (errno set).
fs::path create_temporary(const fs::path& target, std::string_view prefix) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::minstd_rand rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf(prefix);
    for (int i = 0; i < 6; ++i) leaf += letters[rng() % (sizeof letters - 1)];
    const fs::path temp = target.parent_path() / leaf;
    int fd = sysio::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      sysio::close(fd);
      return temp;
    }
    if (errno != EEXIST) break;
  }
  return {};
}
}  // namespace

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body) {
  SaveResult result;
  const auto resolved = resolve_for_write(dir, name);
  if (!resolved) {
    result.error = "cannot read the directory: " + std::string(std::strerror(errno));
    return result;
  }
  const fs::path target = *resolved;
  const fs::path temp = create_temporary(target, ".zav-save-");
  if (temp.empty()) {
    result.error = "cannot create a temporary file: " + std::string(std::strerror(errno));
    return result;
  }
  auto fail = [&](std::string why) {
    sysio::unlink(temp.c_str());
    result.error = std::move(why);
    return result;
  };
  auto file = DosFile::open(temp.parent_path(), temp.filename().string(), OpenMode::readwrite);
  if (!file) return fail("cannot open the temporary file");
  if (!write_body(*file)) return fail("cannot write " + std::string(name));
  if (!file->sync()) return fail("cannot flush " + std::string(name));
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (sysio::stat(target.c_str(), &st) == 0) sysio::chmod(temp.c_str(), st.st_mode & 07777);
  else sysio::chmod(temp.c_str(), 0644);
  if (!file->close()) return fail("cannot close " + std::string(name));
  if (sysio::rename(temp.c_str(), target.c_str()) != 0)
    return fail("cannot replace " + std::string(name) + ": " + std::strerror(errno));
  sync_directory(target.parent_path());
  result.ok = true;
  return result;
}

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     std::span<const std::uint8_t> contents) {
  return safe_save(dir, name, [&](DosFile& f) { return f.write_all(contents.data(), contents.size()); });
}

}  // namespace zav
