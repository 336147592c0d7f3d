// What the shell tells the user, through the real kit: why the simulator tables are unusable,
// and what mirroring the route index did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/le.hpp"
#include "common/sysio.hpp"
#include "network/route_file.hpp"
#include "shell/kit_ui.hpp"
#include "shell/program_screens.hpp"
#include "shell/startup.hpp"
#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"

using namespace zav;

namespace {

// Each test scripts its keys, calls one shell function directly and then searches the text of the
// screens the kit recorded. Clear `screens` before each call, or a message left by an earlier case
// can satisfy or spoil the next check.
class ShellMessages : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override { StartKit(); }
  // Matches a contiguous run of bytes within a single screen, so wording that is broken over two
  // lines or two screens is not found.
  bool seen(std::string_view text) const {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  zavtest::TempDir dir;
  ProgramScreens program;
  KitShellUi ui;
};

}  // namespace

TEST_F(ShellMessages, TheSimulatorFailureNamesTheFileThatIsMissing) {
  struct Case {
    bool exe, foreign;
    const char* shown;
  } cases[] = {
      {false, false, "ZAV.EXE, FOREIGN.ZAV could not be read."},
      {true, false, "FOREIGN.ZAV could not be read."},
      {false, true, "ZAV.EXE could not be read."},
      {true, true, "ZAV.EXE is not a build of the simulator that zavutil knows."},
  };
  for (const auto& c : cases) {
    zavtest::TempDir d;
    // Filler of this kind is readable but not a known build, so with both files present the
    // failure comes from recognising the executable, not from reading it.
    if (c.exe) d.write("ZAV.EXE", std::string(4096, 'x'));
    if (c.foreign) d.write("FOREIGN.ZAV", std::string(64, 'y'));
    Session s{d.path()};
    screens.clear();
    Script("Enter");
    open_simulator_data(s, ui, program);
    EXPECT_TRUE(s.network_flags & simulator_unusable) << c.shown;
    EXPECT_TRUE(seen(c.shown)) << c.shown;
    if (c.exe && !c.foreign) {
      EXPECT_FALSE(seen("ZAV.EXE could")) << "the executable is not blamed";
    }
  }
}

TEST_F(ShellMessages, MirroringTheRouteIndexSaysWhatItDid) {
  struct Case {
    const char* what;
    const char* keys;  // the answer to "mirror?"
    bool one_way;      // the index holds a route without its reverse
    const char* shown;
    bool changed;
  } cases[] = {
      {"declined", "\"n\"", true, nullptr, false},
      {"escaped", "Esc", true, nullptr, false},
      {"nothing to add", "Enter Enter", false, "needed no reverse routes", false},
      {"reverse added", "Enter Enter", true, "completed with the reverse routes", true},
  };
  for (const auto& c : cases) {
    auto image = route_file_empty();
    route_index_set(image, 0, 1, 2000);
    // Without this entry the index holds 0 to 1 but not 1 to 0, which is the gap that mirroring
    // fills.
    if (!c.one_way) route_index_set(image, 1, 0, 2000);
    dir.write("routes.bak", std::string(image.begin(), image.end()));
    Session s{dir.path()};
    s.routes_bak = DosFile::open(dir.path(), "routes.bak", OpenMode::readwrite);
    screens.clear();
    Script(c.keys);
    run_command(s, ui, program, 59);
    EXPECT_EQ(bool(s.network_flags & routes_changed), c.changed) << c.what;
    // A null `shown` marks the cases where the user refused; these must produce no message about
    // reverse routes at all.
    if (c.shown) {
      EXPECT_TRUE(seen(c.shown)) << c.what;
    } else {
      EXPECT_FALSE(seen("reverse routes")) << c.what << ": no message after the user's own No";
    }
    s.routes_bak.reset();
    const std::string after = dir.read("routes.bak");
    // Byte 52 holds the 16-bit entry for 1 to 0. It reads 2000 if the command added it or the case
    // wrote it beforehand, and kRouteNone after a refusal.
    EXPECT_EQ(get_u16(reinterpret_cast<const std::uint8_t*>(after.data()) + 2 * 26),
              c.changed || !c.one_way ? 2000 : kRouteNone)
        << c.what;
  }
  // A working copy too short to hold the index is an error, not "nothing needed".
  dir.write("routes.bak", std::string(100, '\0'));
  Session s{dir.path()};
  s.routes_bak = DosFile::open(dir.path(), "routes.bak", OpenMode::readwrite);
  screens.clear();
  Script("Enter Enter");
  run_command(s, ui, program, 59);
  EXPECT_TRUE(seen("could not be read or written"));
  EXPECT_FALSE(seen("needed no reverse routes"));
}

TEST_F(ShellMessages, EscOnStoreAssignmentAsStoresNothing) {
  // Two leading bytes, then 96 records of 416 bytes. The filler has no 'Q', so a 'Q' found later
  // in the working copy can only come from the record buffer.
  dir.write("career.zav", std::string(2 + 96 * 416, 'c'));
  dir.write("routes.bin", "");
  dir.write("nodes.bin", "");
  Session s{dir.path()};
  ASSERT_EQ(open_working_files(s, ui), 0);
  // Set once, so the order of the passes matters: Esc must leave 3, then the store moves it to 7.
  // Swapped, the Esc pass would start from 7 with a 'Q' record already in the file.
  s.current_record = 3;
  for (auto [keys, stored] : {std::pair{"\"7\" Esc", false}, {"\"7\" Enter Enter", true}}) {
    // Set again in each pass, because a successful store clears the flag.
    s.career_flags = record_edited;
    std::memset(&s.record_buffer, 'Q', sizeof s.record_buffer);
    screens.clear();
    Script(keys);
    run_command(s, ui, program, 13);
    s.career_bak->seek(0);
    const std::string bak = dir.read("career.bak");
    // Records count from 1 and the working copy lacks the two leading bytes, so record 7 starts at
    // 6 * 416 = 2496.
    EXPECT_EQ(bak.substr(6 * 416, 416) == std::string(416, 'Q'), stored) << keys;
    EXPECT_EQ(bak.find('Q') == std::string::npos, !stored) << keys << ": no record anywhere";
    EXPECT_EQ(s.current_record, stored ? 7 : 3) << keys;
    EXPECT_EQ(bool(s.career_flags & record_edited), !stored) << keys;
    EXPECT_EQ(seen("stored in the working copy"), stored) << keys;
  }
}

// A scenery file or scenery.dat that is there but cannot be read is named on the screen, not
// passed over as a variation of 0 found nowhere.
TEST_F(ShellMessages, AnUnreadableSceneryFileIsNamed) {
  for (const bool dat_unreadable : {true, false}) {
    zavtest::TempDir d;
    std::filesystem::create_directory(d / "SCENERY");
    d.write("SCENERY/AREA.SCN", std::string(600, '\0'));
    // A directory under this name exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    if (dat_unreadable)
      std::filesystem::create_directory(d / "scenery.dat");
    else
      d.write("scenery.dat", "SCENERY\\*.SCN\r\n1\r\n");
    Session s{d.path()};
    program.open_simulator_tables(s);
    // Drops whatever opening the tables showed, so that the checks below see only the lookup's
    // messages.
    screens.clear();
    Script("Enter");
    // One hour in nanoseconds, 3.6 * 10^12, needs the 64-bit factor. The clock and the fault
    // outlast the call, so both are reset before the checks.
    sysio::set_clock_ahead(std::int64_t(3600) * 1'000'000'000);
    // Needed only when scenery.dat is readable: its listing leads the lookup to AREA.SCN, whose
    // opening then fails with EIO.
    if (!dat_unreadable) sysio::arm(sysio::Fault{sysio::Op::open, 1, EIO, "AREA.SCN"});
    s.simulator.scenery.lookup_variation(16384, 16384);
    sysio::arm(std::nullopt);
    sysio::set_clock_ahead(0);
    const std::string name = dat_unreadable ? "scenery.dat" : "AREA.SCN";
    EXPECT_TRUE(seen(name + " is there but could not be read.")) << name;
    EXPECT_TRUE(seen("The magnetic variation is not known")) << name;
    EXPECT_FALSE(seen("No magnetic variation was found")) << name;
    EXPECT_FALSE(seen("SCENERY.DAT cannot be opened")) << name;
  }
}
