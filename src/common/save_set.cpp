// Replacing a set of files with a journal of renames, and finishing or cleaning up after a run
// that was cut off.
#include "common/save_set.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include "common/safe_save.hpp"
#include "common/shown_name.hpp"
#include "common/sysio.hpp"

namespace zav {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t journal_max = 4096;

// SIGTERM and SIGHUP blocked while it lives; one that came meanwhile is acted on when it ends.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    held_ = ::sigprocmask(SIG_BLOCK, &set, &before_) == 0;
  }
  ~HeldSignals() {
    if (held_) ::sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
  bool held_ = false;
};

bool same_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct JournalLine {
  std::string temp, target;
};

// The journal as written by save_together, or why it is not.
struct Journal {
  bool present = false;
  std::vector<JournalLine> lines;
  std::string problem;  // empty when it is present, read whole and names only the save set
};

Journal read_journal(const fs::path& dir) {
  Journal j;
  const fs::path path = dir / save_journal_name;
  struct stat st {};
  if (sysio::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return j;
    j.present = true;
    j.problem = std::string("cannot look at ") + save_journal_name + ": " + std::strerror(errno);
    return j;
  }
  j.present = true;
  if (!S_ISREG(st.st_mode)) {
    j.problem = std::string(save_journal_name) + " is not a plain file";
    return j;
  }
  int fd = -1;
  for (int tries = 0; tries < 8 && fd < 0; ++tries) {
    fd = sysio::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != EINTR) break;
  }
  if (fd < 0) {
    j.problem = std::string("cannot open ") + save_journal_name + ": " + std::strerror(errno);
    return j;
  }
  std::string text;
  struct stat held {};
  bool whole = sysio::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
               std::size_t(held.st_size) <= journal_max;
  int error = whole ? 0 : EFBIG;
  if (whole) {
    text.resize(std::size_t(held.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t r = sysio::read(fd, text.data() + done, text.size() - done);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        error = r < 0 ? errno : EIO;
        whole = false;
        break;
      }
      done += std::size_t(r);
    }
  }
  sysio::close(fd);
  if (!whole) {
    j.problem = std::string("cannot read ") + save_journal_name + " in full: " + std::strerror(error);
    return j;
  }
  // Every line is "temporary<TAB>target"; the journal is saved whole, so anything else (a torn
  // line, a name outside the set, a name twice) is not a journal of ours and nothing is renamed.
  std::set<std::string> seen;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    const std::size_t tab = line.find('\t');
    JournalLine l;
    if (tab != std::string::npos) l = {line.substr(0, tab), line.substr(tab + 1)};
    std::string lower = l.target;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (end == std::string::npos || tab == std::string::npos || !is_save_temp_name(l.temp) ||
        !is_save_set_name(l.target) || !seen.insert(l.temp).second || !seen.insert(lower).second) {
      j.problem = std::string(save_journal_name) + " names something no save writes (\"" +
                  shown_name(line) + "\")";
      j.lines.clear();
      return j;
    }
    j.lines.push_back(std::move(l));
    pos = end + 1;
  }
  if (j.lines.empty()) j.problem = std::string(save_journal_name) + " is empty";
  return j;
}

std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const std::string& n : sysio::scan(dir).value_or(std::vector<std::string>{}))
    if (is_save_temp_name(n)) found.push_back(n);
  std::sort(found.begin(), found.end());
  return found;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + shown_name(n);
  return out;
}

// The failed recovery's message: why, and what stays for another try.
Recovery stopped(const fs::path& dir, const std::string& why, std::vector<std::string> kept) {
  Recovery r;
  r.ok = false;
  kept.push_back(save_journal_name);
  for (auto& t : temporaries(dir)) kept.push_back(t);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  r.error = why + "; left as they are: " + joined(kept);
  return r;
}

}  // namespace

bool is_save_set_name(std::string_view n) {
  if (same_nocase(n, "ZAV.EXE") || same_nocase(n, "FOREIGN.ZAV") || same_nocase(n, "NODES.BIN") ||
      same_nocase(n, "ROUTES.BIN"))
    return true;
  // A pilot's files: a plain name of printable characters with the extension LOG or CAR.
  if (n.size() < 5 || n.size() > 64) return false;
  const std::string_view ext = n.substr(n.size() - 4), base = n.substr(0, n.size() - 4);
  if (!same_nocase(ext, ".LOG") && !same_nocase(ext, ".CAR")) return false;
  if (base == "." || base == ".." || base.starts_with(save_temp_prefix)) return false;
  return std::all_of(base.begin(), base.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7f && c != '/';
  });
}

SaveResult save_together(const fs::path& dir, std::span<const SaveFile> files) {
  SaveResult result;
  // A set cut off among its renames is finished only from its own journal, by the next start:
  // a second set would write over that journal and strand the first set's last files. A journal
  // whose renames were all done (only its removal failed) is removed now.
  if (const Journal pending = read_journal(dir); pending.present) {
    bool finished = pending.problem.empty();
    for (const auto& l : pending.lines) {
      struct stat st {};
      if (sysio::lstat((dir / l.temp).c_str(), &st) == 0 || errno != ENOENT) finished = false;
    }
    if (!finished || sysio::unlink((dir / save_journal_name).c_str()) != 0) {
      result.error = std::string("an earlier save is not finished (") + save_journal_name + ")";
      return result;
    }
  }
  std::vector<PreparedSave> prepared;
  auto discard_all = [&] {
    for (const auto& p : prepared) discard_save(p);
  };
  for (const SaveFile& f : files) {
    if (!is_save_set_name(f.name)) {
      discard_all();
      result.error = "cannot save " + f.name + " with other files";
      return result;
    }
    // The journal names plain files of this directory: a link is not saved with others.
    const auto target = resolve_for_write(dir, f.name);
    struct stat st {};
    if (target && sysio::lstat(target->c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      discard_all();
      result.error = "cannot save " + f.name + " with other files: it is a link";
      return result;
    }
    auto p = prepare_save(
        dir, f.name,
        [&](DosFile& out) { return out.write_all(f.contents.data(), f.contents.size()); },
        result.error);
    if (!p) {
      discard_all();
      return result;
    }
    prepared.push_back(std::move(*p));
    if (!is_save_set_name(prepared.back().target.filename().string())) {
      discard_all();
      result.error = "cannot save " + f.name + " with other files";
      return result;
    }
  }
  std::string journal;
  for (const auto& p : prepared)
    journal += p.temp.filename().string() + "\t" + p.target.filename().string() + "\n";
  const SaveResult noted =
      safe_save(dir, save_journal_name,
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(journal.data()),
                                              journal.size()),
                NameMatch::exact);
  if (!noted) {
    discard_all();
    result.error = noted.error;
    return result;
  }
  // From here on the journal stands for the whole set: a rename that fails leaves its temporary
  // file for the next start to rename. A request to end (SIGTERM, SIGHUP) waits until the
  // renames are done, so a set is not left halfway for so little.
  const HeldSignals held;
  for (const auto& p : prepared) {
    if (sysio::rename(p.temp.c_str(), p.target.c_str()) != 0) {
      result.error = "cannot replace " + p.name + ": " + std::strerror(errno);
      return result;
    }
  }
  sync_directory(dir);
  sysio::unlink((dir / save_journal_name).c_str());
  sync_directory(dir);
  result.ok = true;
  return result;
}

Recovery recover_interrupted_saves(const fs::path& dir) {
  Recovery r;
  const Journal j = read_journal(dir);
  if (j.present) {
    if (!j.problem.empty()) return stopped(dir, j.problem, {});
    std::vector<std::string> targets;
    for (const auto& l : j.lines) targets.push_back(l.target);
    // Every temporary file still there must be a plain file before anything is renamed.
    for (const auto& l : j.lines) {
      struct stat st {};
      if (sysio::lstat((dir / l.temp).c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT)
        return stopped(dir, l.temp + " is not a plain file", targets);
    }
    const HeldSignals held;
    for (const auto& l : j.lines) {
      struct stat st {};
      if (sysio::lstat((dir / l.temp).c_str(), &st) != 0) continue;  // renamed before the cut
      if (sysio::rename((dir / l.temp).c_str(), (dir / l.target).c_str()) != 0)
        return stopped(dir,
                       "cannot rename " + l.temp + " to " + shown_name(l.target) + ": " +
                           std::strerror(errno),
                       targets);
      r.completed.push_back(l.target);
    }
    sync_directory(dir);
    if (sysio::unlink((dir / save_journal_name).c_str()) != 0 && errno != ENOENT) {
      Recovery s = stopped(dir,
                           std::string("cannot remove ") + save_journal_name + ": " +
                               std::strerror(errno),
                           {});
      s.completed = r.completed;
      return s;
    }
  }
  for (const std::string& n : temporaries(dir)) {
    struct stat st {};
    if (sysio::lstat((dir / n).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        sysio::unlink((dir / n).c_str()) == 0)
      ++r.removed;
  }
  if (r.removed || j.present) sync_directory(dir);
  return r;
}

PendingSaves find_pending_saves(const fs::path& dir) {
  PendingSaves p;
  const Journal j = read_journal(dir);
  p.journal = j.present;
  p.journal_problem = j.problem;
  if (j.problem.empty())
    for (const auto& l : j.lines) p.targets.push_back(l.target);
  p.temporaries = temporaries(dir);
  return p;
}

}  // namespace zav
