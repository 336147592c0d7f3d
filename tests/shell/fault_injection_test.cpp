// The real program, headless on a demo directory, with one failing system call in each run: for
// every save (and the start-up reads) each call of each kind that the save makes is failed in
// turn. Afterwards every file is either as it was, with a failure shown, or as a run without a
// fault leaves it, with success shown; no other file is changed and none is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "common/save_set.hpp"
#include "common/sysio.hpp"
#include "kit/backend.hpp"
#include "shell/program.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

using namespace zav;
using zavtest::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
const char* const kReport = "report.txt";  // the report destination, inside the directory
const std::string kEarlierReport = "an earlier report\r\n";

// A file the scenario writes, the message that says the save succeeded (none for reports:
// there, no failure shown means success) and the one that says this file was not written.
struct Target {
  std::string file;
  std::string success;
  std::vector<std::string> failures;  // any of them names this file
};

// One save as the user makes it. Faults go into the calls made from the first screen showing
// `from` (from the start when empty) to the first later screen showing `to`, `after` screens on.
struct Scenario;
using Files = std::map<std::string, std::string>;  // name -> bytes, the whole directory

struct Scenario {
  std::string name;
  std::string script;
  std::vector<Target> targets;
  std::string from, to;
  int after = 0;
  Files (*prepare)() = nullptr;  // files put into the directory before the run
  friend void PrintTo(const Scenario& sc, std::ostream* os) { *os << sc.name; }
};

using Counts = std::array<long, sysio::kOpKinds>;

struct Run {
  int status = 0;
  std::vector<std::string> screens;
  std::vector<Counts> counts;  // the calls made up to each screen
  Files files;
  bool delivered = false;
  bool finished_by_next_start = false, next_start_says_so = false;
  Files first_files;  // as the faulted run left them, when the next start finished a save
  bool shows(std::string_view text) const {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // A screen the user reads as a failure.
  bool failure_shown() const { return shows("could not be") || shows("Cannot open"); }
};

Files read_files(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// The demo directory, made once by zavtool and copied for every run.
const fs::path& demo_template() {
  static TempDir dir;
  static const bool made = [] {
    return zavtest::zavtool("demo " + (dir / "sim").string() + " >/dev/null").status == 0;
  }();
  EXPECT_TRUE(made);
  static const fs::path sim = dir / "sim";
  return sim;
}

// Runs the program on `dir` with `script`, the seam armed with `fault`.
Run run_in(const TempDir& d, const std::string& script, const std::optional<sysio::Fault>& fault) {
  kit::HeadlessBackend backend;
  std::string error;
  EXPECT_TRUE(backend.LoadScript(script, &error)) << error;
  Run r;
  backend.OnStep([&](const std::string& s) {
    r.screens.push_back(s);
    r.counts.push_back(sysio::counts());
  });
  ProgramOptions o;
  o.dir = d.path();
  o.backend = &backend;
  o.resources = kResources;
  const std::string report = (d / kReport).string();
  const char* argv[] = {"zavutil", report.c_str(), nullptr};
  // Every file long settled, so that each run makes the same calls however fast it goes.
  sysio::set_clock_ahead(std::int64_t(3600) * 1'000'000'000);
  sysio::arm(fault);
  r.status = run_program(2, argv, o);
  r.delivered = sysio::fault_delivered();
  sysio::arm(std::nullopt);
  sysio::set_clock_ahead(0);
  r.files = read_files(d.path());
  return r;
}

// One run on a fresh copy of the demo directory. A save of several files that was cut off
// among its renames is finished by the next start: that start is made too, and its files are
// the ones judged.
Run run_once(const Scenario& sc, const std::optional<sysio::Fault>& fault,
             const Files* extra = nullptr) {
  TempDir d;
  fs::copy(demo_template(), d.path(), fs::copy_options::recursive);
  d.write(kReport, kEarlierReport);
  if (extra)
    for (const auto& [name, bytes] : *extra) d.write(name, bytes);
  Run r = run_in(d, sc.script, fault);
  if (r.files.count(save_journal_name)) {
    const Run next = run_in(d, "Esc \"y\"", std::nullopt);
    r.first_files = r.files;
    r.files = next.files;
    r.finished_by_next_start = true;
    r.next_start_says_so = next.shows("It has now been finished");
  }
  return r;
}

// The calls of each kind inside the scenario's window, as [first, last] numbers.
std::pair<Counts, Counts> window(const Scenario& sc, const Run& base) {
  std::size_t i = 0;
  Counts first{};
  if (!sc.from.empty()) {
    while (i < base.screens.size() && base.screens[i].find(sc.from) == std::string::npos) ++i;
    EXPECT_LT(i, base.screens.size()) << sc.name << ": never shows " << sc.from;
    if (i < base.counts.size()) first = base.counts[i];
  }
  std::size_t j = i;
  while (j < base.screens.size() && base.screens[j].find(sc.to) == std::string::npos) ++j;
  EXPECT_LT(j, base.screens.size()) << sc.name << ": never shows " << sc.to;
  j = std::min(j + std::size_t(sc.after), base.counts.size() - 1);
  Counts last = base.counts[j];
  for (auto& n : first) ++n;
  return {first, last};
}

// Every fault of every kind in the scenario's window; returns the injection points tried.
int inject_everywhere(const Scenario& sc) {
  const Files prepared = sc.prepare ? sc.prepare() : Files{};
  const Files* extra = &prepared;
  const Files before = [&] {
    Run untouched = run_once({sc.name, "Esc \"y\"", {}, "", ""}, std::nullopt, extra);
    return untouched.files;
  }();
  const Run base = run_once(sc, std::nullopt, extra);
  EXPECT_EQ(base.status, 0) << sc.name;
  for (const Target& t : sc.targets) {
    const bool changed = base.files.count(t.file) != before.count(t.file) ||
                         (before.count(t.file) && base.files.at(t.file) != before.at(t.file));
    EXPECT_TRUE(changed) << sc.name << ": the run without a fault does not change " << t.file;
    if (!t.success.empty()) {
      EXPECT_TRUE(base.shows(t.success)) << sc.name << ": " << t.success;
    }
  }
  EXPECT_FALSE(base.failure_shown()) << sc.name;
  const auto [first, last] = window(sc, base);

  int tried = 0, finished = 0;
  for (int k = 0; k < sysio::kOpKinds; ++k) {
    for (long n = first[std::size_t(k)]; n <= last[std::size_t(k)]; ++n) {
      const sysio::Op op = sysio::Op(k);
      const Run r = run_once(sc, sysio::Fault{op, n, EIO}, extra);
      ++tried;
      const std::string at = sc.name + ", " + sysio::op_name(op) + " " + std::to_string(n);
      EXPECT_TRUE(r.delivered) << at << ": the run never made that call";
      for (const auto& [name, bytes] : r.files) {
        if (before.count(name) || base.files.count(name)) continue;
        ADD_FAILURE() << at << ": a file " << name << " was left behind";
      }
      for (const auto& [name, bytes] : before) {
        const bool target = std::any_of(sc.targets.begin(), sc.targets.end(),
                                        [&file = name](const Target& t) { return t.file == file; });
        if (target) continue;
        EXPECT_TRUE(r.files.count(name) && r.files.at(name) == bytes)
            << at << ": " << name << " changed";
      }
      const auto all_new = [&](const Files& files) {
        return std::all_of(sc.targets.begin(), sc.targets.end(), [&](const Target& t) {
          return files.count(t.file) && base.files.count(t.file) &&
                 files.at(t.file) == base.files.at(t.file);
        });
      };
      if (r.finished_by_next_start && !all_new(r.first_files)) {
        ++finished;
        EXPECT_TRUE(r.failure_shown()) << at << ": a save cut off among its renames, not shown";
        EXPECT_TRUE(r.next_start_says_so) << at << ": the next start finished a save silently";
        // The set that was cut off is finished; a later set of the same run, refused while the
        // first one's journal was pending, is old with its own failure shown.
        const std::string journal = r.first_files.at(save_journal_name);
        for (const Target& t : sc.targets) {
          const bool is_new = r.files.count(t.file) && base.files.count(t.file) &&
                              r.files.at(t.file) == base.files.at(t.file);
          if (journal.find("\t" + t.file + "\n") != std::string::npos) {
            EXPECT_TRUE(is_new) << at << ": " << t.file << " named by the journal, not finished";
            continue;
          }
          const bool refused = before.count(t.file) && r.files.count(t.file) &&
                               r.files.at(t.file) == before.at(t.file) &&
                               std::any_of(t.failures.begin(), t.failures.end(),
                                           [&](const std::string& f) { return r.shows(f); });
          EXPECT_TRUE(is_new || refused) << at << ": " << t.file << " not finished by the next start";
        }
        continue;
      }
      for (const Target& t : sc.targets) {
        const auto now = r.files.count(t.file) ? std::optional(r.files.at(t.file)) : std::nullopt;
        const auto old = before.count(t.file) ? std::optional(before.at(t.file)) : std::nullopt;
        const auto neu =
            base.files.count(t.file) ? std::optional(base.files.at(t.file)) : std::nullopt;
        // What the screen said must be true of this file. A save of several files may stop
        // after some were written: those are new and the failure shown names another.
        if (now == neu) {
          for (const std::string& f : t.failures)
            EXPECT_FALSE(r.shows(f)) << at << ": " << t.file << " written, shown as failed";
          EXPECT_TRUE(t.success.empty() || r.shows(t.success) || r.failure_shown())
              << at << ": " << t.file << " written, nothing shown";
        } else if (now == old) {
          EXPECT_TRUE(r.failure_shown())
              << at << ": " << t.file << " not written, no failure shown";
          if (!t.success.empty()) {
            EXPECT_FALSE(r.shows(t.success))
                << at << ": " << t.file << " not written, shown as saved";
          }
        } else {
          ADD_FAILURE() << at << ": " << t.file << " is neither the old nor the new file ("
                        << (now ? now->size() : 0) << " bytes)";
        }
      }
    }
  }
  std::cout << "[ injection ] " << sc.name << ": " << tried << " points";
  if (finished) std::cout << ", " << finished << " of them finished by the next start";
  std::cout << "\n";
  return tried;
}

Files export_of_edited_tables();

// Menu walks of the demo directory (the menu bar reopens on the submenu of the last command).
const std::string kCareer = "Enter Down Enter Enter Right F10 ";  // 11: edit record 1
// 11 on a field that needs no airport table (which may be unreadable without a word).
const std::string kCareerPayload = "Enter Down Enter Enter Tab Tab Tab \"5\" F10 ";
const std::string kStore = "Enter Down Enter Enter ";            // 12, and its notice
const std::string kSaveCareer = "Enter Down Down Enter Enter ";  // 14, and its notice
const std::string kLeave = "Esc \"y\"";
const std::string kNetwork = "Right Right Right ";
const std::string kEditNodes = "Enter Down Enter F8 F10 ";         // 52: delete a node
const std::string kMirror = "Enter Down Down Enter \"y\" Enter ";  // 59 after 52
const std::string kPrimary =
    "Enter Down Down Down Down Down Down Enter Enter Tab \"Q\" Tab \"K\" F10 ";

const std::string kSaveNetworkEntry = "Write the nodes, the routes and the primary-airport data";
const std::string kCareerSaved = "CAREER.ZAV saved.";
const std::string kNetworkSaved = "NODES/ROUTES saved.";
const std::string kPrimarySaved = "Primary Airports saved.";
const std::string kExported = "control centres have been written";
const std::string kCareerFailed = "CAREER.ZAV could not be saved";
const std::string kNetworkFailed = "NODES/ROUTES could not be saved";
const std::string kPrimaryFailed = "Primary Airports could not be saved";

// One row per save; the walks and windows are those of the demo directory.
std::vector<Scenario> saves() {
  // Plan an assignment (its notice dismissed), then the route list.
  const std::string route = "Right Right Enter Enter Enter Enter Enter Down Down Enter Esc Esc ";
  return {
      // Every call of the start-up; the script then saves, so a read that failed unnoticed
      // would show as a damaged file.
      {"start-up",
       kCareerPayload + kStore + kSaveCareer + kNetwork + kEditNodes + kMirror +
           "Enter Down Down Down Down Down Enter Enter " + kLeave,
       {{"career.zav", kCareerSaved, {kCareerFailed}},
        {"nodes.bin", kNetworkSaved, {kNetworkFailed}},
        {"routes.bin", kNetworkSaved, {kNetworkFailed, "ROUTES.BIN could not be saved"}}},
       "",
       ""},
      {"store and save the career (12, 14)",
       kCareer + kStore + kSaveCareer + kLeave,
       {{"career.zav", kCareerSaved, {kCareerFailed}}},
       "Change the airports, date",
       kCareerSaved},
      {"store under another number and save (13, 14)",
       kCareer + "Enter Down Down Enter \"2\" Enter Enter Enter Down Enter Enter " + kLeave,
       {{"career.zav", kCareerSaved, {kCareerFailed}}},
       "Store the edited assignment under another number",
       kCareerSaved},
      {"load and save a pilot (20, 25)",
       "Right Enter Enter \"DEMO\" Enter Enter Down Down Down Enter F8 F10 "
       "Enter Down Enter F8 F10 Enter Down Down Enter Enter " +
           kLeave,
       {{"DEMO.LOG", "DEMO saved.", {"DEMO.LOG could not be saved"}},
        {"DEMO.CAR", "DEMO saved.", {"DEMO.CAR could not be saved"}}},
       "Open a pilot's log",
       "DEMO saved."},
      // The edits come before the window: a fault there changes what is edited, not whether
      // it is saved.
      {"nodes and routes (54)",
       kNetwork + kEditNodes + kMirror + "Enter Down Down Down Down Down Enter Enter " + kLeave,
       {{"nodes.bin", kNetworkSaved, {kNetworkFailed}},
        {"routes.bin", kNetworkSaved, {kNetworkFailed, "ROUTES.BIN could not be saved"}}},
       kSaveNetworkEntry,
       kNetworkSaved},
      {"route index completed in the working copy and saved (59, 54)",
       kNetwork +
           "Enter Down Down Down Enter \"y\" Enter Enter Down Down Down Down Down Enter Enter " +
           kLeave,
       {{"routes.bin", kNetworkSaved, {kNetworkFailed, "ROUTES.BIN could not be saved"}}},
       "Let every pair without a route",
       kNetworkSaved},
      {"export (502)",
       kNetwork +
           "Enter Down Down Down Down Down Down Down Down Down Down Enter "
           "\"PRIMARY.DAT\" Enter Enter " +
           kLeave,
       {{"PRIMARY.DAT", kExported, {"could not be written"}}},
       "Write the primary airports and control centres",
       kExported},
      // From the question on: a fault before it changes what the report says (a scenery file
      // that cannot be read gives no magnetic variation), not whether it is written whole.
      {"route report",
       route + "\"y\" " + kLeave,
       {{kReport, "", {"Cannot open"}}},
       "Print the route report?",
       "Print the route report?",
       1},
      {"flight plan",
       route + "\"n\" Enter Down Enter Esc \"y\" " + kLeave,
       {{kReport, "", {"Cannot open"}}},
       "Print the flight plan?",
       "Print the flight plan?",
       1},
  };
}

// The saves that write the simulator's executable.
std::vector<Scenario> executable_saves() {
  return {
      {"primary airports (54)",
       kNetwork + kPrimary + "Enter Down Down Enter Enter " + kLeave,
       {{"ZAV.EXE", kPrimarySaved, {kPrimaryFailed}},
        {"FOREIGN.ZAV", kPrimarySaved, {kPrimaryFailed}}},
       kSaveNetworkEntry,
       kPrimarySaved},
      {"nodes, routes and primary airports (54)",
       kNetwork + kEditNodes + kMirror +
           "Enter Down Down Down Enter Enter Tab \"Q\" Tab \"K\" F10 Enter Down Down Enter Enter "
           "Enter " +
           kLeave,
       {{"nodes.bin", kNetworkSaved, {kNetworkFailed}},
        {"routes.bin", kNetworkSaved, {kNetworkFailed, "ROUTES.BIN could not be saved"}},
        {"ZAV.EXE", kPrimarySaved, {kPrimaryFailed}},
        {"FOREIGN.ZAV", kPrimarySaved, {kPrimaryFailed}}},
       kSaveNetworkEntry,
       kPrimarySaved},
      {"import (501) and save (54)",
       kNetwork +
           "Enter Down Down Down Down Down Down Down Down Enter "
           "\"PRIMARY.DAT\" Enter Enter Enter Up Enter Enter " +
           kLeave,
       {{"ZAV.EXE", kPrimarySaved, {kPrimaryFailed}},
        {"FOREIGN.ZAV", kPrimarySaved, {kPrimaryFailed}}},
       "Read the primary airports and control centres",
       kPrimarySaved,
       0,
       &export_of_edited_tables},
  };
}

// An export file of tables that differ from the demo's, for the import.
Files export_of_edited_tables() {
  const Scenario sc{
      "edit and export",
      kNetwork + kPrimary + "Enter Down Down Down Down Enter \"PRIMARY.DAT\" Enter Enter " + kLeave,
      {},
      "",
      ""};
  const Run r = run_once(sc, std::nullopt);
  EXPECT_TRUE(r.shows(kExported));
  return {{"PRIMARY.DAT", r.files.count("PRIMARY.DAT") ? r.files.at("PRIMARY.DAT") : ""}};
}

std::string row_name(const testing::TestParamInfo<Scenario>& info) {
  std::string n;
  for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

}  // namespace

class FaultInjection : public testing::TestWithParam<Scenario> {};

TEST_P(FaultInjection, EveryFailingCallLeavesEachFileOldWithAFailureShownOrNewWithSuccess) {
  EXPECT_GT(inject_everywhere(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, FaultInjection, testing::ValuesIn(saves()), row_name);
INSTANTIATE_TEST_SUITE_P(ExecutableSaves, FaultInjection, testing::ValuesIn(executable_saves()),
                         row_name);
