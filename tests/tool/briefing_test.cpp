// zavtool briefing, map and profile as programs: the page and the pictures written through the
// safe save or to standard output, the simulator's own files never written over, and the PDF
// through a browser that is missing or a stand-in that shows what it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "network/node_file.hpp"
#include "network/route_file.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

// AAA to BBB through MID, stored as airway J5; no ZAV.EXE, so no ATC frequencies.
struct BriefingTool : ::testing::Test {
  // Google Test builds a new fixture for each test, so the constructor below sets up the files
  // again before each one.
  zavtest::TempDir dir;
  // The checks in here are EXPECT because a fatal ASSERT returns from the function, which Google
  // Test does not allow in a constructor.
  BriefingTool() {
    dir.write("AIRPORT.ZAV",
              "AAA Alpha) 09 27; -16384 16384 0\r\nBBB Bravo) 09; -16384 23530 0\r\n");
    // MID lies at 3573, half of the 7146 of BBB, so the two legs are equally long and run on the
    // same course.
    zav::NodeTable nodes;
    zav::node_table_append(nodes, zav::make_node("AAA", 0, 0, 0, 0));
    zav::node_table_append(nodes, zav::make_aid("MID", 11450, false, 3573, 0, 1200));
    zav::node_table_append(nodes, zav::make_node("BBB", 0, 7146, 0, 0));
    EXPECT_TRUE(zav::route_file_write(zav::node_file_image(nodes), dir.path(), "nodes.bin"));
    auto routes = zav::route_file_empty();
    // 0 and 1 are the positions of AAA and BBB in AIRPORT.ZAV, counted from zero. The course 90
    // stands at AAA and MID; the last point has 0 because no leg leaves it.
    EXPECT_EQ(zav::route_file_add(
                  routes, 0, 1,
                  {"AAA", "BBB", {{"J5", {{"AAA", 90}, {"MID", 90}, {"BBB", 0}}}}, true}, false),
              0);
    EXPECT_TRUE(zav::route_file_write(routes, dir.path()));
  }
  // Begins with a blank so that it can be appended to any argument list. The path reaches the
  // shell unquoted, so it must not contain blanks.
  std::string at() const { return " --dir " + dir.path().string(); }
  std::string flight() const { return "AAA BBB --type B737 --payload 30000" + at(); }
};

TEST_F(BriefingTool, WritesThePageAndThePicturesItEmbeds) {
  const std::string page = (dir / "brief.html").string();
  const ToolRun r = zavtool("briefing " + flight() + " --html " + page);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string html = dir.read("brief.html");
  EXPECT_EQ(r.out, "zavtool briefing: wrote " + page + " (" + std::to_string(html.size()) +
                       " bytes)\n");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  // No simulator executable in this directory: the page says why the frequencies are missing.
  EXPECT_NE(html.find("Not available: ZAV.EXE or FOREIGN.ZAV cannot be opened."), std::string::npos);

  // The pictures alone are the page's own.
  const ToolRun map = zavtool("map AAA BBB --svg -" + at(), "/dev/null");
  ASSERT_EQ(map.status, 0);
  EXPECT_EQ(map.out.rfind("<svg ", 0), 0u);
  EXPECT_NE(html.find(map.out), std::string::npos);
  const ToolRun profile = zavtool("profile " + flight() + " --svg " + (dir / "p.svg").string());
  ASSERT_EQ(profile.status, 0) << profile.out;
  EXPECT_NE(html.find(dir.read("p.svg")), std::string::npos);
}

// Every command that writes a file says which and how big on standard error; --quiet and
// standard output say nothing, and the file is the same either way.
TEST_F(BriefingTool, AFileWrittenIsSaidUnlessQuiet) {
  const std::vector<std::pair<std::string, std::string>> commands = {
      {"export-route AAA BBB --format gpx" + at() + " --output ", "export-route"},
      {"map AAA BBB" + at() + " --svg ", "map"},
      {"profile " + flight() + " --svg ", "profile"},
      {"briefing " + flight() + " --html ", "briefing"},
  };
  for (const auto& [cmd, name] : commands) {
    SCOPED_TRACE(cmd);
    const std::string file = (dir / ("out-" + name)).string();
    ToolRun r = zavtool(cmd + file);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string written = dir.read("out-" + name);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(r.out, "zavtool " + name + ": wrote " + file + " (" +
                         std::to_string(written.size()) + " bytes)\n");
    for (const std::string quiet : {" --quiet", " -q"}) {
      r = zavtool(cmd + file + quiet);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(dir.read("out-" + name), written);
    }
    r = zavtool(cmd + "-", "&1 >/dev/null");  // standard output is not a file to speak of
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(BriefingTool, RefusesBadOptionsAndTheSimulatorsOwnFiles) {
  dir.write("career.zav", "career");
  struct Case {
    std::string args;
    int status;
    std::string line;
  } cases[] = {
      {"briefing " + flight(), 2, "zavtool briefing: --html is required"},
      {"briefing " + flight() + " --html x.html --paper A5", 2,
       "zavtool briefing: --paper must be A4 or Letter"},
      {"briefing " + flight() + " --html - --pdf x.pdf", 2,
       "zavtool briefing: --pdf needs --html FILE and a PDF file"},
      {"briefing " + flight() + " --html " + (dir / "CAREER.ZAV").string(), 1,
       "zavtool briefing: --html " + (dir / "CAREER.ZAV").string() +
           " is one of the simulator's files in " + dir.path().string() + "; choose another name"},
      {"map AAA BBB --svg " + (dir / "nodes.bin").string() + at(), 1,
       "zavtool map: --svg " + (dir / "nodes.bin").string() +
           " is one of the simulator's files in " + dir.path().string() + "; choose another name"},
      {"map AAA --svg x.svg" + at(), 2, "zavtool map: DEST is required"},
      {"profile AAA BBB --type B737 --payload 1 --level 500 --svg x.svg" + at(), 2,
       "zavtool profile: FL500 is not a cruise level of the B737 (FL100 to FL330 in steps of 10)"},
      {"profile AAA AAA --type B737 --payload 1 --svg x.svg" + at(), 2,
       "zavtool profile: departure and destination are the same airport"},
      {"map AAA BBB --svg " + (dir / "no" / "x.svg").string() + at(), 1,
       "zavtool map: cannot write "},
  };
  for (const Case& c : cases) {
    const ToolRun r = zavtool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out.substr(0, c.line.size()), c.line) << c.args;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
  }
  EXPECT_EQ(dir.read("career.zav"), "career");
}

// Every command that writes a file takes the same rule: nothing the simulator or zavutil reads
// is replaced, wherever under the directory it lies, in any case, through a link, or where
// "scenery.dat" says the scenery is.
TEST_F(BriefingTool, NoOutputReplacesAFileTheSimulatorReads) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "SCENERY");
  fs::create_directories(dir / "sub");
  zavtest::TempDir away;  // scenery kept outside the directory
  dir.write("scenery.dat", (away / "LAND").string() + "\r\n1\r\n");
  dir.write("SCENERY/DEMO.SCN", "scenery");
  dir.write("sub/career.zav", "career");
  away.write("LAND.BGL", "far scenery");
  fs::create_symlink(dir / "SCENERY/DEMO.SCN", dir / "link.gpx");
  const std::string scn = (dir / "SCENERY/DEMO.SCN").string();
  const std::vector<std::string> refused = {
      scn,
      (dir / "SCENERY/demo.sp1").string(),
      (dir / "SCENERY/OTHER.Sp3").string(),
      (dir / "sub/CAREER.ZAV").string(),
      (dir / "sub/x/../Nodes.Bin").string(),
      (dir / "sub/PILOT.log").string(),
      (dir / "link.gpx").string(),
      (away / "LAND.BGL").string(),
  };
  const std::vector<std::pair<std::string, std::string>> commands = {
      {"export-route AAA BBB --format gpx" + at() + " --output ", "export-route"},
      {"map AAA BBB" + at() + " --svg ", "map"},
      {"profile " + flight() + " --svg ", "profile"},
      {"briefing " + flight() + " --html ", "briefing"},
  };
  const auto before = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) files[e.path().string()] = dir.read(fs::relative(e.path(), dir.path()).string());
    return files;
  };
  const auto kept = before();
  for (const auto& [cmd, name] : commands)
    for (const std::string& out : refused) {
      const ToolRun r = zavtool(cmd + out);
      EXPECT_EQ(r.status, 1) << cmd << out << ": " << r.out;
      EXPECT_NE(r.out.find("zavtool " + name + ": "), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("is one of the simulator's files in"), std::string::npos) << r.out;
    }
  EXPECT_EQ(before(), kept);
  EXPECT_EQ(away.read("LAND.BGL"), "far scenery");
  // What is not the simulator's is written: a picture beside the scenery, another name away.
  EXPECT_EQ(zavtool("map AAA BBB" + at() + " --svg " + (dir / "SCENERY/map.svg").string()).status, 0);
  EXPECT_EQ(zavtool("map AAA BBB" + at() + " --svg " + (away / "OTHER.svg").string()).status, 0);
}

TEST_F(BriefingTool, ThePageAndThePdfAreOneFileHoweverTheyAreSpelled) {
  for (const std::string pdf : {"./x.html", "sub/../x.html", "x.html"}) {
    const ToolRun r = zavtest::run_command("cd " + dir.path().string() + " && " + ZAVTOOL_PATH +
                                           " briefing " + flight() + " --html x.html --pdf " +
                                           pdf + " 2>&1");
    EXPECT_EQ(r.status, 2) << pdf;
    EXPECT_EQ(r.out, "zavtool briefing: --html and --pdf name the same file\n") << pdf;
  }
  EXPECT_FALSE(dir.exists("x.html"));
}

TEST_F(BriefingTool, WithoutABrowserThePdfIsRefusedBeforeAnythingIsWritten) {
  // The shell finds env through the old PATH; env then looks up the tool with the new one, so
  // ZAVTOOL_PATH must contain a slash.
  const ToolRun missing = zavtest::run_command("env -u ZAVTOOL_CHROMIUM PATH=/nonexistent " +
                                               std::string(ZAVTOOL_PATH) + " briefing " + flight() +
                                               " --html " + (dir / "none.html").string() +
                                               " --pdf " + (dir / "none.pdf").string() + " 2>&1");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out,
            "zavtool briefing: no Chromium found to print the PDF: install chromium or set "
            "ZAVTOOL_CHROMIUM to the browser's path\n");
  // The page needs no browser, so its absence shows that the browser is looked for before the
  // first file is written.
  EXPECT_FALSE(std::filesystem::exists(dir / "none.html"));
  EXPECT_FALSE(std::filesystem::exists(dir / "none.pdf"));
}

TEST_F(BriefingTool, ThePdfIsPrintedFromThePageJustWritten) {
  // A stand-in browser that "prints" the file its URL names.
  dir.write("browser.sh",
            "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --print-to-pdf=*) pdf=${a#*=};; "
            "file://*) page=${a#file://};; esac; done\n{ printf '%%PDF-'; cat \"$page\"; } > "
            "\"$pdf\"\n");
  ::chmod((dir / "browser.sh").c_str(), 0755);
  // An assignment in front of the command reaches that one process, and the environment of the
  // test itself stays as it was.
  const std::string env = "ZAVTOOL_CHROMIUM=" + (dir / "browser.sh").string() + " ";
  const ToolRun r = zavtest::run_command(env + ZAVTOOL_PATH + " briefing " + flight() + " --html " +
                                         (dir / "b.html").string() + " --pdf " +
                                         (dir / "b.pdf").string() + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  // The script copies the page while it runs, so equal bytes show that the page was complete on
  // disk before the browser was started.
  EXPECT_EQ(dir.read("b.pdf"), "%PDF-" + dir.read("b.html"));
}

// zavtool ended by a signal while the browser prints: SIGQUIT it catches, SIGKILL it cannot.
// Either way no process of the browser's group is left, and the browser's temporary profile is
// gone at the latest after the next run.
TEST_F(BriefingTool, ABrowserDiesWithZavtoolAndItsProfileGoesByTheNextRun) {
  namespace fs = std::filesystem;
  const auto gone = [](const std::string& pid) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream stat("/proc/" + pid + "/stat");
      std::string line;
      if (!std::getline(stat, line) || line.find(") Z ") != std::string::npos) return true;
      ::usleep(10'000);
    }
    return false;
  };
  const auto first_line = [](std::string text) { return text.substr(0, text.find('\n')); };
  for (const int sig : {SIGQUIT, SIGKILL}) {
    SCOPED_TRACE(sig);
    for (const char* f : {"browser.pid", "child.pid", "profile.txt"}) fs::remove(dir / f);
    // A browser that leaves a child behind and waits.
    dir.write("browser.sh",
              "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --user-data-dir=*) echo \"${a#*=}\" > '" +
                  (dir / "profile.txt").string() + "';; esac; done\nsleep 60 & echo $! > '" +
                  (dir / "child.pid").string() + "'\necho $$ > '" + (dir / "browser.pid").string() +
                  "'\nwait\n");
    ::chmod((dir / "browser.sh").c_str(), 0755);
    const std::string cmd = "exec env ZAVTOOL_CHROMIUM=" + (dir / "browser.sh").string() + " " +
                            ZAVTOOL_PATH + " briefing " + flight() + " --html " +
                            (dir / "k.html").string() + " --pdf " + (dir / "k.pdf").string() +
                            " 2>/dev/null";
    const pid_t tool = ::fork();
    if (tool == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(tool, 0);
    for (int i = 0; i < 500 && !dir.exists("browser.pid"); ++i) ::usleep(10'000);
    ::usleep(50'000);
    ASSERT_TRUE(dir.exists("browser.pid"));
    ::kill(tool, sig);
    int status = 0;
    ::waitpid(tool, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(gone(first_line(dir.read("browser.pid")))) << "the browser outlived zavtool";
    EXPECT_TRUE(gone(first_line(dir.read("child.pid")))) << "the browser's child outlived zavtool";
    const fs::path work = fs::path(first_line(dir.read("profile.txt"))).parent_path();
    ASSERT_FALSE(work.empty());
    // The next run, with a browser that prints, removes what a killed run left.
    dir.write("browser.sh", "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --print-to-pdf=*) "
                            "printf '%%PDF-1.4' > \"${a#*=}\";; esac; done\n");
    const ToolRun next = zavtest::run_command("ZAVTOOL_CHROMIUM=" + (dir / "browser.sh").string() +
                                              " " + ZAVTOOL_PATH + " briefing " + flight() +
                                              " --html " + (dir / "k.html").string() + " --pdf " +
                                              (dir / "k.pdf").string() + " 2>&1");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_FALSE(fs::exists(work)) << work;
  }
}

}  // namespace

namespace {

// On the demo directory, whose routes cross several sectors of some centres: each centre once,
// with the sectors the route's points lie in, each once.
TEST(BriefingCentres, EachCentreOnceWithTheSectorsCrossed) {
  zavtest::TempDir t;
  ASSERT_EQ(zavtest::zavtool("demo " + (t / "sim").string()).status, 0);
  const ToolRun r = zavtest::zavtool("briefing XCV XFH --type B737 --payload 30000 --html - --dir " +
                                     (t / "sim").string());
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> centres;
  int rows = 0;
  for (std::size_t at = 0; (at = r.out.find("<tr class=\"centre-row\"><td>", at)) != std::string::npos;) {
    at += 27;
    ++rows;
    const std::string name = r.out.substr(at, r.out.find('<', at) - at);
    if (!name.empty()) centres.push_back(name);
  }
  ASSERT_GE(centres.size(), 2u) << r.out;
  EXPECT_GT(rows, int(centres.size()));  // some centre with more than one sector
  for (std::size_t i = 0; i < centres.size(); ++i)
    for (std::size_t j = i + 1; j < centres.size(); ++j) EXPECT_NE(centres[i], centres[j]);
}

}  // namespace
