// Export and import of the primary-airport and centre tables.
#include "simdata/airport_transfer.hpp"

#include <gtest/gtest.h>

#include "sample_tables.hpp"
#include "simdata/simulator_tables.hpp"

using namespace zav;
using zavtest::SimulatorDir;

namespace {

// A screen that answers the file-name form with the queued names and records the messages.
struct ScriptedScreen {
  std::vector<std::string> answers{};  // "" cancels, "=" keeps the offered name
  std::vector<std::string> offered{};
  std::vector<int> errors{}, notices{};
  std::vector<int> replies{};  // answers to questions, in turn; none left answers Escape
  std::vector<std::pair<int, std::string>> about{};  // errors and questions naming a file
  std::vector<std::string> failures{};               // "FILE: REASON"
  // The callbacks capture this object's address, so it must outlive the returned screen. Each call
  // builds new callbacks over the same queues and records, which is how one script can span
  // several commands.
  TransferScreen screen() {
    // Returns 0 for an accepted name and 1 for a cancel. An empty queue also cancels, so a command
    // that asks again after a refusal always comes to an end in these tests.
    return {[this](std::string& name) {
              offered.push_back(name);
              if (answers.empty() || answers.front().empty()) {
                if (!answers.empty()) answers.erase(answers.begin());
                return 1;
              }
              if (answers.front() != "=") name = answers.front();
              answers.erase(answers.begin());
              return 0;
            },
            [this](int n) { errors.push_back(n); },
            [this](int n) { notices.push_back(n); },
            [this](int n, const std::string& name) { about.emplace_back(n, name); },
            [this](int n, const std::string& name) {
              // The question is recorded before it is answered, so a test can count the questions
              // even when no reply is queued.
              about.emplace_back(n, name);
              if (replies.empty()) return -1;
              const int r = replies.front();
              replies.erase(replies.begin());
              return r;
            },
            [this](int n, const std::string& file, const std::string& reason) {
              // A failure with a reason is entered in both lists, so an empty `errors` rules out
              // plain and reasoned failures alike, but not the messages kept in `about`.
              errors.push_back(n);
              failures.push_back(file + ": " + reason);
            }};
  }
};

}  // namespace

TEST(AirportTransfer, ExportThenImportReproducesTheTablesByteForByte) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  const auto airports = t.airports;
  const auto centres = t.centres;
  // The export takes "set.bin" and the import then keeps whatever name it is offered, so the
  // import finds the file only if the export's name was remembered.
  ScriptedScreen s{{"set.bin", "="}};
  ASSERT_EQ(export_primary_airports(t, s.screen()), 0);
  EXPECT_EQ(std::filesystem::file_size(sim.dir / "set.bin"), 12656u);
  // Both tables are cleared first, so the comparisons below can only succeed on data that came
  // from the file.
  t.airports = {};
  t.centres = {};
  ASSERT_EQ(import_primary_airports(t, s.screen()), 0);
  // Comparing raw memory also covers bytes that a field by field check would miss, such as those
  // behind the end of a short name.
  EXPECT_EQ(std::memcmp(&t.airports, &airports, sizeof airports), 0);
  EXPECT_EQ(std::memcmp(&t.centres, &centres, sizeof centres), 0);
  EXPECT_EQ(s.offered, (std::vector<std::string>{"", "set.bin"}))
      << "the accepted name is offered again";
  // Notice 72 follows the finished export and 71 the finished import.
  EXPECT_EQ(s.notices, (std::vector<int>{72, 71}));
  EXPECT_TRUE(s.errors.empty());
}

TEST(AirportTransfer, AFileThatIsNotWholeAndSoundChangesNothing) {
  SimulatorDir sim;
  // The damaged variants are all cut or altered from one good export, so each has a single defect
  // that must account for its refusal.
  ASSERT_EQ(export_tables_to(sim.dir / "full.bin", sim.airports, sim.centres).result, 0);
  const std::string full = sim.dir.read("full.bin");
  std::string bad_code = full;
  // With 466 bytes to an airport record, this is byte 2331 of the file, the second byte of record
  // 5. The records before it stay good, so the reason has to name airport 5 and not merely the
  // first one.
  bad_code[466 * 5 + 1] = '%';  // airport 5's code
  std::string lower_half = full;
  // Where char is signed this byte reads as -61, so a character test that takes plain char values
  // could misjudge it.
  lower_half[466 * 2 + 2] = char(0xC3);  // a byte past ASCII is no letter
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"short", full.substr(0, 466 * 3 + 100),
       "it holds 1498 bytes of the 12656; nothing has been read"},
      {"one short", full.substr(0, 12655),
       "it holds 12655 bytes of the 12656; nothing has been read"},
      {"zeros", std::string(12656, '\0'),
       "it holds nothing but zero bytes; nothing has been read"},
      {"bad code", bad_code,
       "primary airport 5 has no code of three letters or digits; nothing has been read"},
      {"not ascii", lower_half,
       "primary airport 2 has no code of three letters or digits; nothing has been read"},
  };
  // The expected byte counts follow from the cuts: 466 * 3 + 100 = 1498 for the file that ends
  // inside the fourth record, and 12655 for the one missing just its last byte.
  for (const auto& c : cases) {
    sim.dir.write("in.bin", c.bytes);
    PrimaryAirports a = sim.airports;
    Centres cs = sim.centres;
    a[0].height = 1234;  // the tables as they are, edits included, stay
    // Taken after the height edit, so the comparison shows that unsaved edits survive a refused
    // import, not just that the simulator's tables do.
    const PrimaryAirports before = a;
    const TransferResult r = import_tables_from(sim.dir / "in.bin", a, cs);
    EXPECT_EQ(r.result, -1) << c.name;
    EXPECT_EQ(r.message, message_import_failed) << c.name;
    EXPECT_EQ(r.reason, c.reason) << c.name;
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0) << c.name;
    EXPECT_EQ(std::memcmp(&cs, &sim.centres, sizeof cs), 0) << c.name;
  }
  // The same file whole and sound is taken.
  sim.dir.write("in.bin", full);
  // Starting from empty tables proves that the accepted import fills both of them.
  PrimaryAirports a{};
  Centres cs{};
  EXPECT_EQ(import_tables_from(sim.dir / "in.bin", a, cs).result, 0);
  EXPECT_EQ(std::memcmp(&a, &sim.airports, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&cs, &sim.centres, sizeof cs), 0);
}

TEST(AirportTransfer, FailuresAndCancel) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  const auto before = t.airports;
  // One answer serves each of the three commands below: the first import is cancelled, the second
  // names a file that does not exist, and the export names a directory that does not exist.
  ScriptedScreen s{{"", "missing.bin", "nodir/x.bin"}};
  EXPECT_EQ(import_primary_airports(t, s.screen()), -1) << "cancelled";
  EXPECT_TRUE(s.errors.empty() && s.notices.empty());
  EXPECT_EQ(import_primary_airports(t, s.screen()), -1);
  EXPECT_EQ(export_primary_airports(t, s.screen()), -1);
  EXPECT_EQ(s.errors, (std::vector<int>{message_import_failed, message_export_failed}));
  ASSERT_EQ(s.failures.size(), 2u);
  EXPECT_EQ(s.failures[0], "missing.bin: there is no such file");
  // A match at position 0 checks only the file name in front; the wording of the reason is left
  // open.
  EXPECT_EQ(s.failures[1].rfind("nodir/x.bin: ", 0), 0u) << s.failures[1];
  EXPECT_EQ(std::memcmp(&t.airports, &before, sizeof before), 0);
  // The last name entered is remembered even though its transfer failed.
  EXPECT_EQ(t.file_name, "nodir/x.bin");

  // Damaged text fields in an imported file get their zero bytes.
  std::string junk(12656, 'Z');
  // This file passes the checks: it has the full length, is not all zeros, and "ZZZ" is a valid
  // code. What is left to test is the repair of the fields.
  sim.dir.write("junk.bin", junk);
  PrimaryAirports a{};
  Centres c{};
  EXPECT_EQ(import_tables_from(sim.dir / "junk.bin", a, c).result, 0);
  EXPECT_EQ(std::string(a[0].name).size(), 19u);
  EXPECT_EQ(std::string(a[0].code).size(), 3u);
  // Even a single 'Z' byte is 90, so the count as stored would run far past the 16 entries and has
  // to be limited on import.
  EXPECT_LE(a[0].runway_entry_count, 16);
}

TEST(AirportTransfer, ExportRefusesTheSimulatorsOwnFilesWhateverTheirCase) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  // The directory has to exist for "sub/../zav.exe" to lead back to the simulator's own file.
  std::filesystem::create_directory(sim.dir / "sub");
  for (const char* other : {"career.zav", "NODES.BIN", "routes.bin", "airport.zav", "DEMO.LOG"})
    sim.dir.write(other, std::string("data of ") + other);
  // Listed after the extra files are written, so a later difference can only come from an export.
  const auto before = sim.dir.names();
  const std::string names[] = {"ZAV.EXE",
                               "zav.exe",
                               "Foreign.Zav",
                               "CAREER.ZAV",
                               "nodes.bin",
                               "Routes.Bin",
                               "AIRPORT.ZAV",
                               "latlon.bin",
                               "SCENERY.DAT",
                               "demo.log",
                               "ANNA.CAR",
                               "career.bak",
                               "routes.bak",
                               "ZAVEXE.ORG",
                               "Foreign.Org",
                               "zavutil.lck",
                               "zavutil.jnl",
                               ".zav-save-Ab12Cd",
                               "sub/../zav.exe",
                               (sim.dir / "CAREER.ZAV").string()};
  for (const std::string& name : names) {
    // Only one answer is queued: the refusal leads to a second request, which finds the queue
    // empty and cancels, hence the result -1.
    ScriptedScreen s{{name}};
    EXPECT_EQ(export_primary_airports(t, s.screen()), -1) << name;
    // Message 321 appears exactly once and carries the name as it was typed, not a resolved or
    // recased form.
    EXPECT_EQ(s.about, (std::vector<std::pair<int, std::string>>{{321, name}})) << name;
    EXPECT_TRUE(s.notices.empty() && s.errors.empty()) << name;
  }
  EXPECT_EQ(sim.dir.names(), before);
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.dir.read("career.zav"), "data of career.zav");

  // Elsewhere these are ordinary names.
  zavtest::TempDir other;
  ScriptedScreen s{{(other / "anna.car").string()}};
  EXPECT_EQ(export_primary_airports(t, s.screen()), 0);
  EXPECT_EQ(std::filesystem::file_size(other / "anna.car"), 12656u);
}

// A refused name is said and asked again within the same command: the next name is taken, and
// Esc still leaves without a transfer.
TEST(AirportTransfer, ARefusedNameIsAskedAgain) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  const auto exe = sim.file("ZAV.EXE");
  ScriptedScreen s{{"Zav.Exe", "tables.bin"}};
  EXPECT_EQ(export_primary_airports(t, s.screen()), 0);
  EXPECT_EQ(s.offered, (std::vector<std::string>{"", "Zav.Exe"})) << "the refused name offered";
  EXPECT_EQ(s.about, (std::vector<std::pair<int, std::string>>{{321, "Zav.Exe"}}));
  EXPECT_EQ(s.notices, std::vector<int>{72});
  EXPECT_EQ(std::filesystem::file_size(sim.dir / "tables.bin"), 12656u);
  EXPECT_EQ(sim.file("ZAV.EXE"), exe);

  // Not a file name, for either command: said with the reason, asked again, then cancelled.
  for (const bool is_export : {true, false}) {
    // The first answer is refused and the second cancels, which accounts for two requests but only
    // one failure.
    ScriptedScreen n{{".", ""}};
    const auto before = t.airports;
    EXPECT_EQ(is_export ? export_primary_airports(t, n.screen())
                        : import_primary_airports(t, n.screen()),
              -1);
    EXPECT_EQ(n.offered.size(), 2u) << is_export;
    ASSERT_EQ(n.failures.size(), 1u) << is_export;
    EXPECT_EQ(n.failures[0], ".: that is not the name of a file");
    EXPECT_EQ(std::memcmp(&t.airports, &before, sizeof before), 0);
  }
}

TEST(AirportTransfer, ExportOverAnotherFileAsksAndOnlyYesReplacesIt) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  sim.dir.write("SET.BIN", "keep me");
  // The empty braces skip the records, and the last list holds the replies. Each command uses up
  // one name and one reply, so a declined question must end the command: asking again would
  // consume the names meant for later runs.
  ScriptedScreen s{{"set.bin", "=", "=", "="}, {}, {}, {}, {0, -1, -2}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(export_primary_airports(t, s.screen()), -1);
  EXPECT_EQ(sim.dir.read("SET.BIN"), "keep me") << "No, Escape and a question not shown";
  EXPECT_TRUE(s.notices.empty() && s.errors.empty());
  s.replies = {1};
  EXPECT_EQ(export_primary_airports(t, s.screen()), 0);
  // The parentheses select the constructor that repeats an element, here four times: one question
  // for each command, including the one that was confirmed.
  EXPECT_EQ(s.about, (std::vector<std::pair<int, std::string>>(4, {322, "set.bin"})));
  EXPECT_EQ(s.notices, std::vector<int>{72});
  // On a file system that distinguishes case, a plain write to "set.bin" would leave two files;
  // the export has to write to the existing spelling.
  EXPECT_FALSE(sim.dir.exists("set.bin")) << "the existing file is replaced, whatever its case";
  EXPECT_EQ(std::filesystem::file_size(sim.dir / "SET.BIN"), 12656u);
}

TEST(AirportTransfer, AnEmptyFileImportsNothing) {
  SimulatorDir sim;
  sim.dir.write("empty.bin", "");
  PrimaryAirports a = sim.airports;
  Centres c = sim.centres;
  const TransferResult r = import_tables_from(sim.dir / "empty.bin", a, c);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.message, message_import_failed);
  EXPECT_EQ(std::memcmp(&a, &sim.airports, sizeof a), 0);
}
