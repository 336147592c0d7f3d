// Whole-file rewrite through a temporary file in the same directory and an atomic rename.
#include "common/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

namespace zav {
namespace fs = std::filesystem;

namespace {
// Makes the rename itself durable; failure here does not undo the save.
void sync_directory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body) {
  SaveResult result;
  const fs::path target = resolve_for_write(dir, name);
  std::string templ = (target.parent_path() / (".zav-save-XXXXXX")).string();
  int fd = ::mkstemp(templ.data());
  if (fd < 0) {
    result.error = "cannot create a temporary file: " + std::string(std::strerror(errno));
    return result;
  }
  ::close(fd);
  const fs::path temp = templ;
  auto fail = [&](std::string why) {
    ::unlink(temp.c_str());
    result.error = std::move(why);
    return result;
  };
  auto file = DosFile::open(temp.parent_path(), temp.filename().string(), OpenMode::readwrite);
  if (!file) return fail("cannot open the temporary file");
  if (!write_body(*file)) return fail("cannot write " + std::string(name));
  if (!file->sync()) return fail("cannot flush " + std::string(name));
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
  else ::chmod(temp.c_str(), 0644);
  if (!file->close()) return fail("cannot close " + std::string(name));
  if (::rename(temp.c_str(), target.c_str()) != 0)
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
