// Whole-file rewrite through a temporary file in the same directory and an atomic rename.
#include "common/safe_save.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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

bool is_save_temp_name(std::string_view name) {
  if (name.size() != save_temp_prefix.size() + 6 || !name.starts_with(save_temp_prefix))
    return false;
  for (char c : name.substr(save_temp_prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<PreparedSave> prepare_save(const fs::path& dir, std::string_view name,
                                         const std::function<bool(DosFile&)>& write_body,
                                         std::string& error) {
  const fs::path target = resolve_for_write(dir, name);
  std::string templ = (target.parent_path() / (std::string(save_temp_prefix) + "XXXXXX")).string();
  int fd = ::mkstemp(templ.data());
  if (fd < 0) {
    error = "cannot create a temporary file: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  ::close(fd);
  PreparedSave p{templ, target, std::string(name)};
  auto fail = [&](std::string why) -> std::optional<PreparedSave> {
    ::unlink(p.temp.c_str());
    error = std::move(why);
    return std::nullopt;
  };
  auto file = DosFile::open(p.temp.parent_path(), p.temp.filename().string(), OpenMode::readwrite);
  if (!file) return fail("cannot open the temporary file");
  if (!write_body(*file)) return fail("cannot write " + p.name);
  if (!file->sync()) return fail("cannot flush " + p.name);
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::chmod(p.temp.c_str(), st.st_mode & 07777);
  else ::chmod(p.temp.c_str(), 0644);
  if (!file->close()) return fail("cannot close " + p.name);
  return p;
}

SaveResult commit_save(const PreparedSave& p) {
  SaveResult result;
  if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    result.error = "cannot replace " + p.name + ": " + std::strerror(errno);
    ::unlink(p.temp.c_str());
    return result;
  }
  sync_directory(p.target.parent_path());
  result.ok = true;
  return result;
}

void discard_save(const PreparedSave& p) { ::unlink(p.temp.c_str()); }

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     const std::function<bool(DosFile&)>& write_body) {
  SaveResult result;
  auto prepared = prepare_save(dir, name, write_body, result.error);
  if (!prepared) return result;
  return commit_save(*prepared);
}

SaveResult safe_save(const fs::path& dir, std::string_view name,
                     std::span<const std::uint8_t> contents) {
  return safe_save(dir, name, [&](DosFile& f) { return f.write_all(contents.data(), contents.size()); });
}

}  // namespace zav
