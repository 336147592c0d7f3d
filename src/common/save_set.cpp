// Replacing a set of files with a journal of renames, and finishing or cleaning up after a run
// that was cut off.
#include "common/save_set.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/safe_save.hpp"
#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

namespace {

// Recovery joins names from the journal to the directory. Refusing '/', "." and ".." keeps a
// rename inside it, and a NUL would cut the path short at c_str().
bool plain_name(std::string_view n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos &&
         n.find('\0') == std::string_view::npos;
}

// lstat judges a symbolic link as the link itself, so a link does not count as regular even when
// it points to a regular file.
bool is_regular(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SaveResult save_together(const fs::path& dir, std::span<const SaveFile> files) {
  SaveResult result;
  std::vector<PreparedSave> prepared;
  auto discard_all = [&] {
    for (const auto& p : prepared) discard_save(p);
  };
  for (const SaveFile& f : files) {
    auto p = prepare_save(
        dir, f.name,
        [&](DosFile& out) { return out.write_all(f.contents.data(), f.contents.size()); },
        result.error);
    // prepare_save has already dealt with its own temporary file, so only the earlier ones are
    // discarded: when the third file fails, the first two.
    if (!p) {
      discard_all();
      return result;
    }
    prepared.push_back(std::move(*p));
  }
  std::string journal;
  // Each line is temporary name, tab, target name, without the directory, because recovery joins
  // both to the directory it is given.
  for (const auto& p : prepared)
    journal += p.temp.filename().string() + "\t" + p.target.filename().string() + "\n";
  // The journal goes through safe_save itself, so it appears whole or not at all. Until it is in
  // place no target has been renamed, and discarding the temporary files undoes everything.
  const SaveResult noted =
      safe_save(dir, save_journal_name,
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(journal.data()),
                                              journal.size()));
  if (!noted) {
    discard_all();
    result.error = noted.error;
    return result;
  }
  // From here on the journal stands for the whole set: a rename that fails leaves its temporary
  // file for the next start to rename.
  for (const auto& p : prepared) {
    if (sysio::rename(p.temp.c_str(), p.target.c_str()) != 0) {
      result.error = "cannot replace " + p.name + ": " + std::strerror(errno);
      return result;
    }
  }
  // The renames must be durable before the journal goes, or a crash could lose a rename along with
  // the record of it. The second sync makes the journal's removal durable.
  sync_directory(dir);
  delete_file(dir, save_journal_name);
  sync_directory(dir);
  result.ok = true;
  return result;
}

// The journal is worked through before the sweep, because the sweep deletes by name pattern and
// would take the temporary files that the journal still has to rename.
Recovery recover_interrupted_saves(const fs::path& dir) {
  Recovery r;
  if (auto journal = read_whole_file(dir, save_journal_name, 4096)) {
    std::string text(journal->begin(), journal->end());
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) break;  // the journal is saved whole; a torn line is not ours
      const std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string temp = line.substr(0, tab), target = line.substr(tab + 1);
      // A target of the temporary pattern is refused too, since the sweep below would delete the
      // file just renamed to it.
      if (!is_save_temp_name(temp) || !plain_name(target) || is_save_temp_name(target)) continue;
      // A rename done before the cut-off has no temporary file any more, so its line is skipped
      // and its target stays as it is.
      if (is_regular(dir / temp) &&
          sysio::rename((dir / temp).c_str(), (dir / target).c_str()) == 0)
        r.completed.push_back(target);
    }
    sync_directory(dir);
    delete_file(dir, save_journal_name);
  }
  const auto names = sysio::scan(dir);
  for (const std::string& n : names.value_or(std::vector<std::string>{}))
    if (is_save_temp_name(n) && is_regular(dir / n) && sysio::unlink((dir / n).c_str()) == 0)
      ++r.removed;
  if (r.removed) sync_directory(dir);
  return r;
}

}  // namespace zav
