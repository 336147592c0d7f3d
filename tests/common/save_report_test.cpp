// The safe save and the report writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "common/report.hpp"
#include "common/safe_save.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;

namespace {
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(SafeSave, ReplacesTheFileOfAnyCaseAndLeavesNoTemporaryFile) {
  TempDir d;
  d.write("NODES.BIN", "old");
  auto r = safe_save(d.path(), "nodes.bin", bytes("new contents"));
  EXPECT_TRUE(r) << r.error;
  EXPECT_EQ(d.names(), std::vector<std::string>{"NODES.BIN"});
  EXPECT_EQ(d.read("NODES.BIN"), "new contents");
}

TEST(SafeSave, AFailedWriteLeavesTheOldFileByteForByte) {
  TempDir d;
  d.write("nodes.bin", std::string("old\0data", 8));
  auto r = safe_save(d.path(), "nodes.bin", [](DosFile& f) {
    f.write_all("partial", 7);
    return false;  // as a full disk would stop it half-way
  });
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(d.names(), std::vector<std::string>{"nodes.bin"});
  EXPECT_EQ(d.read("nodes.bin"), std::string("old\0data", 8));
}

TEST(SafeSave, AFailedRenameIsReportedAndCleansUp) {
  TempDir d;
  std::filesystem::create_directory(d / "routes.bin");  // nothing can be renamed over this
  auto r = safe_save(d.path(), "routes.bin", bytes("x"));
  EXPECT_FALSE(r);
  EXPECT_EQ(d.names(), std::vector<std::string>{"routes.bin"});
}

TEST(SafeSave, AFullFileSystemIsReported) {
  // /dev/full refuses every write with ENOSPC; point a file body at it.
  TempDir d;
  d.write("career.zav", "keep");
  auto r = safe_save(d.path(), "career.zav", [](DosFile&) {
    FILE* full = std::fopen("/dev/full", "w");
    if (!full) return false;
    bool ok = std::fwrite("x", 1, 1, full) == 1 && std::fflush(full) == 0;
    std::fclose(full);
    return ok;
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(d.read("career.zav"), "keep");
}

// The new file takes the mode of the one it replaces (the temporary file is made 0600), and a
// file saved for the first time gets the usual 0644.
TEST(SafeSave, TheReplacedFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0664, 0755}) {
    TempDir d;
    d.write("Career.zav", "old");
    ASSERT_EQ(::chmod((d / "Career.zav").c_str(), mode), 0);
    ASSERT_TRUE(safe_save(d.path(), "career.zav", bytes("new")));
    struct stat st {};
    ASSERT_EQ(::stat((d / "Career.zav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
  }
  TempDir d;
  ASSERT_TRUE(safe_save(d.path(), "routes.bin", bytes("first")));
  struct stat st {};
  ASSERT_EQ(::stat((d / "routes.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ReportWriter, AppendsLinesWithCrLfAndAnOptionalFormFeed) {
  TempDir d;
  const std::string dest = (d / "report.txt").string();
  {
    auto w = ReportWriter::open(dest);
    ASSERT_TRUE(w);
    w->line("first");
    w->linef("%d-%s", 7, "x");
    EXPECT_TRUE(w->finish(true));
  }
  {
    auto w = ReportWriter::open(dest);
    ASSERT_TRUE(w);
    w->line("second");
    EXPECT_TRUE(w->finish(false));
  }
  EXPECT_EQ(d.read("report.txt"), "first\r\n7-x\r\n\fsecond\r\n");
}

TEST(ReportWriter, ADestinationThatCannotBeOpenedIsRefused) {
  TempDir d;
  EXPECT_FALSE(ReportWriter::open((d / "no/such/dir/report.txt").string()));
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* p = std::getenv("PATH");
    saved_ = p ? p : "";
  }
  void TearDown() override { ::setenv("PATH", saved_.c_str(), 1); }
  std::string saved_;
};

TEST_F(PrinterTest, PrinterNamesGoToTheSpoolerWhenThereIsOne) {
  TempDir bin;
  const std::string out = (bin / "printed").string();
  bin.write("lp", "#!/bin/sh\n/bin/cat >> '" + out + "'\n");
  ::chmod((bin / "lp").c_str(), 0755);
  ::setenv("PATH", bin.path().c_str(), 1);
  for (const char* name : {"LPT1", "prn", "Lpt1"}) {
    auto w = ReportWriter::open(name);
    ASSERT_TRUE(w) << name;
    w->line(name);
    EXPECT_TRUE(w->finish(true));
  }
  EXPECT_EQ(bin.read("printed"), "LPT1\r\n\fprn\r\n\fLpt1\r\n\f");
}

// Only a spooler that takes the whole report and ends with status 0 has printed it. One that
// gives up before reading (as lp does without a printer) must not take the program with it.
TEST_F(PrinterTest, ASpoolerThatFailsIsAFailedReport) {
  struct Case {
    const char* script;
    bool printed;
  } cases[] = {
      {"/bin/cat >/dev/null\n", true},
      {"/bin/cat >/dev/null\nexit 1\n", false},
      {"exit 3\n", false},  // reads nothing: the report is larger than a pipe holds
      {"/bin/cat >/dev/null\nkill -9 $$\n", false},
  };
  for (const Case& c : cases) {
    TempDir bin;
    bin.write("lp", std::string("#!/bin/sh\n") + c.script);
    ::chmod((bin / "lp").c_str(), 0755);
    ::setenv("PATH", bin.path().c_str(), 1);
    auto w = ReportWriter::open("LPT1");
    ASSERT_TRUE(w) << c.script;
    for (int i = 0; i < 20000; ++i) w->line("a line of the report, long enough to fill the pipe");
    EXPECT_EQ(w->finish(true), c.printed) << c.script;
  }
}

TEST_F(PrinterTest, WithoutASpoolerThePrinterCannotBeOpened) {
  TempDir empty;
  ::setenv("PATH", empty.path().c_str(), 1);
  EXPECT_FALSE(ReportWriter::open("LPT1"));
  EXPECT_FALSE(std::filesystem::exists("LPT1")) << "no file named after the device";
}
