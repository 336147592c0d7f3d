// Replacing files together, finishing an interrupted set and removing leftovers, and the
// directory lock.
#include "common/save_set.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/dir_lock.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;

namespace {
std::vector<std::uint8_t> bytes(std::string_view s) {
  return {s.begin(), s.end()};
}
}  // namespace

// The names passed differ in case from those on disk: "zav.exe" must replace ZAV.EXE and
// "FOREIGN.ZAV" must replace foreign.zav, each keeping its spelling on disk. Comparing the whole
// directory listing also shows that no temporary file or journal stays behind.
TEST(SaveTogether, ReplacesEveryFileAndLeavesNoJournal) {
  TempDir d;
  d.write("ZAV.EXE", "old exe");
  d.write("foreign.zav", "old names");
  const auto exe = bytes("new exe"), names = bytes("new names");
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
  // The directory "missing" does not exist, so the second file cannot be written. The first could
  // be, yet it must keep its old contents, and nothing extra may remain in the listing.
  const SaveFile files[] = {{"a.bin", a}, {"missing/b.bin", b}};
  EXPECT_FALSE(save_together(d.path(), files));
  EXPECT_EQ(d.names(), std::vector<std::string>{"a.bin"});
  EXPECT_EQ(d.read("a.bin"), "old");
}

TEST(Recovery, FinishesTheJournalsRenamesAndRemovesOnlyTheSavesOwnTemporaryFiles) {
  TempDir d;
  d.write("ZAV.EXE", "new exe");  // renamed before the run was cut off
  d.write("FOREIGN.ZAV", "old names");
  d.write(".zav-save-Ab12Cd", "new names");
  d.write(".zav-save-Zz99zz", "an older leftover");
  // Each journal line is a temporary name, a tab, the target and a newline. The first line's
  // temporary file is already gone, so that rename counts as done; the second is still to be
  // finished; the last two have targets with a path in them and must not be carried out.
  d.write(save_journal_name,
          ".zav-save-Q1w2E3\tZAV.EXE\n.zav-save-Ab12Cd\tFOREIGN.ZAV\n"
          ".zav-save-Zz99zz\t../outside\n.zav-save-Zz99zz\tsub/dir\n");
  // Names that only look like the pattern belong to someone else.
  for (const char* other :
       {".zav-save-abc", ".zav-save-ABCDEFG", "zav-save-ABCDEF", ".zav-save-AB.DEF"})
    d.write(other, "keep");
  // Only renames made by this call are in completed, so ZAV.EXE is not. The one file removed is
  // .zav-save-Zz99zz, which no acceptable journal line claims; the journal disappears too but is
  // not counted.
  const Recovery r = recover_interrupted_saves(d.path());
  EXPECT_EQ(r.completed, std::vector<std::string>{"FOREIGN.ZAV"});
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(d.read("FOREIGN.ZAV"), "new names");
  EXPECT_EQ(d.read("ZAV.EXE"), "new exe");
  // The survivors miss the pattern by one detail each: a character that is no letter or digit,
  // seven characters, three characters, and no leading dot.
  EXPECT_EQ(d.names(),
            (std::vector<std::string>{".zav-save-AB.DEF", ".zav-save-ABCDEFG", ".zav-save-abc",
                                      "FOREIGN.ZAV", "ZAV.EXE", "zav-save-ABCDEF"}));
}

TEST(DirectoryLock, ASecondHolderIsToldWhoHasItAndTheDirectoryIsLeftAsItWas) {
  TempDir d;
  d.write("career.zav", "data");
  {
    // The inner block ends the life of both results, and with them the first lock, before the
    // directory is listed again.
    auto first = DirectoryLock::acquire(d.path(), "zavutil");
    ASSERT_TRUE(first.lock) << first.error;
    const std::string note = d.read(lock_file_name);
    // Both requests come from this one process, so the lock must refuse a second holder even under
    // the same process id; a lock owned by the process as a whole would be granted twice.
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
  auto again = DirectoryLock::acquire(d.path(), "zavutil");
  EXPECT_TRUE(again.lock) << again.error;
}

TEST(DirectoryLock, AStaleLockFileOfAProgramThatDiedIsTakenOver) {
  TempDir d;
  d.write(lock_file_name, "999999 zavutil\n");  // killed: the file stays, its lock does not
  auto a = DirectoryLock::acquire(d.path(), "zavutil");
  ASSERT_TRUE(a.lock) << a.error;
  // The text is compared whole because the new note can be shorter than the old one: with process
  // id 42 it is "42 zavutil", and overwriting without truncating would leave the tail of the old
  // line.
  EXPECT_EQ(d.read(lock_file_name), std::to_string(::getpid()) + " zavutil\n");
}
