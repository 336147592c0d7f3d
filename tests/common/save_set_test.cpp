// Replacing files together, finishing an interrupted set and removing leftovers, and the
// directory lock.
#include "common/save_set.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "common/dir_lock.hpp"
#include "common/sysio.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;
namespace fs = std::filesystem;

namespace {
// Copies the characters alone, with no terminating zero, so the sizes saved are exactly those of
// the text. Callers keep each result in a named variable until save_together has returned.
std::vector<std::uint8_t> bytes(std::string_view s) {
  return {s.begin(), s.end()};
}
}  // namespace

TEST(SaveTogether, ReplacesEveryFileAndLeavesNoJournal) {
  TempDir d;
  d.write("ZAV.EXE", "old exe");
  d.write("foreign.zav", "old names");
  const auto exe = bytes("new exe"), names = bytes("new names");
  // Each name is given in another case than the file on disk has. The existing spelling must
  // survive, or the directory would end up with two files differing only in case.
  const SaveFile files[] = {{"zav.exe", exe}, {"FOREIGN.ZAV", names}};
  ASSERT_TRUE(save_together(d.path(), files));
  EXPECT_EQ(d.names(), (std::vector<std::string>{"ZAV.EXE", "foreign.zav"}));
  EXPECT_EQ(d.read("ZAV.EXE"), "new exe");
  EXPECT_EQ(d.read("foreign.zav"), "new names");
}

TEST(SaveTogether, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  TempDir d;
  d.write("a.bin", "old");
  const auto a = bytes("new"), b = bytes("x");
  // The file that can be written comes first, so a save that replaced files one by one would
  // already have changed a.bin when the folder "missing" stopped it.
  const SaveFile files[] = {{"a.bin", a}, {"missing/b.bin", b}};
  EXPECT_FALSE(save_together(d.path(), files));
  EXPECT_EQ(d.names(), std::vector<std::string>{"a.bin"});
  EXPECT_EQ(d.read("a.bin"), "old");
}

// A set is saved only as plain files of its directory: a link among them refuses the whole set,
// and nothing is written anywhere.
TEST(SaveTogether, ALinkInTheSetRefusesItWithEveryFileAsItWas) {
  TempDir d, away;
  away.write("ZAV.EXE", "old exe");
  fs::create_symlink(away / "ZAV.EXE", d / "ZAV.EXE");
  d.write("FOREIGN.ZAV", "old names");
  const auto exe = bytes("new exe"), names = bytes("new names");
  // The plain file is listed before the link, so the refusal has to come before the first file is
  // replaced and not when the link's turn comes.
  const SaveFile files[] = {{"FOREIGN.ZAV", names}, {"ZAV.EXE", exe}};
  const SaveResult r = save_together(d.path(), files);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("it is a link"), std::string::npos) << r.error;
  EXPECT_EQ(d.names(), (std::vector<std::string>{"FOREIGN.ZAV", "ZAV.EXE"}));
  EXPECT_TRUE(fs::is_symlink(d / "ZAV.EXE"));
  EXPECT_EQ(d.read("FOREIGN.ZAV"), "old names");
  // Writing through the link would have changed the file over there, or left a temporary file
  // beside it, so the other directory is checked as well.
  EXPECT_EQ(away.names(), std::vector<std::string>{"ZAV.EXE"});
  EXPECT_EQ(away.read("ZAV.EXE"), "old exe");
}

// While a journal waits for the next start, no other set is saved over it; a journal whose
// renames were all done is removed and the set saved.
TEST(SaveTogether, WaitsForAPendingJournalAndRemovesAFinishedOne) {
  TempDir d;
  d.write("nodes.bin", "old nodes");
  d.write(".zav-save-AAAAAA", "pending names");
  // A journal line is the temporary name, a tab, the target name and a line feed. The rename
  // counts as pending here because the temporary file it names still exists.
  d.write(save_journal_name, ".zav-save-AAAAAA\tFOREIGN.ZAV\n");
  const auto nodes = bytes("new nodes");
  const SaveFile files[] = {{"nodes.bin", nodes}};
  EXPECT_FALSE(save_together(d.path(), files));
  EXPECT_EQ(d.read("nodes.bin"), "old nodes");
  EXPECT_EQ(d.read(save_journal_name), ".zav-save-AAAAAA\tFOREIGN.ZAV\n");
  // A rename uses up its source, so a missing temporary file means that step is done. That alone
  // decides it: FOREIGN.ZAV never exists in this directory, and the journal still counts as
  // finished.
  fs::remove(d / ".zav-save-AAAAAA");  // renamed into place before the journal's removal failed
  EXPECT_TRUE(save_together(d.path(), files));
  EXPECT_EQ(d.names(), std::vector<std::string>{"nodes.bin"});
  EXPECT_EQ(d.read("nodes.bin"), "new nodes");
}

namespace {
// What the directory held when SIGTERM was acted on.
std::vector<std::string> g_seen_at_term;
// A signal handler receives only the signal number, so the directory to list is passed through
// this global. It is set before the handler is installed.
fs::path g_watched;
extern "C" void note_term(int) {
  g_seen_at_term.clear();
  for (const auto& e : fs::directory_iterator(g_watched)) g_seen_at_term.push_back(e.path().filename().string());
}
}  // namespace

// A request to end that comes among the renames of a set (here at the first) is acted on only
// once the set is whole: the handler finds both files new and no journal or temporary file.
TEST(SaveTogether, SigtermAmongTheRenamesWaitsUntilTheSetIsWhole) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    TempDir d;
    d.write("ZAV.EXE", "old exe");
    d.write("FOREIGN.ZAV", "old names");
    g_watched = d.path();
    g_seen_at_term.clear();
    // The former action is kept in before and put back at the end of each round, so that later
    // tests do not run with this handler.
    struct sigaction act {}, before {};
    act.sa_handler = note_term;
    sigemptyset(&act.sa_mask);
    ::sigaction(sig, &act, &before);
    const auto exe = bytes("new exe"), names = bytes("new names");
    const SaveFile files[] = {{"ZAV.EXE", exe}, {"FOREIGN.ZAV", names}};
    // Aimed at the first rename that concerns ZAV.EXE. The error is 0 and raise holds the signal,
    // so the rename itself is not made to fail and the save is still expected to succeed.
    sysio::Fault raise_at_first{sysio::Op::rename, 1, 0, "ZAV.EXE"};
    raise_at_first.raise = sig;
    sysio::arm(raise_at_first);
    const bool saved = bool(save_together(d.path(), files));
    const bool delivered = sysio::fault_delivered();
    sysio::arm(std::nullopt);
    ::sigaction(sig, &before, nullptr);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(delivered);
    // Directory iteration has no fixed order, so the names are sorted before the comparison. Had
    // the handler not run at all, the list would be empty and the comparison would fail.
    std::sort(g_seen_at_term.begin(), g_seen_at_term.end());
    EXPECT_EQ(g_seen_at_term, (std::vector<std::string>{"FOREIGN.ZAV", "ZAV.EXE"}))
        << "the signal was acted on among the renames";
    EXPECT_EQ(d.read("FOREIGN.ZAV"), "new names");
  }
}

TEST(Recovery, FinishesTheJournalsRenamesAndRemovesOnlyTheSavesOwnTemporaryFiles) {
  TempDir d;
  d.write("ZAV.EXE", "new exe");  // renamed before the run was cut off
  d.write("FOREIGN.ZAV", "old names");
  d.write(".zav-save-Ab12Cd", "new names");
  d.write(".zav-save-Zz99zz", "an older leftover");
  // The first line's temporary file is absent, so ZAV.EXE counts as already renamed and is not
  // reported as completed. The second line's is present and still has to be moved. The leftover
  // ending in Zz99zz is in neither line.
  d.write(save_journal_name, ".zav-save-Q1w2E3\tZAV.EXE\n.zav-save-Ab12Cd\tFOREIGN.ZAV\n");
  // Names that only look like the pattern belong to someone else.
  for (const char* other :
       {".zav-save-abc", ".zav-save-ABCDEFG", "zav-save-ABCDEF", ".zav-save-AB.DEF"})
    d.write(other, "keep");
  const Recovery r = recover_interrupted_saves(d.path());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.completed, std::vector<std::string>{"FOREIGN.ZAV"});
  // Only the leftover outside the journal is counted: the temporary file ending in Ab12Cd was
  // renamed into place, not removed.
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(d.read("FOREIGN.ZAV"), "new names");
  EXPECT_EQ(d.read("ZAV.EXE"), "new exe");
  // The four look-alikes stay because they have three characters after the prefix, seven
  // characters, no leading dot, or a dot among the six.
  EXPECT_EQ(d.names(),
            (std::vector<std::string>{".zav-save-AB.DEF", ".zav-save-ABCDEFG", ".zav-save-abc",
                                      "FOREIGN.ZAV", "ZAV.EXE", "zav-save-ABCDEF"}));
}

TEST(Recovery, EveryFileOfTheSaveSetCanBeFinishedAndNothingElse) {
  for (const char* name : {"zav.exe", "FOREIGN.ZAV", "nodes.bin", "ROUTES.BIN", "SMITH.LOG",
                           "smith.car", "A B.LOG"})
    EXPECT_TRUE(is_save_set_name(name)) << name;
  // An ending of .LOG is not enough: names that start with a dot, contain a slash or hold control
  // characters are refused. So are the lock, the journal and the career file, which this set does
  // not cover.
  for (const char* name : {"zavutil.lck", "zavutil.jnl", "career.zav", "career.bak", "routes.bak",
                           "latlon.bin", "ZAVEXE.ORG", "../ZAV.EXE", "a/b.LOG", ".LOG", "..LOG",
                           "\x1b]0;x\a.LOG", ".zav-save-ABCDEF", ".zav-save-ABCDEF.LOG", "ZAV.EXE/",
                           "LOG", ""})
    EXPECT_FALSE(is_save_set_name(name)) << name;
}

namespace {
// The state a run cut off between the two renames leaves, and what the directory then holds.
using Files = std::map<std::string, std::string>;
// Returns a snapshot taken before recovery runs, for comparison with files_of afterwards. The
// temporary file of the first journal line is left out on purpose, since its rename has already
// happened.
Files cut_off_pair(const TempDir& d) {
  d.write("ZAV.EXE", "new exe");
  d.write("FOREIGN.ZAV", "old names");
  d.write(".zav-save-AAAAAA", "new names");
  d.write(save_journal_name, ".zav-save-QQQQQQ\tZAV.EXE\n.zav-save-AAAAAA\tFOREIGN.ZAV\n");
  Files f;
  for (const auto& n : d.names()) f[n] = d.read(n);
  return f;
}
// Maps each name to its contents, so one comparison notices a file added, removed, renamed or
// changed.
Files files_of(const TempDir& d) {
  Files f;
  for (const auto& n : d.names()) f[n] = d.read(n);
  return f;
}
}  // namespace

// A journal that cannot be read whole, or whose renames fail, is left with every file as it is.
TEST(Recovery, AJournalThatCannotBeFollowedLeavesEveryFileAsItIs) {
  struct Case {
    const char* what;
    sysio::Fault fault;
  };
  // The faults follow recovery's own order: opening the journal, reading it, then renaming. A read
  // with error 0 ends before the file does, and must not pass for an empty or shorter journal.
  const Case cases[] = {
      {"EIO opening the journal", {sysio::Op::open, 1, EIO, save_journal_name}},
      {"EIO reading the journal", {sysio::Op::read, 1, EIO, save_journal_name}},
      {"a short read of the journal", {sysio::Op::read, 1, 0, save_journal_name}},
      {"EIO on the recovery's rename", {sysio::Op::rename, 1, EIO, ".zav-save-AAAAAA"}},
  };
  for (const Case& c : cases) {
    TempDir d;
    const Files before = cut_off_pair(d);
    sysio::arm(c.fault);
    const Recovery r = recover_interrupted_saves(d.path());
    const bool delivered = sysio::fault_delivered();
    // Disarmed here because the second recovery below has to run without a fault.
    sysio::arm(std::nullopt);
    EXPECT_TRUE(delivered) << c.what;
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.completed.empty()) << c.what;
    EXPECT_EQ(files_of(d), before) << c.what;
    // The temporary file must be named even when the journal could not be opened, so its name
    // cannot come from the journal's text alone.
    for (const char* named : {save_journal_name, ".zav-save-AAAAAA"})
      EXPECT_NE(r.error.find(named), std::string::npos) << c.what << ": " << r.error;
    // The next start, with nothing failing, finishes the pair.
    const Recovery next = recover_interrupted_saves(d.path());
    EXPECT_TRUE(next.ok) << c.what << ": " << next.error;
    EXPECT_EQ(files_of(d), (Files{{"FOREIGN.ZAV", "new names"}, {"ZAV.EXE", "new exe"}})) << c.what;
  }
}

TEST(Recovery, AnInterruptedOpenOfTheJournalIsTriedAgain) {
  TempDir d;
  cut_off_pair(d);
  // The fault hits only the first open, so a second attempt gets through. EIO at the same place,
  // in the test above, ends the recovery instead.
  sysio::arm(sysio::Fault{sysio::Op::open, 1, EINTR, save_journal_name});
  const Recovery r = recover_interrupted_saves(d.path());
  sysio::arm(std::nullopt);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(files_of(d), (Files{{"FOREIGN.ZAV", "new names"}, {"ZAV.EXE", "new exe"}}));
}

TEST(Recovery, AJournalNamingAnythingButTheSaveSetIsRefusedWholeAndEscaped) {
  // Some journals begin with a valid line, so following lines until a bad one would already have
  // replaced FOREIGN.ZAV. The torn line lacks only its line feed, without which a name cut short
  // could not be told from a whole one. Targets are compared without regard to case, which makes
  // foreign.zav a repeat.
  const std::pair<const char*, std::string> journals[] = {
      {"the lock", ".zav-save-AAAAAA\tFOREIGN.ZAV\n.zav-save-BBBBBB\tzavutil.lck\n"},
      {"a file outside", ".zav-save-AAAAAA\t../outside\n"},
      {"a folder", ".zav-save-AAAAAA\tsub/FOREIGN.ZAV\n"},
      {"the career", ".zav-save-AAAAAA\tcareer.zav\n"},
      {"a temporary as target", ".zav-save-AAAAAA\t.zav-save-BBBBBB\n"},
      {"not a temporary", "career.zav\tFOREIGN.ZAV\n"},
      {"escape sequences", ".zav-save-AAAAAA\t\x1b]0;owned\a\x1b[2J.LOG\n"},
      {"a torn line", ".zav-save-AAAAAA\tFOREIGN.ZAV"},
      {"one file twice", ".zav-save-AAAAAA\tFOREIGN.ZAV\n.zav-save-BBBBBB\tforeign.zav\n"},
      {"no tab", ".zav-save-AAAAAA FOREIGN.ZAV\n"},
      {"empty", ""},
  };
  for (const auto& [what, journal] : journals) {
    TempDir d;
    d.write("FOREIGN.ZAV", "old names");
    d.write("career.zav", "career");
    d.write(lock_file_name, "1 zavutil\n");
    // Both temporary files exist, so a refusal cannot be put down to a missing source, and a
    // journal that was followed would show as a changed directory.
    d.write(".zav-save-AAAAAA", "new");
    d.write(".zav-save-BBBBBB", "new");
    d.write(save_journal_name, journal);
    const Files before = files_of(d);
    const Recovery r = recover_interrupted_saves(d.path());
    EXPECT_FALSE(r.ok) << what;
    EXPECT_TRUE(r.completed.empty()) << what;
    // Leftovers are not cleared while the journal is refused, not even those it does not name.
    EXPECT_EQ(r.removed, 0) << what;
    EXPECT_EQ(files_of(d), before) << what;
    EXPECT_NE(r.error.find(save_journal_name), std::string::npos) << what << ": " << r.error;
    for (char c : r.error)
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && c != 127) << what << ": " << r.error;
  }
  // Checks the exact form of the escapes: byte 27 is shown as \x1B and byte 7 as \x07, while
  // printable characters stay as they are.
  TempDir d;
  d.write(save_journal_name, ".zav-save-AAAAAA\t\x1b]0;owned\a.LOG\n");
  EXPECT_NE(recover_interrupted_saves(d.path()).error.find("\\x1B]0;owned\\x07.LOG"),
            std::string::npos);
}

TEST(Recovery, AJournalOrTemporaryThatIsNoPlainFileIsRefusedWithoutWaiting) {
  for (const bool fifo : {true, false}) {
    TempDir d;
    d.write("outside", "keep");
    d.write("FOREIGN.ZAV", "old names");
    if (fifo) {
      ASSERT_EQ(::mkfifo((d / save_journal_name).c_str(), 0600), 0);
    } else {
      d.write("journal", ".zav-save-AAAAAA\tFOREIGN.ZAV\n");
      // The link leads to a well-formed journal, so it is being a link, not its contents, that
      // must cause the refusal.
      fs::create_symlink("journal", d / save_journal_name);
    }
    const Recovery r = recover_interrupted_saves(d.path());  // a FIFO opened blocking would hang
    EXPECT_FALSE(r.ok) << fifo;
    EXPECT_EQ(d.read("FOREIGN.ZAV"), "old names");
    // symlink_status looks at the entry itself, so this neither follows the link nor opens the
    // FIFO.
    EXPECT_TRUE(fs::exists(fs::symlink_status(d / save_journal_name)));
  }
  TempDir d;
  d.write("outside", "keep");
  d.write("FOREIGN.ZAV", "old names");
  // Here the journal is a plain file and the temporary is the link. Renaming it would put the link
  // itself in the place of FOREIGN.ZAV.
  fs::create_symlink("outside", d / ".zav-save-AAAAAA");
  d.write(save_journal_name, ".zav-save-AAAAAA\tFOREIGN.ZAV\n");
  EXPECT_FALSE(recover_interrupted_saves(d.path()).ok);
  EXPECT_EQ(d.read("FOREIGN.ZAV"), "old names");
  EXPECT_TRUE(fs::is_symlink(d / ".zav-save-AAAAAA"));
}

TEST(PendingSaves, AJournalAndLeftoverTemporariesAreSeenWithoutChangingAnything) {
  TempDir d;
  const Files before = cut_off_pair(d);
  const PendingSaves p = find_pending_saves(d.path());
  EXPECT_TRUE(p.journal);
  EXPECT_EQ(p.journal_problem, "");
  // Targets come in journal order and include ZAV.EXE, whose rename is already done. The
  // temporaries below list only what is on disk, so the name ending in QQQQQQ is not among them.
  EXPECT_EQ(p.targets, (std::vector<std::string>{"ZAV.EXE", "FOREIGN.ZAV"}));
  EXPECT_EQ(p.temporaries, std::vector<std::string>{".zav-save-AAAAAA"});
  EXPECT_EQ(files_of(d), before);
  TempDir clean;
  clean.write("ZAV.EXE", "exe");
  const PendingSaves none = find_pending_saves(clean.path());
  EXPECT_FALSE(none.journal);
  EXPECT_TRUE(none.temporaries.empty());
}

TEST(DirectoryLock, ASecondHolderIsToldWhoHasItAndTheDirectoryIsLeftAsItWas) {
  TempDir d;
  d.write("career.zav", "data");
  {
    auto first = DirectoryLock::acquire(d.path(), "zavutil");
    ASSERT_TRUE(first.lock) << first.error;
    const std::string note = d.read(lock_file_name);
    // Both attempts come from this one process, so the lock has to exclude a second holder there
    // too. That is also why the holder reported is our own process id.
    auto second = DirectoryLock::acquire(d.path(), "zavtool");
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.busy);
    EXPECT_EQ(second.holder, long(::getpid()));
    EXPECT_EQ(second.holder_program, "zavutil");
    EXPECT_EQ(d.read(lock_file_name), note) << "the second attempt writes nothing";
    const std::string why = DirectoryLock::refusal(d.path(), second);
    EXPECT_NE(why.find(d.path().string()), std::string::npos) << why;
    EXPECT_NE(why.find("process " + std::to_string(::getpid()) + " (zavutil)"), std::string::npos)
        << why;
  }
  EXPECT_EQ(d.names(), std::vector<std::string>{"career.zav"})
      << "the lock file goes with the lock";
  // The first lock ended with the block above, so the directory can be locked again.
  auto again = DirectoryLock::acquire(d.path(), "zavutil");
  EXPECT_TRUE(again.lock) << again.error;
}

TEST(DirectoryLock, AStaleLockFileOfAProgramThatDiedIsTakenOver) {
  TempDir d;
  // The file's existence does not make the directory busy; only a lock held on it does.
  d.write(lock_file_name, "999999 zavutil\n");  // killed: the file stays, its lock does not
  auto a = DirectoryLock::acquire(d.path(), "zavutil");
  ASSERT_TRUE(a.lock) << a.error;
  // The note is replaced whole. A process id shorter than six digits gives a shorter note, and
  // nothing of the old one may remain after it.
  EXPECT_EQ(d.read(lock_file_name), std::to_string(::getpid()) + " zavutil\n");
}
