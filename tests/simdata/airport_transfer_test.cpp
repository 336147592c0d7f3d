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
  std::vector<std::string> failures{};  // "FILE: REASON"
  TransferScreen screen() {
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
            [this](int n) { errors.push_back(n); }, [this](int n) { notices.push_back(n); },
            [this](int n, const std::string& file, const std::string& reason) {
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
  ScriptedScreen s{{"set.bin", "="}};
  ASSERT_EQ(export_primary_airports(t, s.screen()), 0);
  EXPECT_EQ(std::filesystem::file_size(sim.dir / "set.bin"), 12656u);
  t.airports = {};
  t.centres = {};
  ASSERT_EQ(import_primary_airports(t, s.screen()), 0);
  EXPECT_EQ(std::memcmp(&t.airports, &airports, sizeof airports), 0);
  EXPECT_EQ(std::memcmp(&t.centres, &centres, sizeof centres), 0);
  EXPECT_EQ(s.offered, (std::vector<std::string>{"", "set.bin"}))
      << "the accepted name is offered again";
  EXPECT_EQ(s.notices, (std::vector<int>{72, 71}));
  EXPECT_TRUE(s.errors.empty());
}

TEST(AirportTransfer, ShortFileFailsAfterReplacingTheRecordsBeforeItsEnd) {
  SimulatorDir sim;
  auto airports = sim.airports;
  auto centres = sim.centres;
  ASSERT_EQ(export_tables_to(sim.dir / "full.bin", airports, centres).result, 0);
  std::string bytes = sim.dir.read("full.bin");
  bytes.resize(466 * 3 + 100);  // three airports and part of the fourth
  sim.dir.write("short.bin", bytes);

  PrimaryAirports a{};
  Centres c{};
  const TransferResult r = import_tables_from(sim.dir / "short.bin", a, c);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.message, message_import_failed);
  EXPECT_EQ(
      r.reason,
      "it holds 1498 bytes of the 12656; the records before its end have been read, the rest kept");
  EXPECT_EQ(std::memcmp(&a[0], &airports[0], 3 * sizeof(PrimaryAirport)), 0);
  EXPECT_EQ(std::memcmp(&a[3], &airports[3], 100), 0);
  EXPECT_EQ(a[4].code[0], 0);
  EXPECT_EQ(c[0].max_east, 0);
}

TEST(AirportTransfer, FailuresAndCancel) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  const auto before = t.airports;
  ScriptedScreen s{{"", "missing.bin", "nodir/x.bin"}};
  EXPECT_EQ(import_primary_airports(t, s.screen()), -1) << "cancelled";
  EXPECT_TRUE(s.errors.empty() && s.notices.empty());
  EXPECT_EQ(import_primary_airports(t, s.screen()), -1);
  EXPECT_EQ(export_primary_airports(t, s.screen()), -1);
  EXPECT_EQ(s.errors, (std::vector<int>{message_import_failed, message_export_failed}));
  ASSERT_EQ(s.failures.size(), 2u);
  EXPECT_EQ(s.failures[0], "missing.bin: there is no such file");
  EXPECT_EQ(s.failures[1].rfind("nodir/x.bin: ", 0), 0u) << s.failures[1];
  EXPECT_EQ(std::memcmp(&t.airports, &before, sizeof before), 0);
  EXPECT_EQ(t.file_name, "nodir/x.bin");

  // Damaged text fields in an imported file get their zero bytes.
  std::string junk(12656, 'Z');
  sim.dir.write("junk.bin", junk);
  PrimaryAirports a{};
  Centres c{};
  EXPECT_EQ(import_tables_from(sim.dir / "junk.bin", a, c).result, 0);
  EXPECT_EQ(std::string(a[0].name).size(), 19u);
  EXPECT_EQ(std::string(a[0].code).size(), 3u);
  EXPECT_LE(a[0].runway_entry_count, 16);
}
