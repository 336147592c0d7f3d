// Saving the simulator's tables replaces "ZAV.EXE" and "FOREIGN.ZAV" whole and together: the
// kept copy of the executable, and a save killed at every one of its writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "common/save_set.hpp"
#include "common/sysio.hpp"
#include "simdata/sample_tables.hpp"
#include "simdata/simulator_tables.hpp"

using namespace zav;
using zavtest::SimulatorDir;
using zavtest::TempDir;

namespace {

// The edit every save below carries: a name, a foreign name and a height.
void change_tables(SimulatorTables& t, int round) {
  // The round number goes into all three values, so a second edit differs from the first and its
  // save has new bytes for both files.
  zavtest::set_text(t.airports[3].name, 20, "Renamed " + std::to_string(round));
  zavtest::set_text(t.airports[7].foreign_name, 20, "Umbenannt " + std::to_string(round));
  t.airports[11].height = std::int16_t(300 + round);
}

std::vector<std::uint8_t> bytes_of(const TempDir& d, std::string_view name) {
  const std::string s = d.read(name);
  return {s.begin(), s.end()};
}

// The kept copies do not count as leftovers; only a temporary file of a save or its journal does.
bool has_leftovers(const TempDir& d) {
  for (const auto& n : d.names())
    if (is_save_temp_name(n) || n == save_journal_name) return true;
  return false;
}

}  // namespace

TEST(ExecutableSave, BothFilesAsTheyWereAreKeptOnceAndNeverReplaced) {
  SimulatorDir sim;
  ::chmod((sim.dir / "ZAV.EXE").c_str(), 0751);
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  change_tables(t, 1);
  ASSERT_EQ(t.save_simulator_tables(), 0);
  const auto first = bytes_of(sim.dir, "ZAV.EXE");
  EXPECT_NE(first, sim.exe);
  EXPECT_EQ(bytes_of(sim.dir, "zavexe.org"), sim.exe);
  EXPECT_NE(bytes_of(sim.dir, "FOREIGN.ZAV"), sim.foreign);
  EXPECT_EQ(bytes_of(sim.dir, "foreign.org"), sim.foreign);
  change_tables(t, 2);
  // The kept copy exists by now. If this save took another, it would hold the round 1 bytes and
  // the original executable would be lost.
  ASSERT_EQ(t.save_simulator_tables(), 0);
  EXPECT_NE(bytes_of(sim.dir, "ZAV.EXE"), first);
  EXPECT_EQ(bytes_of(sim.dir, "zavexe.org"), sim.exe) << "the copy is never replaced";
  EXPECT_EQ(bytes_of(sim.dir, "foreign.org"), sim.foreign) << "the copy is never replaced";
  // The mode was set to 0751 before the first save. Two replacements later it must still be there;
  // the mask 07777 drops the file type bits from the comparison.
  struct stat st {};
  ASSERT_EQ(::stat((sim.dir / "ZAV.EXE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u) << "the executable keeps its mode";
  // Comparing the whole listing also shows that neither a temporary file nor the journal stays
  // behind.
  EXPECT_EQ(sim.dir.names(), (std::vector<std::string>{"FOREIGN.ZAV", "ZAV.EXE", "foreign.org",
                                                        "zavexe.org"}));
}

TEST(ExecutableSave, ARenameThatFailsIsReportedAndTheNextStartFinishesTheSet) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  change_tables(t, 1);
  // A directory where the name file was: its new contents cannot be renamed into place.
  std::filesystem::remove(sim.dir / "FOREIGN.ZAV");
  std::filesystem::create_directory(sim.dir / "FOREIGN.ZAV");
  // With an entry inside, the directory cannot be removed by a plain rmdir either.
  std::filesystem::create_directory(sim.dir / "FOREIGN.ZAV" / "in-the-way");
  EXPECT_EQ(t.save_simulator_tables(), -2);
  // The journal has to outlast the failed save, as the recovery below works from what the save
  // left in the directory.
  EXPECT_TRUE(sim.dir.exists(save_journal_name));
  std::filesystem::remove_all(sim.dir / "FOREIGN.ZAV");
  const Recovery r = recover_interrupted_saves(sim.dir.path());
  // Only the name file is listed: the executable needed no finishing.
  EXPECT_EQ(r.completed, std::vector<std::string>{"FOREIGN.ZAV"});
  EXPECT_FALSE(has_leftovers(sim.dir));
  // A second object reads the files again, so the values checked come from disk and not from the
  // memory of `t`.
  SimulatorTables again(sim.dir.path());
  ASSERT_EQ(again.open_simulator_tables(), 0);
  EXPECT_STREQ(again.airports[3].name, "Renamed 1");
  EXPECT_STREQ(again.airports[7].foreign_name, "Umbenannt 1");
}

#if defined(__x86_64__)
namespace {

// The system calls that change a file or a directory entry.
bool is_write_call(long nr) {
  // The sync calls change no contents, but they count too, so that a kill also falls between a
  // write and the step after it.
  static const std::set<long> calls = {SYS_write,    SYS_pwrite64,  SYS_writev,    SYS_pwritev,
                                       SYS_fsync,    SYS_fdatasync, SYS_ftruncate, SYS_rename,
                                       SYS_renameat, SYS_renameat2, SYS_unlink,    SYS_unlinkat,
                                       SYS_chmod,    SYS_fchmod,    SYS_fchmodat};
  return calls.count(nr) != 0;
}

// Runs `save` in a traced child and kills it with SIGKILL as it enters its `kill_at`-th
// changing call (0: never). True when the child was killed, false when it ran to its end.
template <class Save>
bool run_killed_at(int kill_at, Save save) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // The save calls this function once it is prepared. The stop hands control to the parent, so
    // whatever ran before it is not counted.
    save([] { ::raise(SIGSTOP); });
    ::_exit(0);
  }
  int st = 0;
  ::waitpid(child, &st, 0);  // stopped before the save begins
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int seen = 0;
  // A system call stops the child twice, on entry and on return. The flag flips at each such stop,
  // so a call is counted once.
  bool entering = true;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    if (::waitpid(child, &st, 0) < 0 || WIFEXITED(st) || WIFSIGNALED(st)) return false;
    // PTRACE_O_TRACESYSGOOD adds 0x80 to the signal of a system call stop. Any other stop is
    // passed over without flipping `entering`, which would otherwise take returns for entries.
    if (!WIFSTOPPED(st) || WSTOPSIG(st) != (SIGTRAP | 0x80)) continue;
    if (entering) {
      user_regs_struct regs{};
      ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      // orig_rax keeps the call number, since rax is reused for the result. `seen` grows only for
      // changing calls and is at least 1 when compared, so a `kill_at` of 0 never matches.
      if (is_write_call(long(regs.orig_rax)) && ++seen == kill_at) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &st, 0);
        return true;
      }
    }
    entering = !entering;
  }
}

}  // namespace

TEST(ExecutableSave, KilledAtEachWriteTheFilesAreOldOrNewAndTheNextStartCleansUp) {
  SimulatorDir sim;
  auto save_in = [](const std::filesystem::path& dir) {
    // The directory is captured by value, because the returned function outlives this call's
    // parameter.
    return [dir](auto ready) {
      SimulatorTables t(dir);
      if (t.open_simulator_tables() != 0) ::_exit(3);
      change_tables(t, 1);
      // Opening and editing are done before this point, so the kill points lie in the save alone.
      ready();
      ::_exit(t.save_simulator_tables() == 0 ? 0 : 4);
    };
  };
  auto fresh = [&](TempDir& d) {
    d.write("ZAV.EXE", sim.exe);
    d.write("FOREIGN.ZAV", sim.foreign);
  };
  TempDir done;
  fresh(done);
  // This run to the end gives the new contents that the killed runs are compared with.
  ASSERT_FALSE(run_killed_at(0, save_in(done.path())));
  const auto new_exe = bytes_of(done, "ZAV.EXE"), new_foreign = bytes_of(done, "FOREIGN.ZAV");
  ASSERT_NE(new_exe, sim.exe);
  ASSERT_NE(new_foreign, sim.foreign);

  int points = 0, old_after = 0, new_after = 0;
  for (int n = 1;; ++n) {
    TempDir d;
    fresh(d);
    // Once n exceeds the number of changing calls, the save runs to its end and the loop stops.
    if (!run_killed_at(n, save_in(d.path()))) break;
    ++points;
    const auto exe = bytes_of(d, "ZAV.EXE"), foreign = bytes_of(d, "FOREIGN.ZAV");
    // Before recovery each file must be whole by itself, but one may be new while the other is
    // still old.
    EXPECT_TRUE(exe == sim.exe || exe == new_exe) << "killed at write " << n;
    EXPECT_TRUE(foreign == sim.foreign || foreign == new_foreign) << "killed at write " << n;
    // An early kill may come before the copy is made; once it is there under its name, it must be
    // complete.
    if (d.exists("zavexe.org")) {
      EXPECT_EQ(bytes_of(d, "zavexe.org"), sim.exe) << n;
    }

    recover_interrupted_saves(d.path());
    EXPECT_FALSE(has_leftovers(d)) << "killed at write " << n;
    const auto exe2 = bytes_of(d, "ZAV.EXE"), foreign2 = bytes_of(d, "FOREIGN.ZAV");
    // Now a mixed pair fails: a new executable beside the old name file would pass the two checks
    // above, but not this one.
    const bool old_pair = exe2 == sim.exe && foreign2 == sim.foreign;
    const bool new_pair = exe2 == new_exe && foreign2 == new_foreign;
    EXPECT_TRUE(old_pair || new_pair) << "the two files belong together after killing at " << n;
    old_after += old_pair;
    new_after += new_pair;
  }
  RecordProperty("kill_points", points);
  // Without this floor, a trace that saw no calls would end the loop at n = 1 with nothing
  // checked.
  EXPECT_GE(points, 10) << "every write of the save was a kill point";
  EXPECT_GT(old_after, 0);
  EXPECT_GT(new_after, 0) << "a kill among the renames is finished by the next start";
}
#endif

// The kept copies under another spelling are the copies: whichever listing of the directory
// fails, neither is replaced and no second copy is made beside it.
TEST(ExecutableSave, AKeptCopyOfAnotherCaseSurvivesEveryFailedDirectoryScan) {
  int tried = 0;
  for (long n = 1;; ++n) {
    SimulatorDir sim;
    sim.dir.write("ZAVEXE.ORG", "the copy kept before");
    sim.dir.write("FOREIGN.ORG", "the names kept before");
    SimulatorTables t(sim.dir.path());
    ASSERT_EQ(t.open_simulator_tables(), 0);
    change_tables(t, 1);
    // The fault is armed after the tables are opened, so n counts the directory scans of the save
    // only.
    sysio::arm(sysio::Fault{sysio::Op::scan, n, EIO});
    const int r = t.save_simulator_tables();
    // This is read before disarming. If the fault was not delivered, the save made fewer than n
    // scans and all of them have been tried.
    const bool delivered = sysio::fault_delivered();
    // Disarming comes before the checks, which list the directory themselves.
    sysio::arm(std::nullopt);
    if (!delivered) break;
    ++tried;
    EXPECT_EQ(sim.dir.read("ZAVEXE.ORG"), "the copy kept before") << "scan " << n;
    EXPECT_EQ(sim.dir.read("FOREIGN.ORG"), "the names kept before") << "scan " << n;
    // The status may be success or failure; what counts is that no name such as "zavexe.org"
    // appears beside "ZAVEXE.ORG".
    for (const auto& name : sim.dir.names())
      EXPECT_TRUE(name == "ZAVEXE.ORG" || name == "FOREIGN.ORG" || name == "ZAV.EXE" ||
                  name == "FOREIGN.ZAV")
          << "scan " << n << ": " << name << " (status " << r << ")";
  }
  EXPECT_GT(tried, 0);
}
