// The shell over a temporary simulator directory: start-up, the career, pilot and network
// commands, saving and the exit sequence.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <tuple>

#include "common/le.hpp"
#include "common/save_set.hpp"
#include "common/sysio.hpp"
#include "shell/availability.hpp"
#include "shell/startup.hpp"
#include "shell_fakes.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::RecordingUi;
using zavtest::ScriptedScreens;
using zavtest::Shown;
using zavtest::TempDir;

namespace {

// Makes test bytes whose value depends on their position: byte i is (7i + seed) mod 251, so seed 1
// gives 1, 8, 15. The sequence repeats after 251 bytes. Since 251 is prime and does not divide
// 416, the 96 career records all differ from one another, and a record read from or written to the
// wrong place shows up in a comparison.
std::string pattern(std::size_t n, int seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 7 + std::size_t(seed)) % 251);
  return s;
}

// Gives the record's bytes as they lie in memory, so it can be compared directly with a slice of a
// file. This suits plain records without pointers.
template <class T>
std::string bytes_of(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Gives each test a fresh directory with the three data files and a session on it. dir is declared
// before s because the session is built from its path. The career file is a two-byte header "HD"
// followed by 96 records of 416 bytes, and the node file holds 40 nodes of 13 bytes. The contents
// stay in the members, so tests can work out the expected files from them.
struct ShellFixture : ::testing::Test {
  TempDir dir;
  Session s{dir.path()};
  RecordingUi ui;
  ScriptedScreens screens;
  std::string career = "HD" + pattern(kCareerBytes, 1);
  std::string routes = pattern(3000, 2);
  std::string nodes = pattern(13 * 40, 3);

  void SetUp() override {
    dir.write("CAREER.ZAV", career);
    dir.write("routes.bin", routes);
    dir.write("Nodes.Bin", nodes);
  }
  // Runs the real start-up and returns its status, 0 for success. SetUp does not call it, so a
  // test can change the files or the scripted screens first.
  int start() { return open_data_files(s, ui, screens); }
};

}  // namespace

TEST_F(ShellFixture, StartMakesTheWorkingCopiesAndReadsTheNodes) {
  screens.simulator = -1;
  ASSERT_EQ(start(), 0);
  // The working copy leaves out the two header bytes, so record n starts at (n - 1) * 416 there
  // and two bytes later in CAREER.ZAV.
  EXPECT_EQ(dir.read("career.bak"), career.substr(2));
  EXPECT_EQ(dir.read("routes.bak"), routes);
  EXPECT_EQ(s.nodes.count, 40);
  // The missing simulator files are reported, but the start still returns 0. It is the network
  // flag that records the condition for later.
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 15, "ZAV.EXE, FOREIGN.ZAV"}}));
  EXPECT_TRUE(s.network_flags & simulator_unusable);
}

TEST_F(ShellFixture, EachMissingDataFileEndsTheStartWithItsName) {
  for (auto [missing, shown] : {std::pair{"CAREER.ZAV", "CAREER.ZAV"}, {"routes.bin", "ROUTES.BIN"},
                                {"Nodes.Bin", "NODES.BIN"}}) {
    // Calling SetUp again puts back the file removed in the previous round, so just one file is
    // missing at a time.
    SetUp();
    std::filesystem::remove(dir / missing);
    Session fresh{dir.path()};
    RecordingUi u;
    EXPECT_EQ(open_data_files(fresh, u, screens), kStatusNoDataFile) << missing;
    EXPECT_EQ(u.shown, (std::vector<Shown>{{"error", 1, shown}}));
  }
}

TEST_F(ShellFixture, ShortFilesAreCopiedAsFarAsTheyGo) {
  // The 1000 bytes include the header, which leaves 998 bytes of records for the working copy.
  dir.write("CAREER.ZAV", career.substr(0, 1000));
  // 72 bytes hold five whole nodes of 13 bytes and 7 bytes of a sixth, which is not counted.
  dir.write("Nodes.Bin", nodes.substr(0, 13 * 5 + 7));
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(dir.read("career.bak"), career.substr(2, 998));
  EXPECT_EQ(s.nodes.count, 5);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ShellFixture, TheMarkerFileIsAnnouncedOnce) {
  // The first start, without the marker, must show nothing. The marker is then written and a
  // second session started on the same directory.
  ASSERT_EQ(start(), 0);
  EXPECT_TRUE(ui.shown.empty());
  dir.write("zavutil.bak", "");
  Session again{dir.path()};
  RecordingUi u;
  ASSERT_EQ(open_data_files(again, u, screens), 0);
  EXPECT_EQ(u.shown, (std::vector<Shown>{{"notice", 76, ""}}));
}

TEST(MenuAvailability, EachRuleFollowsItsFlag) {
  // A case gives the menu by its first command number, the state, and the positions in the menu
  // that must be unavailable. MenuState is filled by position, so a change in the order of its
  // fields changes what these rows test.
  struct Case {
    int first;
    MenuState state;
    std::vector<int> unavailable;
  } cases[] = {
      {10, {}, {2, 3, 5}},
      {10, {record_edited}, {5}},
      {10, {career_changed}, {2, 3}},
      {20, {}, {1, 2, 3, 4, 6}},
      {20, {0, pilot_loaded}, {6}},
      {20, {0, pilot_loaded | pilot_changed}, {}},
      {30, {}, {2, 3, 4}},
      {30, {0, 0, 1, 0}, {3, 4}},
      {30, {0, 0, 1, 250}, {4}},
      {30, {0, 0, 0, 250}, {2, 3, 4}},
      {30, {0, 0, 1, 250, 0, 1}, {}},
      {30, {0, 0, 0, 250, 0, 1}, {2, 3, 4}},
      {51, {}, {9}},
      {51, {0, 0, 0, 0, simulator_unusable}, {6, 7, 9, 10, 11}},
      {51, {0, 0, 0, 0, simulator_unusable | primary_changed}, {6, 7, 10, 11}},
      {51, {0, 0, 0, 0, routes_changed}, {}},
      {99, {}, {0}},  // another menu keeps its flags
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> flags(12, 0);
    // Menu 99 has no rules here, so its first entry is set unavailable beforehand and has to stay
    // that way.
    if (c.first == 99) flags[0] = 1;
    flags[8] = 0x40;  // other bits are never touched
    apply_menu_availability(c.first, flags, c.state);
    // Bit 0 marks an entry as unavailable. The positions that have it set are collected in
    // ascending order, as the case lists are written.
    std::vector<int> off;
    for (int i = 0; i < 12; ++i)
      if (flags[std::size_t(i)] & 1) off.push_back(i);
    EXPECT_EQ(off, c.unavailable) << "menu " << c.first;
    EXPECT_EQ(flags[8] & 0x40, 0x40);
  }
}

TEST_F(ShellFixture, BrowsingStopsAtTheFirstAndLastRecord) {
  ASSERT_EQ(start(), 0);
  // Five codes give six views, because the record is shown again after the last one. From record
  // 1, code 20 twice stays at 1, 17 goes to 96, 21 stays at 96 and 16 returns to 1.
  screens.view_codes = {20, 20, 17, 21, 16};
  run_command(s, ui, screens, 10);
  EXPECT_EQ(screens.viewed, (std::vector<int>{1, 1, 1, 96, 96, 1}));
  EXPECT_EQ(s.current_record, 1);
  EXPECT_EQ(bytes_of(s.record_buffer), career.substr(2, 416));
}

TEST_F(ShellFixture, DecliningQuestionFourKeepsTheEditedRecord) {
  ASSERT_EQ(start(), 0);
  screens.select_record = 5;
  // The scripted editor changes one field and returns 128, the completion of an accepted edit,
  // which leaves record 5 edited but not yet stored.
  screens.edit = [](Session& ses) {
    ses.record_buffer.departure = 0xAA;
    return 128;
  };
  run_command(s, ui, screens, 11);
  ASSERT_EQ(s.career_flags, record_edited);
  const std::string edited = bytes_of(s.record_buffer);
  // 0 is No and -1 is Escape. Both must keep the edit, even though the user has asked to browse
  // record 9. The question names record 5, the one that would be lost.
  for (int answer : {0, -1}) {
    ui.shown.clear();
    ui.answers = {answer};
    screens.select_record = 9;
    run_command(s, ui, screens, 10);
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"ask", 4, "5"}}));
    EXPECT_EQ(bytes_of(s.record_buffer), edited);
    EXPECT_EQ(s.current_record, 5);
    EXPECT_EQ(s.career_flags, record_edited);
  }
}

TEST_F(ShellFixture, AnAbandonedEditRestoresTheStoredRecord) {
  ASSERT_EQ(start(), 0);
  // The editor wipes the shared buffer and then returns 1, an abandoned edit. The buffer can match
  // the file again only if the stored record is read back.
  screens.edit = [](Session& ses) {
    ses.record_buffer = CareerRecord{};
    return 1;
  };
  run_command(s, ui, screens, 11);
  EXPECT_EQ(s.career_flags, 0);
  EXPECT_EQ(bytes_of(s.record_buffer), career.substr(2, 416));
}

TEST_F(ShellFixture, StoringAndSavingRecord96TouchesOnlyItsBytes) {
  ASSERT_EQ(start(), 0);
  screens.select_record = 96;
  screens.edit = [](Session& ses) {
    std::memset(&ses.record_buffer, 'R', sizeof ses.record_buffer);
    return 128;
  };
  // Command 11 edits the record in the buffer, 12 stores it in the working copy and 14 writes the
  // working copy to CAREER.ZAV. Between 12 and 14 the pending mark is career_changed instead of
  // record_edited.
  run_command(s, ui, screens, 11);
  run_command(s, ui, screens, 12);
  std::string expected_bak = career.substr(2);
  // Record 96 starts at 95 * 416 = 39520 in the working copy. Replacing just those 416 bytes in
  // the expected text also checks that the other 95 records stay as they were.
  expected_bak.replace(39520, 416, std::string(416, 'R'));
  EXPECT_EQ(dir.read("career.bak"), expected_bak);
  EXPECT_EQ(s.career_flags, career_changed);
  run_command(s, ui, screens, 14);
  // The header comes back in front of the records, although the working copy does not hold it.
  EXPECT_EQ(dir.read("CAREER.ZAV"), "HD" + expected_bak);
  // The full listing also shows that the save leaves no temporary file or journal behind.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAREER.ZAV", "Nodes.Bin", "career.bak",
                                                   "routes.bak", "routes.bin"}));
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"notice", 7, "96"}, {"notice", 8, "CAREER.ZAV"}}));
  EXPECT_EQ(s.career_flags, 0);
}

// Browsing, storing under a number and planning take assignment 96 as it is chosen, and keep a
// number past it to 96: nothing is read from or stored past the 96 records of the working copy.
TEST_F(ShellFixture, EveryCareerCommandStopsAtAssignment96) {
  ASSERT_EQ(start(), 0);
  // The expected record is cut from the original file text: two header bytes, then 95 records. The
  // number 97 must give this same record.
  const std::string last = career.substr(2 + 95 * 416, 416);
  for (const int chosen : {96, 97}) {
    SCOPED_TRACE(chosen);
    screens.select_record = chosen;
    screens.viewed.clear();
    run_command(s, ui, screens, 10);
    EXPECT_EQ(screens.viewed, std::vector<int>{96});
    EXPECT_EQ(bytes_of(s.record_buffer), last);

    run_command(s, ui, screens, 30);
    EXPECT_EQ(bytes_of(s.plan_record), last);

    // The edit is set up by hand, flag and buffer, so that command 13 has something to store. The
    // size check afterwards would catch a 97th record added to the end of the working copy.
    s.career_flags = record_edited;
    std::memset(&s.record_buffer, 'S', sizeof s.record_buffer);
    run_command(s, ui, screens, 13);
    const std::string bak = dir.read("career.bak");
    ASSERT_EQ(bak.size(), std::size_t(kCareerBytes));
    EXPECT_EQ(bak.substr(95 * 416), std::string(416, 'S'));
    // The original bytes are put back so that the round for 97 finds the old record 96 and not the
    // one filled with 'S'. The session's file is rewound as well.
    dir.write("career.bak", career.substr(2));
    ASSERT_TRUE(s.career_bak->seek(0));
  }
}

TEST_F(ShellFixture, StoreUnderAnotherNumberFollowsTheCompletion) {
  ASSERT_EQ(start(), 0);
  // 0 and 128 complete the choice of a number and store the record. 2, -2 and 1 do not, and must
  // show no notice either.
  for (auto [code, stored] : {std::pair{2, false}, {-2, false}, {1, false}, {0, true}, {128, true}}) {
    s.career_flags = record_edited;
    std::memset(&s.record_buffer, 'Q', sizeof s.record_buffer);
    ui.shown.clear();
    screens.select_code = code;
    screens.select_record = 7;
    run_command(s, ui, screens, 13);
    EXPECT_EQ(ui.shown.size(), stored ? 1u : 0u) << code;
    // Record 7 starts at 6 * 416 = 2496 in the working copy. The comparison as a whole must equal
    // stored, so the row also fails if a record is written after a cancelled choice.
    EXPECT_EQ(dir.read("career.bak").substr(6 * 416, 416) == std::string(416, 'Q'), stored);
    // The working copy is reset, or a record stored in one round would still be there in the next.
    std::string bak = career.substr(2);
    dir.write("career.bak", bak);
  }
}

TEST_F(ShellFixture, SaveCommandsWithNothingPendingDoNothing) {
  ASSERT_EQ(start(), 0);
  // The listing is taken after the start, so the two working copies belong to it and any further
  // file would be a difference.
  const auto before = dir.names();
  for (int c : {12, 13, 14, 25, 54}) run_command(s, ui, screens, c);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(dir.names(), before);
  EXPECT_EQ(dir.read("CAREER.ZAV"), career);
}

TEST_F(ShellFixture, APilotIsLoadedEditedAndSaved) {
  ASSERT_EQ(start(), 0);
  // Three whole entries of 63 bytes and 10 bytes left over, which are not counted.
  dir.write("ANNA.LOG", pattern(63 * 3 + 10, 4));
  // The results file has 454 bytes of summary and then bytes the program does not interpret. A
  // save has to carry those over.
  dir.write("anna.car", pattern(454, 5) + "tail");
  // The typed name matches ANNA.LOG and anna.car although the case differs from both, and the save
  // must write to these same files.
  screens.pilot_typed = "Anna";
  run_command(s, ui, screens, 20);
  ASSERT_EQ(s.pilot_flags, pilot_loaded);
  EXPECT_EQ(s.pilot_log_count, 3);
  // The edits are made directly in the session: an emptied log and a new assignment number.
  // Command 23 marks the pilot as changed, without which command 25 would do nothing.
  s.pilot_log_count = 0;
  s.pilot_summary.current_assignment = 42;
  run_command(s, ui, screens, 23);
  run_command(s, ui, screens, 25);
  EXPECT_EQ(s.pilot_flags, pilot_loaded);
  EXPECT_EQ(dir.read("ANNA.LOG"), "") << "a pilot with no entries saves an empty log";
  std::string car = pattern(454, 5) + "tail";
  // The assignment number is the first field of the summary, two bytes with the low one first, so
  // 42 is stored as 42, 0.
  car[0] = 42;
  car[1] = 0;
  EXPECT_EQ(dir.read("anna.car"), car);
  EXPECT_EQ(ui.shown.back(), (Shown{"notice", 8, "Anna"}));
}

// The log holds 500 entries: a file of exactly 500 is read and saved whole; of a longer one the
// first 500 are taken, and a trailing partial entry is dropped.
TEST_F(ShellFixture, APilotLogIsReadUpTo500Entries) {
  ASSERT_EQ(start(), 0);
  const struct {
    std::size_t bytes;
    int entries;
  } cases[] = {{500 * 63, 500}, {501 * 63, 500}, {500 * 63 - 1, 499}};
  // The third size is one byte short of 500 entries: 31499 bytes make 499 entries and 62 bytes
  // over.
  for (const auto& c : cases) {
    const std::string log = pattern(c.bytes, 4);
    dir.write("ANNA.LOG", log);
    dir.write("anna.car", pattern(454, 5));
    screens.pilot_typed = "Anna";
    run_command(s, ui, screens, 20);
    ASSERT_EQ(s.pilot_flags, pilot_loaded) << c.bytes;
    EXPECT_EQ(s.pilot_log_count, c.entries) << c.bytes;
    run_command(s, ui, screens, 23);  // the log edited, then saved
    run_command(s, ui, screens, 25);
    // The save writes the entries that were read and nothing beyond them, so an over-long or
    // broken log is cut to whole entries.
    EXPECT_EQ(dir.read("ANNA.LOG"), log.substr(0, std::size_t(c.entries) * 63)) << c.bytes;
  }
}

TEST_F(ShellFixture, APilotNameThatIsNotAPlainFileNameIsRefused) {
  ASSERT_EQ(start(), 0);
  ui.shown.clear();
  // The files x.log and x.car really exist under "sub", so "sub/x" must be refused for its form
  // and not because nothing was found.
  std::filesystem::create_directory(dir / "sub");
  dir.write("sub/x.log", "");
  dir.write("sub/x.car", "");
  for (std::string name : {"", "sub/x", "..", "../x", "a\\b", ".hidden"}) {
    ui.shown.clear();
    screens.pilot_typed = name;
    run_command(s, ui, screens, 20);
    // An empty name asks for one; any other is refused by name, with the reason.
    const Shown refusal = name.empty() ? Shown{"error", 284, ""} : Shown{"error", 283, name};
    EXPECT_EQ(ui.shown, (std::vector<Shown>{refusal})) << name;
    EXPECT_EQ(s.pilot_flags, 0);
  }
  // An empty name with an extension added would be ".log", so that file must not have been
  // created.
  EXPECT_FALSE(dir.exists(".log"));
}

TEST_F(ShellFixture, TakingAnAssignmentFillsThePlanningRequest) {
  // A hand-made record: departure in byte 0, destination in byte 1, aircraft type in byte 6,
  // payload in kilograms in bytes 7 to 10 and the route weather in 132 bytes from 148. The payload
  // is copied with memcpy because offset 7 is not aligned for a 32-bit integer.
  std::string rec(416, '\0');
  rec[0] = 3;
  rec[1] = 7;
  rec[6] = 2;
  const std::int32_t kg = 2000;
  std::memcpy(rec.data() + 7, &kg, 4);
  rec.replace(148, 132, std::string(132, 'W'));
  std::string c = career;
  // This puts it in place as assignment 5, which starts at 2 + 4 * 416 = 1666 in the file.
  c.replace(2 + 4 * 416, 416, rec);
  dir.write("CAREER.ZAV", c);
  ASSERT_EQ(start(), 0);
  s.pilot_summary.current_assignment = 5;
  // A distance left from an earlier plan must not survive a new assignment, so it starts at 99 and
  // has to end at 0.
  s.plan_request.distance = 99;
  run_command(s, ui, screens, 30);
  EXPECT_EQ(s.plan_departure, 3);
  EXPECT_EQ(s.plan_destination, 7);
  // The record counts aircraft types from 1 and the request from 0, so the stored 2 becomes 1.
  EXPECT_EQ(s.plan_request.aircraft_type, 1);
  // The payload is converted to pounds as a whole number. 4405 fits 2000 / 0.454 = 4405.28 with
  // the fraction dropped; the finer factor 2.2046 would give 4409.
  EXPECT_EQ(s.plan_request.payload_lb, 4405);
  EXPECT_EQ(s.plan_request.distance, 0);
  EXPECT_EQ(bytes_of(s.plan_request.route_weather), std::string(132, 'W'));
}

TEST_F(ShellFixture, ExitListsEveryPendingChangeAndClosesTheNotesWhateverTheAnswer) {
  ASSERT_EQ(start(), 0);
  s.career_flags = career_changed;
  s.pilot_flags = pilot_loaded | pilot_changed;
  s.pilot_name = "Anna";
  s.network_flags = nodes_changed | routes_changed | primary_changed;
  // The notes go down the screen with the question after them, and they are closed in the opposite
  // order, from row 21 up to row 5. A note is closed by the row it was shown at, so the two lists
  // must agree.
  const std::vector<Shown> expected = {
      {"note", 5, "CAREER.ZAV", 5},        {"note", 5, "Anna", 8},  {"note", 5, "NODES.BIN", 17},
      {"note", 5, "ROUTES.BIN", 19},       {"note", 18, "Primary Airports", 21},
      {"exit", 0, ""} /* No preselected */, {"close", 0, "", 21},   {"close", 0, "", 19},
      {"close", 0, "", 17},                {"close", 0, "", 8},     {"close", 0, "", 5}};
  // First No, which must keep the working copies, then Yes, which removes them. The screen output
  // is the same both times, and CAREER.ZAV keeps its old contents because leaving does not save.
  ui.answers = {0};
  ui.shown.clear();
  EXPECT_FALSE(exit_sequence(s, ui));
  EXPECT_EQ(ui.shown, expected);
  EXPECT_TRUE(dir.exists("career.bak"));
  ui.answers = {1};
  ui.shown.clear();
  EXPECT_TRUE(exit_sequence(s, ui));
  EXPECT_EQ(ui.shown, expected);
  EXPECT_FALSE(dir.exists("career.bak"));
  EXPECT_FALSE(dir.exists("routes.bak"));
  EXPECT_EQ(dir.read("CAREER.ZAV"), career);
}

TEST_F(ShellFixture, WithNothingPendingTheExitQuestionAloneIsAskedWithYesPreselected) {
  ASSERT_EQ(start(), 0);
  ui.answers = {1};
  ui.shown.clear();
  EXPECT_TRUE(exit_sequence(s, ui));
  // With nothing to lose, Yes is preselected (1). With changes pending it is No (0).
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"exit", 1, ""}}));
  EXPECT_TRUE(s.left);
}

// Yes leaves, and so does a question that could not be shown (-2): the user asked to leave and
// nothing else can answer. No and Escape stay with every change pending.
TEST_F(ShellFixture, OnlyYesOrAnExitQuestionThatCannotBeShownLeaves) {
  struct Case {
    int answer;
    bool leaves;
  } cases[] = {{1, true}, {-2, true}, {0, false}, {-1, false}, {2, false}};
  for (const Case& c : cases) {
    // A new directory for each answer, since leaving deletes the working copies that the next case
    // needs.
    TempDir d;
    d.write("CAREER.ZAV", career);
    d.write("routes.bin", routes);
    d.write("Nodes.Bin", nodes);
    Session fresh{d.path()};
    ASSERT_EQ(open_data_files(fresh, ui, screens), 0);
    fresh.career_flags = career_changed;
    fresh.network_flags = routes_changed;
    ui.answers = {c.answer};
    EXPECT_EQ(exit_sequence(fresh, ui), c.leaves) << c.answer;
    EXPECT_EQ(d.exists("career.bak"), !c.leaves) << c.answer;
    EXPECT_EQ(d.exists("routes.bak"), !c.leaves) << c.answer;
    // The marks stay set even when the program leaves. They are not cleared as if the changes had
    // been saved.
    EXPECT_EQ(fresh.career_flags, career_changed);
    EXPECT_EQ(fresh.network_flags, routes_changed);
    EXPECT_EQ(d.read("CAREER.ZAV"), career) << "nothing is saved on the way out";
  }
}

// Only an accepted edit (128) changes the node table; an abandoned or failed editor leaves the
// nodes as saved, whatever bits its completion carries.
TEST_F(ShellFixture, OnlyAnAcceptedNodeEditMarksTheNodesChanged) {
  ASSERT_EQ(start(), 0);
  // 129 contains the bit of 128 and still must not count, so the completion has to be compared as
  // a whole and not masked.
  struct Case {
    int completion;
    bool changed;
  } cases[] = {{128, true},  {0, false},   {1, false},  {-2, false},
               {129, false}, {256, false}, {512, false}};
  for (const Case& c : cases) {
    // The mark is cleared by hand each time, or the first accepted edit would hide the result of
    // the later cases.
    s.network_flags = 0;
    screens.node_code = c.completion;
    run_command(s, ui, screens, 52);
    EXPECT_EQ(s.network_flags, c.changed ? nodes_changed : 0) << c.completion;
  }
}

TEST_F(ShellFixture, ClearingTheRoutesAndLeavingKeepsTheRouteFile) {
  ASSERT_EQ(start(), 0);
  // One answer for the question that clears the routes and one for the exit question.
  ui.answers = {1, 1};
  run_command(s, ui, screens, 56);
  // Clearing empties the working copy at once. The file itself would change with a save, which
  // does not happen here, so it is still whole after the exit.
  EXPECT_EQ(dir.read("routes.bak"), "");
  EXPECT_TRUE(s.network_flags & routes_changed);
  EXPECT_TRUE(exit_sequence(s, ui));
  EXPECT_EQ(dir.read("routes.bin"), routes);
}

TEST_F(ShellFixture, SavingTheNetworkReplacesTheFilesAndKeepsEditsWhenItCannot) {
  ASSERT_EQ(start(), 0);
  // The edit is written straight into the working copy, over its first six bytes. The length stays
  // the same, so the expected text is the old one with those bytes replaced.
  s.routes_bak->seek(0);
  s.routes_bak->write_all("EDITED", 6);
  s.network_flags |= routes_changed;
  // "routes.bin" cannot be replaced: a directory stands in its way after the file is moved.
  std::filesystem::rename(dir / "routes.bin", dir / "routes.old");
  // A file cannot be renamed over a directory, so the save fails at its last step, after the new
  // contents have been prepared.
  std::filesystem::create_directory(dir / "routes.bin");
  ui.shown.clear();
  run_command(s, ui, screens, 54);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "NODES/ROUTES"}}));
  EXPECT_TRUE(s.network_flags & routes_changed);
  std::string edited = routes;
  edited.replace(0, 6, "EDITED");
  EXPECT_EQ(dir.read("routes.bak"), edited) << "the edits survive for another try";
  std::filesystem::remove(dir / "routes.bin");
  ui.shown.clear();
  // With the obstacle gone, the same command succeeds from the same working copy, without the edit
  // being made again.
  run_command(s, ui, screens, 54);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"notice", 8, "NODES/ROUTES"}}));
  EXPECT_EQ(dir.read("routes.bin"), edited);
  EXPECT_EQ(s.network_flags & routes_changed, 0);
}

// The nodes and the routes that refer to them are one set. A failure before the renames leaves
// both old; one among them (the second rename) leaves the journal, which the next start
// finishes. Either way the failure is shown and both changes stay pending.
TEST_F(ShellFixture, NodesAndRoutesAreSavedAsOneSet) {
  // A fault gives the operation, which occurrence of it fails, the error and, if wanted, a file
  // name. Without a name the first rename is the journal's. With "routes.bin" it is the first
  // rename for that file, which comes after the one for the nodes.
  struct Case {
    const char* what;
    sysio::Fault fault;
    bool journal_left;
  } cases[] = {
      {"the routes' temporary file cannot be written", {sysio::Op::write, 2, EIO}, false},
      {"the journal cannot be renamed into place", {sysio::Op::rename, 1, EIO}, false},
      {"the second rename fails", {sysio::Op::rename, 1, EIO, "routes.bin"}, true},
  };
  for (const Case& c : cases) {
    dir.write("routes.bin", routes);
    dir.write("Nodes.Bin", nodes);
    Session fresh{dir.path()};
    ASSERT_EQ(open_data_files(fresh, ui, screens), 0);
    fresh.routes_bak->seek(0);
    fresh.routes_bak->write_all("EDITED", 6);
    // Taking one node away gives the new node file a length of its own, 39 * 13 = 507 bytes
    // against 520, so old and new can be told apart.
    fresh.nodes.count = 39;
    fresh.network_flags |= nodes_changed | routes_changed;
    ui.shown.clear();
    // The fault is armed after the start, so the operations are counted from the beginning of the
    // save.
    sysio::arm(c.fault);
    run_command(fresh, ui, screens, 54);
    // Whether the fault was reached is read before it is disarmed. Without this check, a case
    // whose fault was never reached could be mistaken for a tested one.
    const bool delivered = sysio::fault_delivered();
    sysio::arm(std::nullopt);
    ASSERT_TRUE(delivered) << c.what;
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "NODES/ROUTES"}})) << c.what;
    EXPECT_EQ(fresh.network_flags & (nodes_changed | routes_changed),
              nodes_changed | routes_changed)
        << c.what;
    std::string edited = routes;
    edited.replace(0, 6, "EDITED");
    EXPECT_EQ(dir.exists(save_journal_name), c.journal_left) << c.what;
    if (c.journal_left) {
      // Here the set is half done: the nodes are new and the routes are old. The journal is what
      // allows recovery to bring the routes up to the nodes.
      EXPECT_EQ(dir.read("Nodes.Bin"), nodes.substr(0, 13 * 39)) << c.what;
      EXPECT_EQ(dir.read("routes.bin"), routes) << c.what;
      EXPECT_TRUE(recover_interrupted_saves(dir.path()).ok);
      EXPECT_EQ(dir.read("routes.bin"), edited) << c.what;
    } else {
      EXPECT_EQ(dir.read("Nodes.Bin"), nodes) << c.what;
      EXPECT_EQ(dir.read("routes.bin"), routes) << c.what;
    }
    // The routes copy is closed before it is deleted. The next case then starts in a directory
    // without the copies of this one.
    fresh.routes_bak.reset();
    delete_file(dir.path(), "routes.bak");
    delete_file(dir.path(), "career.bak");
  }
  // Without a fault both are written and both marks go.
  Session fresh{dir.path()};
  ASSERT_EQ(open_data_files(fresh, ui, screens), 0);
  fresh.nodes.count = 38;
  fresh.network_flags |= nodes_changed | routes_changed;
  ui.shown.clear();
  run_command(fresh, ui, screens, 54);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"notice", 8, "NODES/ROUTES"}}));
  EXPECT_EQ(fresh.network_flags & (nodes_changed | routes_changed), 0);
  EXPECT_EQ(dir.read("Nodes.Bin"), nodes.substr(0, 13 * 38));
}

TEST_F(ShellFixture, ClearingTheNodesAndSavingWritesAnEmptyNodeFile) {
  ASSERT_EQ(start(), 0);
  // The 1 answers the question that clears the nodes. The save after it asks nothing, and a table
  // with no nodes is written as a file of no bytes.
  ui.answers = {1};
  run_command(s, ui, screens, 55);
  run_command(s, ui, screens, 54);
  EXPECT_EQ(dir.read("Nodes.Bin"), "");
  EXPECT_EQ(ui.shown.back(), (Shown{"notice", 8, "NODES/ROUTES"}));
}

TEST_F(ShellFixture, AFailedCareerSaveKeepsTheOldFileAndTheFlag) {
  ASSERT_EQ(start(), 0);
  s.career_flags = career_changed;
  // The career file cannot be replaced: a directory stands where it was.
  std::filesystem::rename(dir / "CAREER.ZAV", dir / "kept");
  // A directory under the file's name makes the final rename fail, while the real file waits as
  // "kept".
  std::filesystem::create_directory(dir / "CAREER.ZAV");
  ui.shown.clear();
  run_command(s, ui, screens, 14);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "CAREER.ZAV"}}));
  EXPECT_EQ(s.career_flags, career_changed);
  std::filesystem::remove(dir / "CAREER.ZAV");
  std::filesystem::rename(dir / "kept", dir / "CAREER.ZAV");
  EXPECT_EQ(dir.read("CAREER.ZAV"), career);
}

// The navigation log runs only for a fuel plan made for the request as it stands.
TEST_F(ShellFixture, NavigationLogFollowsTheLastFuelPlan) {
  // Stands in for the two planning screens. The fuel plan leaves a level and a copy of the request
  // it was made for, and the log just counts how often it is opened.
  struct LogScreens : ScriptedScreens {
    int logs = 0;
    void plan_fuel(Session& s) override {
      s.navlog_level = 330;
      s.navlog_request = s.plan_request;
    }
    void navigation_log(Session&) override { ++logs; }
  } log_screens;
  ASSERT_EQ(start(), 0);
  s.plan_departure = s.plan_request.departure = 1;
  s.plan_destination = s.plan_request.destination = 2;
  s.plan_request.distance = 500;
  run_command(s, ui, log_screens, 34);
  EXPECT_EQ(log_screens.logs, 0);  // no plan yet
  run_command(s, ui, log_screens, 33);
  EXPECT_TRUE(s.navlog_available());
  run_command(s, ui, log_screens, 34);
  EXPECT_EQ(log_screens.logs, 1);
  // Changing the payload makes the request differ from the copy kept with the plan. That alone
  // withdraws the log, although the level is still set.
  s.plan_request.payload_lb += 1000;  // another request (command 30 or 31): plan again first
  EXPECT_FALSE(s.navlog_available());
  run_command(s, ui, log_screens, 34);
  EXPECT_EQ(log_screens.logs, 1);
}

namespace {
// Fails the n-th read (counted from now) until the end of the scope.
struct FailingRead {
  explicit FailingRead(long n) { sysio::arm(sysio::Fault{sysio::Op::read, n, EIO}); }
  // Disarming in the destructor also covers a test that an ASSERT ends early, so the fault cannot
  // reach the tests that follow.
  ~FailingRead() { sysio::arm(std::nullopt); }
};
}  // namespace

TEST_F(ShellFixture, ARecordThatCannotBeReadIsNotOpenedForEditing) {
  ASSERT_EQ(start(), 0);
  ui.shown.clear();
  // A value that shows whether the buffer was touched: after three failed reads it must still be
  // 7.
  s.record_buffer.departure = 7;
  bool edited = false;
  screens.edit = [&](Session&) {
    edited = true;
    return 128;
  };
  for (int command : {10, 11, 30}) {
    // The fault lives for one round, so the count starts again and it is the first read of each
    // command that fails.
    FailingRead fault(1);
    run_command(s, ui, screens, command);
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", kMsgWorkingCopyUnreadable, "CAREER.BAK"}}))
        << command;
    ui.shown.clear();
  }
  EXPECT_FALSE(edited);
  EXPECT_TRUE(screens.viewed.empty());
  EXPECT_EQ(s.record_buffer.departure, 7);
  EXPECT_EQ(s.career_flags, 0);
}

TEST_F(ShellFixture, APilotWhoseFilesCannotBeReadInFullIsNotLoaded) {
  ASSERT_EQ(start(), 0);
  dir.write("ANNA.LOG", pattern(63 * 3, 4));
  dir.write("anna.car", pattern(454, 5));
  screens.pilot_typed = "Anna";
  // The log is read first and the results second. The message uses the name as it was typed with
  // the extension added, not the spelling in the directory.
  for (auto [n, file] : {std::pair{1L, "Anna.LOG"}, {2L, "Anna.CAR"}}) {
    ui.shown.clear();
    FailingRead fault(n);
    run_command(s, ui, screens, 20);
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 282, file}}));  // not read in full
    EXPECT_EQ(s.pilot_flags, 0) << file;
  }
}

// A pilot's log and results are one set: a save that fails keeps the change pending, so the
// exit notes still list the pilot. Before the renames both files stay old; a failure of the
// second rename leaves the journal, and the next start finishes the set.
TEST_F(ShellFixture, AFailedPilotSaveKeepsItsFlag) {
  ASSERT_EQ(start(), 0);
  const std::string log = pattern(63 * 2, 4), car = pattern(454, 5);
  struct Case {
    sysio::Fault fault;
    bool journal_left;
  } cases[] = {{{sysio::Op::rename, 1, EIO}, false},
               {{sysio::Op::fsync, 1, EIO}, false},
               {{sysio::Op::write, 2, EIO}, false},
               {{sysio::Op::rename, 1, EIO, "ANNA.LOG"}, true}};
  for (const Case& c : cases) {
    const std::string what = std::string(sysio::op_name(c.fault.op)) + " " + c.fault.file;
    dir.write("ANNA.LOG", log);
    dir.write("anna.car", car);
    Session fresh{dir.path()};
    ASSERT_EQ(open_data_files(fresh, ui, screens), 0);
    screens.pilot_typed = "Anna";
    run_command(fresh, ui, screens, 20);
    ASSERT_EQ(fresh.pilot_flags, pilot_loaded) << what;
    // The summary's first byte goes from 5 to 42, so a replaced anna.car can be told from the old
    // one. The log has no edits.
    fresh.pilot_summary.current_assignment = 42;
    fresh.pilot_flags |= pilot_changed;
    ui.shown.clear();
    sysio::arm(c.fault);
    run_command(fresh, ui, screens, 25);
    const bool delivered = sysio::fault_delivered();
    sysio::arm(std::nullopt);
    ASSERT_TRUE(delivered) << what;
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "Anna"}})) << what;
    EXPECT_EQ(fresh.pilot_flags, pilot_loaded | pilot_changed) << what;
    EXPECT_EQ(dir.read("ANNA.LOG"), log) << what;
    EXPECT_EQ(dir.exists(save_journal_name), c.journal_left) << what;
    if (c.journal_left) {
      EXPECT_NE(dir.read("anna.car"), car) << what << ": the first rename was done";
      // Recovery reports just the file it still had to rename. anna.car was finished before the
      // failure.
      EXPECT_EQ(recover_interrupted_saves(dir.path()).completed,
                std::vector<std::string>{"ANNA.LOG"})
          << what << ": finished by the next start";
    } else {
      EXPECT_EQ(dir.read("anna.car"), car) << what;
    }
    // After the failed save the exit sequence must still open with the pilot's note. The answer 0
    // keeps the program from leaving.
    ui.shown.clear();
    ui.answers = {0};
    exit_sequence(fresh, ui);
    EXPECT_EQ(ui.shown.front(), (Shown{"note", 5, "Anna", 8})) << what;
  }
}

// The routes are saved from the whole working copy or not at all: a read of it that comes up
// short refuses the save and keeps the change pending.
TEST_F(ShellFixture, ARouteSaveWhoseWorkingCopyReadsShortIsRefused) {
  ASSERT_EQ(start(), 0);
  s.routes_bak->seek(0);
  s.routes_bak->write_all("EDITED", 6);
  for (int error : {0, EIO}) {  // a short read, a failed one
    // The routes alone are marked as changed, so the first read of the save is the one that takes
    // in their working copy.
    s.network_flags = routes_changed;
    ui.shown.clear();
    sysio::arm(sysio::Fault{sysio::Op::read, 1, error});
    run_command(s, ui, screens, 54);
    const bool delivered = sysio::fault_delivered();
    sysio::arm(std::nullopt);
    ASSERT_TRUE(delivered) << error;
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "NODES/ROUTES"}})) << error;
    EXPECT_EQ(s.network_flags, routes_changed) << error;
    EXPECT_EQ(dir.read("routes.bin"), routes) << error;
  }
  // The same command now runs without a fault. That it writes "EDITED" shows the refused saves did
  // not damage the working copy.
  ui.shown.clear();
  run_command(s, ui, screens, 54);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"notice", 8, "NODES/ROUTES"}}));
  EXPECT_EQ(dir.read("routes.bin").substr(0, 6), "EDITED");
}

TEST_F(ShellFixture, ACareerSaveWhoseSourceCannotBeReadIsRefused) {
  ASSERT_EQ(start(), 0);
  // The header of the old file, the working copy, and what the old file holds past the records.
  dir.write("CAREER.ZAV", career + "tail");
  // The three reads of a save fail in turn, in the order listed above. Whichever it is, the old
  // file must stay whole, with its tail.
  for (long n : {1, 2, 3}) {
    s.career_flags = career_changed;
    ui.shown.clear();
    {
      FailingRead fault(n);
      run_command(s, ui, screens, 14);
    }
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "CAREER.ZAV"}})) << n;
    EXPECT_EQ(s.career_flags, career_changed);
    EXPECT_EQ(dir.read("CAREER.ZAV"), career + "tail");
  }
}

TEST_F(ShellFixture, ASaveThatCannotScanTheDirectoryAddsNoFileOfAnotherCase) {
  ASSERT_EQ(start(), 0);
  s.career_flags = career_changed;
  ui.shown.clear();
  const auto before = dir.names();
  // The scan is how the save finds the existing file whatever the case of its name. If that fails,
  // writing under a guessed name could leave two career files differing only in case, so the save
  // must give up.
  sysio::arm(sysio::Fault{sysio::Op::scan, 1, EIO});
  run_command(s, ui, screens, 14);
  sysio::arm(std::nullopt);
  EXPECT_EQ(ui.shown, (std::vector<Shown>{{"error", 6, "CAREER.ZAV"}}));
  EXPECT_EQ(dir.names(), before);
  EXPECT_EQ(dir.read("CAREER.ZAV"), career);
}

TEST_F(ShellFixture, ACareerFileShorterThanItsHeaderIsSavedWithAZeroHeader) {
  // An empty file and one that breaks off inside the header. Both give a working copy without
  // records, which read as zeros.
  for (std::string short_file : {"", "X"}) {
    dir.write("CAREER.ZAV", short_file);
    Session fresh{dir.path()};
    ASSERT_EQ(open_data_files(fresh, ui, screens), 0);
    // A departure of 3 is set in record 1 and stored by command 12. It is the first byte of the
    // record, so it follows the header directly in the saved file.
    fresh.record_buffer.departure = 3;
    fresh.career_flags = record_edited;
    run_command(fresh, ui, screens, 12);
    run_command(fresh, ui, screens, 14);
    EXPECT_EQ(ui.shown.back(), (Shown{"notice", 8, "CAREER.ZAV"}));
    const std::string saved = dir.read("CAREER.ZAV");
    // The save writes all 96 records, however short the file was before. The lone "X" is not kept
    // as half a header.
    ASSERT_EQ(saved.size(), 2u + kCareerBytes);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(saved.substr(0, 4), std::string("\0\0\3\0", 4)) << "header, then record 1";
    EXPECT_EQ(saved.substr(2 + kRecordSize), std::string(kCareerBytes - kRecordSize, '\0'));
  }
}

TEST_F(ShellFixture, AStartThatCannotReadOrCopyADataFileEndsWithItsNameAndLeavesNoCopy) {
  // This directory's start reads the career, the routes and the nodes, and writes two copies.
  const std::vector<std::tuple<sysio::Op, long, const char*>> faults = {
      {sysio::Op::read, 1, "CAREER.ZAV"}, {sysio::Op::read, 2, "ROUTES.BIN"},
      {sysio::Op::read, 3, "NODES.BIN"},  {sysio::Op::write, 1, "CAREER.ZAV"},
      {sysio::Op::write, 2, "ROUTES.BIN"}};
  // The listing is taken before any start. An equal listing after a failure shows that whatever
  // copies had been made by then were removed again.
  const auto before = dir.names();
  for (const auto& [op, n, file] : faults) {
    Session fresh{dir.path()};
    RecordingUi u;
    sysio::arm(sysio::Fault{op, n, EIO});
    const int status = open_data_files(fresh, u, screens);
    sysio::arm(std::nullopt);
    EXPECT_EQ(status, kStatusNoDataFile) << file;
    EXPECT_EQ(u.shown, (std::vector<Shown>{{"error", 1, file}}));
    EXPECT_EQ(dir.names(), before) << file;
  }
}
