// The file layer under injected faults: every kind of call fails where the seam says, reads that
// fail are never data, and a save that fails leaves the directory as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include "common/dosfile.hpp"
#include "common/report.hpp"
#include "common/safe_save.hpp"
#include "common/sysio.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;
using sysio::Op;

namespace {

// Disarms the seam however the test ends.
struct Armed {
  Armed(Op op, long nth, int error = EIO) { sysio::arm(sysio::Fault{op, nth, error}); }
  ~Armed() { sysio::arm(std::nullopt); }
};

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(FaultSeam, FailsOnlyTheNthCallOfItsKindWithTheErrnoChosen) {
  TempDir d;
  d.write("a.bin", "abcdef");
  Armed fault(Op::read, 2, ENOSPC);
  auto f = DosFile::open(d.path(), "a.bin", OpenMode::read);
  ASSERT_TRUE(f);
  char c[2];
  EXPECT_EQ(f->read(c, 1), 1);
  errno = 0;
  EXPECT_EQ(f->read(c, 1), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(sysio::fault_delivered());
  EXPECT_EQ(f->read(c, 1), 1) << "the calls after the failing one go through";
  EXPECT_EQ(sysio::count(Op::read), 3);
  EXPECT_EQ(sysio::count(Op::open), 1);
}

TEST(FaultSeam, AFailedReadIsNeverTakenForAShortFile) {
  TempDir d;
  d.write("nodes.bin", std::string(5000, 'n'));
  for (auto read : {+[](const TempDir& t) { return read_whole_file(t.path(), "NODES.BIN"); },
                    +[](const TempDir& t) { return read_text_file(t.path(), "nodes.bin", 100); },
                    +[](const TempDir& t) {
                      auto f = DosFile::open(t.path(), "nodes.bin", OpenMode::readwrite);
                      return f ? f->read_up_to(4096) : std::nullopt;
                    }}) {
    for (int error : {EIO, 0}) {  // a failed read, and one that ends before the file does
      Armed fault(Op::read, 1, error);
      EXPECT_FALSE(read(d)) << error;
    }
  }
  auto f = DosFile::open(d.path(), "nodes.bin", OpenMode::read);
  ASSERT_TRUE(f && f->seek(4990));
  auto tail = f->read_up_to(1000);
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->size(), 10u) << "the end of the file is no failure";
}

TEST(FaultSeam, WithoutADirectoryScanNoFileOfAnotherCaseIsCreated) {
  TempDir d;
  d.write("CAREER.ZAV", "old");
  {
    Armed fault(Op::scan, 1);
    EXPECT_FALSE(safe_save(d.path(), "career.zav", bytes("new")));
  }
  {
    Armed fault(Op::scan, 1);
    EXPECT_FALSE(DosFile::open(d.path(), "career.zav", OpenMode::create));
  }
  EXPECT_EQ(d.names(), std::vector<std::string>{"CAREER.ZAV"});
  EXPECT_EQ(d.read("CAREER.ZAV"), "old");
}

TEST(FaultSeam, EveryFailingCallOfASaveLeavesTheOldFileAndNoOther) {
  TempDir d;
  d.write("Nodes.Bin", "old contents");
  sysio::arm(std::nullopt);
  ASSERT_TRUE(safe_save(d.path(), "nodes.bin", bytes("new contents")));
  const auto calls = sysio::counts();
  d.write("Nodes.Bin", "old contents");
  int tried = 0;
  for (int k = 0; k < sysio::kOpKinds; ++k) {
    for (long n = 1; n <= calls[std::size_t(k)]; ++n) {
      Armed fault(Op(k), n);
      const bool ok = bool(safe_save(d.path(), "nodes.bin", bytes("new contents")));
      const std::string now = d.read("Nodes.Bin");
      EXPECT_TRUE(ok ? now == "new contents" : now == "old contents")
          << sysio::op_name(Op(k)) << " " << n << ": " << now;
      EXPECT_EQ(d.names(), std::vector<std::string>{"Nodes.Bin"}) << sysio::op_name(Op(k)) << n;
      d.write("Nodes.Bin", "old contents");
      ++tried;
    }
  }
  EXPECT_GE(tried, 5);
}

// The new file is synced before it replaces the old one: a sync that fails there fails the
// save. The directory is synced after the rename, when the new file is already in place, so a
// failure there cannot take the save back and the save stands.
TEST(FaultSeam, ASaveWhoseFileCannotBeSyncedFailsAndKeepsTheOldFile) {
  struct Case {
    long nth;
    bool saved;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    TempDir d;
    d.write("nodes.bin", "old contents");
    SaveResult r;
    {
      Armed fault(Op::fsync, c.nth);
      r = safe_save(d.path(), "nodes.bin", bytes("new contents"));
      EXPECT_TRUE(sysio::fault_delivered()) << c.nth;
    }
    EXPECT_EQ(bool(r), c.saved) << c.nth;
    EXPECT_EQ(r.error.empty(), c.saved) << c.nth;
    EXPECT_EQ(d.read("nodes.bin"), c.saved ? "new contents" : "old contents") << c.nth;
    EXPECT_EQ(d.names(), std::vector<std::string>{"nodes.bin"}) << c.nth;
  }
}

TEST(FaultSeam, AReportThatCannotBeWrittenWholeIsTakenBack) {
  // A file-size limit stops the write part-way, as a full disk does.
  TempDir d;
  d.write("report.txt", "earlier\r\n");
  auto w = ReportWriter::open((d / "report.txt").string());
  ASSERT_TRUE(w);
  w->line(std::string(100000, 'x'));
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 50000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = w->finish(true);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  const std::string now = d.read("report.txt");
  EXPECT_TRUE(now == "earlier\r\n") << now.size() << " bytes";
}
