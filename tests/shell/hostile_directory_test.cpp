// The real programs in a directory set against them: journals that cannot be followed, planted
// links, second names and FIFOs. Nothing outside the data is written, nothing is lost, and no
// program waits forever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "common/dir_lock.hpp"
#include "common/save_set.hpp"
#include "common/sysio.hpp"
#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using zavtest::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
using Files = std::map<std::string, std::string>;

// Every regular file under `dir` and the target of every link, by path.
Files snapshot(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    if (e.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } else {
      files[name] = "(special)";
    }
  }
  return files;
}

// A fresh demo directory `sim` in `d`.
fs::path demo(const TempDir& d) {
  const fs::path sim = d / "sim";
  EXPECT_EQ(zavtest::zavtool("demo " + sim.string() + " >/dev/null").status, 0);
  return sim;
}

// The real program on a key script, headless, given at most 20 seconds (status 124 when it
// waited that long); its standard error goes to `err`.
int run_zavutil(const fs::path& dir, const std::string& keys, const fs::path& err) {
  const fs::path script = dir.parent_path() / "keys.txt";
  std::ofstream(script, std::ios::binary) << keys;
  const std::string cmd = "cd " + dir.string() + " && ZAVUTIL_RESOURCES=" + kResources +
                          " ZAVUTIL_SCRIPT=" + script.string() +
                          " ZAVUTIL_SCREEN=" + (dir.parent_path() / "screen.txt").string() +
                          " timeout 20 " + ZAVUTIL_PATH + " </dev/null 2>" + err.string();
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool has_control(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32 && c != '\n') return true;
  return false;
}

const std::string kLeave = "Esc \"y\"";
// Edit a field of assignment 1, store it and save the career.
const std::string kSaveCareer =
    "Enter Down Enter Enter Tab Tab Tab \"5\" F10 Enter Down Enter Enter Enter Down Down Enter "
    "Enter " +
    kLeave;

// The state a run cut off between the two renames of the primary-airport save leaves.
void cut_off_pair(const fs::path& sim, const std::string& journal) {
  fs::copy_file(sim / "FOREIGN.ZAV", sim / ".zav-save-AAAAAA");
  std::ofstream(sim / "FOREIGN.ZAV", std::ios::binary | std::ios::trunc) << "older names";
  std::ofstream(sim / zav::save_journal_name, std::ios::binary) << journal;
}

}  // namespace

// Journals no save wrote: the start is refused with the files named, the journal's text is
// escaped, and neither zavutil nor a writing zavtool command changes any file.
TEST(HostileJournal, IsRefusedByEveryProgramWithEveryFileLeftAsItIs) {
  const std::pair<const char*, std::string> journals[] = {
      {"the lock as a target", ".zav-save-AAAAAA\tFOREIGN.ZAV\n.zav-save-BBBBBB\tzavutil.lck\n"},
      {"escape sequences", ".zav-save-AAAAAA\t\x1b]0;owned\a\x1b[2J.LOG\n"},
  };
  for (const auto& [what, journal] : journals) {
    TempDir d;
    const fs::path sim = demo(d);
    cut_off_pair(sim, journal);
    std::ofstream(sim / ".zav-save-BBBBBB", std::ios::binary) << "planted";
    const Files before = snapshot(sim);

    EXPECT_EQ(run_zavutil(sim, kLeave, d / "err"), 253) << what;
    const std::string err = read(d / "err");
    EXPECT_NE(err.find("an interrupted save cannot be finished"), std::string::npos) << err;
    for (const char* named : {zav::save_journal_name, ".zav-save-AAAAAA", ".zav-save-BBBBBB"})
      EXPECT_NE(err.find(named), std::string::npos) << what << ": " << err;
    EXPECT_FALSE(has_control(err)) << what << ": " << err;
    EXPECT_EQ(snapshot(sim), before) << what;

    const auto tool = zavtest::zavtool("demo " + sim.string() + " --force");
    EXPECT_EQ(tool.status, 1) << what << ": " << tool.out;
    EXPECT_FALSE(has_control(tool.out)) << what << ": " << tool.out;
    EXPECT_EQ(snapshot(sim), before) << what;

    const auto check = zavtest::zavtool("check " + sim.string());
    EXPECT_NE(check.out.find("an interrupted save that cannot be finished"), std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("a temporary file an interrupted save left"), std::string::npos)
        << check.out;
    EXPECT_FALSE(has_control(check.out)) << what << ": " << check.out;
    EXPECT_EQ(zavtest::zavtool("tables --dir " + sim.string()).status, 1) << what;
    EXPECT_EQ(snapshot(sim), before) << what;
  }
}

// A sound journal of a pair cut off halfway: check and tables say so, and zavutil finishes it.
TEST(PendingJournal, IsReportedByCheckRefusedByTablesAndFinishedByTheNextStart) {
  TempDir d;
  const fs::path sim = demo(d);
  const std::string names = read(sim / "FOREIGN.ZAV");
  cut_off_pair(sim, ".zav-save-QQQQQQ\tZAV.EXE\n.zav-save-AAAAAA\tFOREIGN.ZAV\n");
  const Files before = snapshot(sim);
  const auto check = zavtest::zavtool("check " + sim.string());
  EXPECT_NE(check.out.find("an interrupted save of ZAV.EXE, FOREIGN.ZAV is pending"),
            std::string::npos)
      << check.out;
  const auto tables = zavtest::zavtool("tables --dir " + sim.string());
  EXPECT_EQ(tables.status, 1);
  EXPECT_NE(tables.out.find("may not belong together"), std::string::npos) << tables.out;
  EXPECT_EQ(snapshot(sim), before);
  EXPECT_EQ(run_zavutil(sim, kLeave, d / "err"), 0) << read(d / "err");
  EXPECT_EQ(read(sim / "FOREIGN.ZAV"), names);
  EXPECT_FALSE(fs::exists(sim / zav::save_journal_name));
  EXPECT_EQ(zavtest::zavtool("tables --dir " + sim.string()).status, 0);
}

// A journal that cannot be read, or whose rename fails, on the real program in this process
// (the seam fails the calls on one file): the start is refused and nothing is lost; the next
// start finishes the pair.
TEST(UnreadableJournal, StopsTheStartWithNothingLostAndTheNextStartFinishesThePair) {
  const std::pair<const char*, zav::sysio::Fault> faults[] = {
      {"EIO opening", {zav::sysio::Op::open, 1, EIO, zav::save_journal_name}},
      {"EIO reading", {zav::sysio::Op::read, 1, EIO, zav::save_journal_name}},
      {"EIO renaming", {zav::sysio::Op::rename, 1, EIO, ".zav-save-AAAAAA"}},
  };
  TempDir base;
  const fs::path sim = demo(base);
  const std::string names = read(sim / "FOREIGN.ZAV");
  cut_off_pair(sim, ".zav-save-QQQQQQ\tZAV.EXE\n.zav-save-AAAAAA\tFOREIGN.ZAV\n");
  for (const auto& [what, fault] : faults) {
    TempDir d;
    fs::copy(sim, d.path(), fs::copy_options::recursive);
    const Files before = snapshot(d.path());
    auto run = [&](const std::optional<zav::sysio::Fault>& f, std::vector<std::string>* screens) {
      zav::kit::HeadlessBackend backend;
      backend.LoadScript(kLeave);
      backend.OnStep([&](const std::string& s) {
        if (screens) screens->push_back(s);
      });
      zav::ProgramOptions o;
      o.dir = d.path();
      o.backend = &backend;
      o.resources = kResources;
      const char* argv[] = {"zavutil", nullptr};
      zav::sysio::arm(f);
      const int status = zav::run_program(1, argv, o);
      zav::sysio::arm(std::nullopt);
      return status;
    };
    EXPECT_EQ(run(fault, nullptr), zav::kStatusNoDataFile) << what;
    EXPECT_EQ(snapshot(d.path()), before) << what;
    std::vector<std::string> screens;
    EXPECT_EQ(run(std::nullopt, &screens), 0) << what;
    EXPECT_EQ(read(d / "FOREIGN.ZAV"), names) << what;
    EXPECT_FALSE(d.exists(".zav-save-AAAAAA")) << what;
    EXPECT_FALSE(d.exists(zav::save_journal_name)) << what;
    bool said = false;
    for (const auto& s : screens) said = said || s.find("It has now been finished") != s.npos;
    EXPECT_TRUE(said) << what;
  }
}

// Links and second names planted where zavutil makes its own files: nothing outside the data is
// written, the career keeps its bytes, and a linked career is saved where the link points.
TEST(PlantedLinks, LeadNoWriteOutsideTheDataAndALinkedCareerIsSavedThroughItsLink) {
  {
    TempDir d;
    const fs::path sim = demo(d);
    fs::create_directory(d / "outside");
    d.write("outside/a", "outside a");
    d.write("outside/b", "outside b");
    fs::create_symlink("../outside/a", sim / "career.bak");
    fs::create_symlink("../outside/b", sim / "routes.bak");
    EXPECT_EQ(run_zavutil(sim, kLeave, d / "err"), 0) << read(d / "err");
    EXPECT_EQ(d.read("outside/a"), "outside a");
    EXPECT_EQ(d.read("outside/b"), "outside b");
  }
  {
    TempDir d;
    const fs::path sim = demo(d);
    fs::create_hard_link(sim / "career.zav", sim / "zavutil.lck");
    const Files before = snapshot(sim);
    EXPECT_EQ(run_zavutil(sim, kLeave, d / "err"), 252);
    EXPECT_NE(read(d / "err").find("zavutil.lck is not a plain file of its own"),
              std::string::npos)
        << read(d / "err");
    EXPECT_EQ(snapshot(sim), before);
    EXPECT_EQ(zavtest::zavtool("demo " + sim.string() + " --force").status, 1);
    EXPECT_EQ(snapshot(sim), before);
  }
  {
    TempDir d;
    const fs::path sim = demo(d);
    fs::create_directory(d / "real");
    fs::rename(sim / "career.zav", d / "real/career.zav");
    fs::create_symlink("../real/career.zav", sim / "career.zav");
    const std::string old = d.read("real/career.zav");
    EXPECT_EQ(run_zavutil(sim, kSaveCareer, d / "err"), 0) << read(d / "err");
    EXPECT_NE(read(d / "screen.txt").find("CAREER.ZAV saved."), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(sim / "career.zav"));
    const std::string now = d.read("real/career.zav");
    EXPECT_EQ(now.size(), old.size());
    EXPECT_NE(now, old);
    for (const auto& e : fs::directory_iterator(d / "real"))
      EXPECT_EQ(e.path().filename(), "career.zav") << "no temporary file left beside the target";
  }
}

// A FIFO in place of each file the programs read: nothing waits on it and no file changes.
TEST(PlantedFifo, InPlaceOfAnyFileIsRefusedAtOnceByZavutilAndCheck) {
  for (const char* name : {"airport.zav", "latlon.bin", "scenery.dat", "zavutil.jnl", "career.zav",
                           "nodes.bin", "routes.bin", "ZAV.EXE", "FOREIGN.ZAV", "DEMO.LOG",
                           "DEMO.CAR", "zavutil.lck"}) {
    TempDir d;
    const fs::path sim = demo(d);
    fs::remove(sim / name);
    ASSERT_EQ(::mkfifo((sim / name).c_str(), 0644), 0);
    const Files before = snapshot(sim);
    const int status = run_zavutil(sim, kLeave, d / "err");
    EXPECT_NE(status, 124) << name << ": zavutil waited on the FIFO";
    // The files a start needs are not taken for missing ones: the start is refused.
    for (const char* needed : {"airport.zav", "career.zav", "nodes.bin", "routes.bin"})
      if (std::string_view(name) == needed) {
        EXPECT_EQ(status, 253) << name;
      }
    EXPECT_EQ(snapshot(sim), before) << name;
    const auto check = zavtest::run_command("timeout 20 " + std::string(ZAVTOOL_PATH) + " check " +
                                            sim.string() + " 2>&1");
    EXPECT_NE(check.status, 124) << name << ": zavtool check waited on the FIFO";
  }
}

// A delete at leaving that fails is said on the screen, naming the file left; the other files
// are removed all the same and nothing of the data changes. Without a failure nothing is said.
TEST(LeavingDeletes, AFailureIsShownNamingTheFileLeftBehind) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"career.bak", "CAREER.BAK"},
      {"routes.bak", "ROUTES.BAK"},
      {zav::lock_file_name, "ZAVUTIL.LCK"},
  };
  TempDir base;
  const fs::path sim = demo(base);
  const Files data = snapshot(sim);
  for (const auto& [file, shown] : cases) {
    TempDir d;
    fs::copy(sim, d.path(), fs::copy_options::recursive);
    zav::kit::HeadlessBackend backend;
    backend.LoadScript(kLeave + " Enter");
    std::vector<std::string> screens;
    backend.OnStep([&](const std::string& s) { screens.push_back(s); });
    zav::ProgramOptions o;
    o.dir = d.path();
    o.backend = &backend;
    o.resources = kResources;
    const char* argv[] = {"zavutil", nullptr};
    if (*file) zav::sysio::arm(zav::sysio::Fault{zav::sysio::Op::unlink, 1, EACCES, file});
    const int status = zav::run_program(1, argv, o);
    const bool delivered = zav::sysio::fault_delivered();
    zav::sysio::arm(std::nullopt);
    EXPECT_EQ(status, 0) << file;
    EXPECT_EQ(delivered, *file != '\0') << file;
    bool said = false, named = false;
    for (const auto& s : screens) {
      said = said || s.find("could not delete") != s.npos;
      named = named || (*shown && s.find("could not delete " + std::string(shown) + ".") != s.npos);
    }
    EXPECT_EQ(said, *file != '\0') << file;
    EXPECT_EQ(named, *file != '\0') << file;
    Files after = snapshot(d.path());
    if (*file) {
      EXPECT_EQ(after.erase(file), 1u) << file << " is still there";
    }
    EXPECT_EQ(after, data) << file << ": the other files are deleted, the data unchanged";
  }
}

// Damaged projection constants in the real program: the conversion of a control centre's
// corner names latlon.bin and the area instead of converting with other constants; sound ones
// convert.
TEST(DamagedProjection, TheConversionDialogNamesTheFileAndConvertsNothing) {
  for (const bool damaged : {false, true}) {
    TempDir d;
    const fs::path sim = demo(d);
    if (damaged) std::ofstream(sim / "latlon.bin", std::ios::binary | std::ios::trunc) << std::string(284, '\0');
    zav::kit::HeadlessBackend backend;
    // Network, Control centres, the edit key on the first centre's corner, then out again.
    backend.LoadScript("Right Right Right Enter Down Down Down Down Down Down Down Enter Tab Tab F2 "
                       "Enter Esc Esc Esc Esc " + kLeave);
    std::vector<std::string> screens;
    backend.OnStep([&](const std::string& s) { screens.push_back(s); });
    zav::ProgramOptions o;
    o.dir = sim;
    o.backend = &backend;
    o.resources = kResources;
    const char* argv[] = {"zavutil", nullptr};
    EXPECT_EQ(zav::run_program(1, argv, o), 0);
    bool named = false, converted = false;
    for (const auto& s : screens) {
      named = named || s.find("latlon.bin: the projection of area") != s.npos;
      converted = converted || s.find("Latitude:") != s.npos;
    }
    EXPECT_EQ(named, damaged);
    EXPECT_EQ(converted, !damaged);
    if (damaged) {
      std::string all;
      for (const auto& s : screens) all += s;
      EXPECT_NE(all.find("No position is converted"), std::string::npos);
    }
  }
}
