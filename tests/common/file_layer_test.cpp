// The DOS-style file layer: names without regard to case, text mode, wildcards, DOS paths.
#include <gtest/gtest.h>

#include "common/dir_listing.hpp"
#include "common/dosfile.hpp"
#include "common/le.hpp"
#include "common/sysio.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;

TEST(FileLayer, OpensAnExistingFileWhateverTheCaseOfItsName) {
  TempDir d;
  d.write("CAREER.ZAV", "abc");
  auto f = DosFile::open(d.path(), "career.zav", OpenMode::readwrite);
  ASSERT_TRUE(f);
  char buf[8] = {};
  EXPECT_EQ(f->read(buf, sizeof buf), 3);
  EXPECT_EQ(std::string(buf), "abc");
  EXPECT_EQ(f->path().filename(), "CAREER.ZAV");
}

TEST(FileLayer, CreateRewritesTheExistingFileInsteadOfAddingASecond) {
  TempDir d;
  d.write("x.log", "old contents");
  auto f = DosFile::open(d.path(), "X.LOG", OpenMode::create);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->write_all("new", 3));
  f->close();
  EXPECT_EQ(d.names(), std::vector<std::string>{"x.log"});
  EXPECT_EQ(d.read("x.log"), "new");
}

TEST(FileLayer, NewFileGetsTheProgramsSpelling) {
  TempDir d;
  ASSERT_TRUE(DosFile::open(d.path(), "Pilot.LOG", OpenMode::create));
  EXPECT_EQ(d.names(), std::vector<std::string>{"Pilot.LOG"});
}

TEST(FileLayer, FailuresAreReported) {
  TempDir d;
  EXPECT_FALSE(DosFile::open(d.path(), "missing.bin", OpenMode::read));
  EXPECT_FALSE(DosFile::open(d.path(), "missing.bin", OpenMode::readwrite));
  EXPECT_FALSE(DosFile::open(d.path(), "../escape", OpenMode::create));
  EXPECT_FALSE(delete_file(d.path(), "missing.bin"));
  EXPECT_FALSE(rename_file(d.path(), "missing.bin", "other.bin"));
  std::filesystem::create_directory(d / "SUB");
  EXPECT_FALSE(DosFile::open(d.path(), "sub", OpenMode::read)) << "a directory is not a file";
  DosFile closed;
  char c;
  EXPECT_EQ(closed.read(&c, 1), -1);
  EXPECT_EQ(closed.write(&c, 1), -1);
  EXPECT_FALSE(closed.seek(0));
  EXPECT_FALSE(closed.truncate(0));
}

TEST(FileLayer, SeekTruncateRenameDelete) {
  TempDir d;
  d.write("Routes.Bak", "0123456789");
  auto f = DosFile::open(d.path(), "routes.bak", OpenMode::readwrite);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->seek(4));
  EXPECT_EQ(f->tell(), 4);
  EXPECT_TRUE(f->write_all("ab", 2));
  EXPECT_TRUE(f->truncate(7));
  EXPECT_EQ(f->size(), 7);
  f->close();
  EXPECT_EQ(d.read("Routes.Bak"), "0123ab6");
  d.write("ROUTES.BIN", "old");
  EXPECT_TRUE(rename_file(d.path(), "routes.bak", "routes.bin"));
  EXPECT_EQ(d.names(), std::vector<std::string>{"ROUTES.BIN"});
  EXPECT_EQ(d.read("ROUTES.BIN"), "0123ab6");
  EXPECT_TRUE(delete_file(d.path(), "routes.bin"));
  EXPECT_TRUE(d.names().empty());
}

TEST(TextMode, DropsCarriageReturnsBeforeLineFeedsAndStopsAtCtrlZ) {
  struct Case {
    std::string raw, text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\n", "a\rb\n"},  // a lone CR stays
      {"a\nb\x1a" "c\n", "a\nb"},
      {"\r\r\n", "\r\n"},
      {"", ""},
  };
  for (auto& c : cases) {
    std::vector<std::uint8_t> raw(c.raw.begin(), c.raw.end());
    auto out = text_mode_translate(raw);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.text) << c.raw;
  }
  std::vector<std::uint8_t> raw{'a', '\r', '\n', 'b', 'c'};
  EXPECT_EQ(text_mode_translate(raw, 3).size(), 3u) << "the limit counts translated bytes";
}

TEST(Wildcards, MatchLikeDos) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*.SCN", "north.scn", true},  {"*.SCN", "north.sc", false}, {"A?C.*", "abc.sp1", true},
      {"A?C.*", "ac.sp1", false},    {"*", "", true},              {"*a*b", "xxaybab", true},
      {"*.sp?", "x.SP12", false},    {"", "x", false},
  };
  for (auto& c : cases) EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Wildcards, DirectoryScanIsSortedAndIgnoresCase) {
  TempDir d;
  d.write("B.SCN", "");
  d.write("a.scn", "");
  d.write("c.sp1", "");
  std::filesystem::create_directory(d / "dir.scn");
  EXPECT_EQ(dos_find(d.path(), "*.Scn"), (std::vector<std::string>{"B.SCN", "a.scn"}));
}

// A listing read once answers every name and pattern as the lookups that list the directory
// each time do, and so does opening a name it resolved.
TEST(DirectoryListing, AnswersAsTheLookupsThatListEachTime) {
  TempDir d;
  for (const char* f : {"ZAV.EXE", "career.zav", "Pilot.CAR", "PILOT.car", "b.scn", "A.SCN"})
    d.write(f, "x");
  std::filesystem::create_directory(d / "DIR.SCN");
  const auto listing = DirectoryListing::read(d.path());
  ASSERT_TRUE(listing);
  for (const char* name : {"zav.exe", "ZAV.EXE", "CAREER.ZAV", "pilot.car", "PILOT.car", "Pilot.CAR",
                           "dir.scn", "missing.bin", "", "a/b"})
    EXPECT_EQ(listing->find(name), find_file_nocase(d.path(), name)) << name;
  for (const char* pattern : {"*.SCN", "*.car", "*", "?.scn", "ZAV.*", "none.*"})
    EXPECT_EQ(listing->find_files(pattern), dos_find(d.path(), pattern)) << pattern;
  EXPECT_EQ(listing->find("pilot.car"), d / "PILOT.car") << "of two spellings the first in name order";
  auto f = DosFile::open_resolved(*listing->find("zav.exe"), OpenMode::read);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->read_up_to(10), (std::vector<std::uint8_t>{'x'}));
  EXPECT_FALSE(DosFile::open_resolved(d / "DIR.SCN", OpenMode::read)) << "a directory is not a file";
  EXPECT_FALSE(DirectoryListing::read(d / "missing"));
}

// Resolving names lists each directory at most once per operation, however many names or path
// tails the operation looks up there.
TEST(FileLayer, OneListingPerDirectoryPerOperation) {
  TempDir d;
  std::filesystem::create_directories(d / "Scenery" / "AREA1");
  d.write("Routes.BAK", "r");
  d.write("ROUTES.bin", "old");
  sysio::arm(std::nullopt);
  ASSERT_TRUE(rename_file(d.path(), "routes.bak", "routes.bin"));
  EXPECT_EQ(sysio::count(sysio::Op::scan), 1) << "both names from one listing";
  EXPECT_EQ(d.read("ROUTES.bin"), "r") << "the existing spelling is replaced";
  sysio::arm(std::nullopt);
  EXPECT_EQ(dos_path("D:\\A\\B\\C\\SCENERY\\AREA1", d.path()), d / "Scenery/AREA1");
  // "/" once for the whole path, the simulator's directory once for all the tails tried in it.
  EXPECT_LE(sysio::count(sysio::Op::scan), 2);
}

// A stamp changes with a file's content and is trusted only once the file system clock has
// moved clearly past the file's last change.
TEST(FileStamps, ChangeWithTheFileAndSettleWithTime) {
  TempDir d;
  d.write("a.bin", "1234");
  const auto before = file_stamp(d / "a.bin");
  ASSERT_TRUE(before);
  EXPECT_FALSE(stamp_settled(*before, file_clock_ns())) << "changed within the current tick";
  EXPECT_TRUE(stamp_settled(*before, file_clock_ns() + 1'000'000'000));
  d.write("a.bin", "5678");
  const auto after = file_stamp(d / "a.bin");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size, before->size);
  EXPECT_NE(*after, *before) << "the same size, but written again";
  EXPECT_FALSE(file_stamp(d / "missing"));
}

TEST(DosPaths, BackslashesDriveLettersAndCase) {
  TempDir d;
  std::filesystem::create_directories(d / "Scenery" / "AREA1");
  // Relative paths are resolved inside the base, component by component without regard to case.
  EXPECT_EQ(dos_path("SCENERY\\area1\\", d.path()), d / "Scenery/AREA1");
  // A drive path of the DOS machine falls back to its tail inside the simulator's directory.
  EXPECT_EQ(dos_path("C:\\ZAV\\SCENERY\\AREA1", d.path()), d / "Scenery/AREA1");
  EXPECT_EQ(dos_path("C:\\SCENERY\\", d.path()), d / "Scenery") << "a drive and one folder";
  EXPECT_EQ(dos_path("D:\\A\\B\\C\\SCENERY\\AREA1", d.path()), d / "Scenery/AREA1");
  EXPECT_EQ(dos_path("C:\\", d.path()), d.path()) << "the root of a drive";
  // An absolute path that exists here is used as it stands.
  EXPECT_EQ(dos_path((d / "Scenery").string(), "/nonexistent"), d / "Scenery");
}

TEST(LittleEndian, ReadsAndBoundsChecks) {
  std::uint8_t b[4] = {0x34, 0x12, 0xff, 0xff};
  EXPECT_EQ(get_u16(b), 0x1234);
  EXPECT_EQ(get_i16(b + 2), -1);
  std::uint16_t v = 0;
  EXPECT_FALSE(read_u16(std::span<const std::uint8_t>(b, 4), 3, v));
  EXPECT_TRUE(read_u16(std::span<const std::uint8_t>(b, 4), 2, v));
  EXPECT_EQ(v, 0xffff);
}
