// zavtool demo: the directory it writes is the same on every run, its routes are of every kind
// and consistent with the network cores, and its executable reads back as a known build.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "simdata/simulator_tables.hpp"

#include "common/dosfile.hpp"
#include "network/route_edit.hpp"
#include "network/route_list.hpp"
#include "network/route_search.hpp"
#include "network/variation.hpp"
#include "simdata/airport_table.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

namespace fs = std::filesystem;

// Shadows the support function of the same name. Passing no second argument leaves standard error
// joined to the output, so a failed assertion can print the tool's message. The text is stored
// only when a string is supplied.
int zavtool(const std::string& args, std::string* out = nullptr) {
  const zavtest::ToolRun r = zavtest::zavtool(args);
  if (out) *out = r.out;
  return r.status;
}

// A file that cannot be read comes back as an empty vector, so a caller that indexes into the
// bytes must check the size first.
std::vector<std::uint8_t> file(const fs::path& dir, const std::string& name) {
  auto b = zav::read_whole_file(dir, name);
  return b ? *b : std::vector<std::uint8_t>{};
}

// One demo directory for the tests that only read it.
class DemoDirectory : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the tests share one directory and must leave its
  // files as they found them.
  static void SetUpTestSuite() {
    dir_ = new zavtest::TempDir;
    ASSERT_EQ(zavtool("demo " + (dir_->path() / "sim").string()), 0);
  }
  static void TearDownTestSuite() { delete dir_; }
  // Dereferences dir_, so it is usable only between suite setup and teardown.
  static fs::path sim() { return dir_->path() / "sim"; }
  static zavtest::TempDir* dir_;
};
zavtest::TempDir* DemoDirectory::dir_ = nullptr;

TEST(ZavtoolDemo, SameBytesOnEveryRunAndNothingOverwrittenUnasked) {
  zavtest::TempDir t;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (t / "a").string(), &out), 0) << out;
  ASSERT_EQ(zavtool("demo " + (t / "b").string(), &out), 0) << out;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(t / "a")) {
    if (!e.is_regular_file()) continue;
    ++files;
    // The path relative to the first directory names the counterpart in the second, subdirectories
    // included.
    const fs::path rel = fs::relative(e.path(), t / "a");
    EXPECT_EQ(t.read("a/" + rel.string()), t.read("b/" + rel.string())) << rel;
  }
  // Guards the loop above, which would pass without comparing anything if the directory were
  // empty. A file added to the demo changes this number.
  EXPECT_EQ(files, 12);

  // A directory that already holds the files is refused as it stands, written over on request.
  t.write("a/career.zav", "mine");
  EXPECT_EQ(zavtool("demo " + (t / "a").string(), &out), 1);
  EXPECT_NE(out.find("already holds"), std::string::npos) << out;
  EXPECT_EQ(t.read("a/career.zav"), "mine");
  EXPECT_EQ(zavtool("demo --force " + (t / "a").string()), 0);
  EXPECT_EQ(t.read("a/career.zav"), t.read("b/career.zav"));
}

// Walks all 26 x 26 = 676 ordered airport pairs and sorts them by route index entry: no route,
// computed on demand, or stored.
TEST_F(DemoDirectory, RoutesOfEveryKindAgreeWithTheNetworkCores) {
  const auto routes = file(sim(), "routes.bin");
  const auto nodes = zav::node_file_read(sim());
  ASSERT_TRUE(nodes);
  zav::AirportTable airports;
  zav::load_airport_table(airports, sim());
  ASSERT_EQ(airports.line_count(), 30);

  zav::SceneryLookup scenery(sim());
  const zav::VariationLookup variation = zav::scenery_variation(scenery);
  // Dereferences the line, so the index must be below the line count asserted above.
  auto code = [&](int i) { return std::string(airports.line(i)->substr(0, 3)); };

  // Every point of every route lies in one of the ten centres, so the frequency view lists it.
  zav::SimulatorTables sim_tables(sim());
  ASSERT_EQ(sim_tables.open_simulator_tables(), 0);
  // Returns the name of the first point outside every centre, or an empty string, so a failed
  // comparison prints the offending point.
  auto covered = [&](const zav::RouteLegTable& t) {
    for (int i = 0; i < t.count; ++i) {
      // Centre limits are relative to grid value 16384: a row at north 16000 is tested as -384.
      // Both limits are inclusive.
      const int n = t.rows[i].north - 16384, e = t.rows[i].east - 16384;
      bool in = false;
      for (const auto& c : sim_tables.centres)
        in = in || (c.min_east <= e && e <= c.max_east && c.min_north <= n && n <= c.max_north);
      if (!in) return std::string(t.rows[i].point);
    }
    return std::string();
  };

  int stored = 0, reversed = 0, computed = 0, none = 0;
  zav::PathTable path;
  zav::RouteLegTable table;
  for (int from = 0; from < 26; ++from)
    for (int to = 0; to < 26; ++to) {
      const std::uint16_t e = *zav::route_index_entry(routes, from, to);
      SCOPED_TRACE(code(from) + " to " + code(to));
      if (e == zav::kRouteNone) {
        ++none;
        continue;
      }
      if (e == zav::kRouteCompute) {
        ++computed;
        int distance = 0, course = 0;
        ASSERT_EQ(zav::route_compute(table, from, to, *nodes, airports, path, distance, course), 0);
        // Three rows are the two airports and at least one aid between them.
        EXPECT_GE(table.count, 3) << "no aid on the computed route";
        EXPECT_GT(distance, 0);
        EXPECT_EQ(covered(table), "");
        continue;
      }
      // One stored route serves both directions. Stored from A to B, it counts as stored for the
      // pair A, B and as reversed for B, A, where first_code differs from the departure.
      const zav::EditRoute r = zav::edit_route_load(routes, from, to, code(from), code(to), *nodes);
      ASSERT_TRUE(r.complete);
      ASSERT_GE(r.rows.size(), 2u);
      (r.first_code == code(from) ? stored : reversed) += 1;
      for (const auto& row : r.rows) EXPECT_GE(row.node, 0) << row.name;
      const auto checks = zav::route_course_check(r.rows, *nodes, variation);
      // One check per leg: four rows give three.
      EXPECT_EQ(checks.size(), r.rows.size() - 1);
      for (const auto& c : checks)
        EXPECT_FALSE(c.off) << "row " << c.row << " computed " << double(c.computed);
      // Refills the table, so the coverage check below must follow it or it would test an earlier
      // pair's points.
      const auto list = zav::route_list_build(table, std::span<const std::uint8_t>(routes), from,
                                              to, *nodes, airports, path);
      EXPECT_EQ(list.source, zav::RouteSource::stored);
      EXPECT_EQ(list.reversed, r.first_code != code(from));
      EXPECT_EQ(covered(table), "");
    }
  // These floors make sure that each branch of the loop really ran.
  EXPECT_GE(stored, 12);
  EXPECT_GE(reversed, 5);
  EXPECT_GT(computed, 500);
  // Only 26 pairs join an airport to itself, so a larger count proves that some pair of different
  // airports has no route.
  EXPECT_GT(none, 26);
}

TEST_F(DemoDirectory, ExecutableIsAKnownBuildAndReadsBack) {
  const auto exe = file(sim(), "ZAV.EXE");
  // Also stops the test here if the file could not be read.
  ASSERT_GE(exe.size(), 32u);
  const int build = zav::recognise_build(exe);
  // The index selects the known header below, so a negative one must end the test first.
  ASSERT_GE(build, 0);
  // Sized as its header says: pages of 512 bytes, the last one partly used.
  const auto h = zav::known_executable_header(build);
  // Both header words are little-endian. With 3 pages and 100 bytes used in the last, the size is
  // 1536 - 412 = 1124.
  EXPECT_EQ(exe.size(),
            std::size_t(h[4] | h[5] << 8) * 512 - (512 - std::size_t(h[2] | h[3] << 8)));

  zav::SimulatorTables tables(sim());
  ASSERT_EQ(tables.open_simulator_tables(), 0);
  EXPECT_EQ(tables.build(), build);
  zav::AirportTable airports;
  zav::load_airport_table(airports, sim());
  // The executable's airports must stand in the same order as the database lines, since both are
  // read by the same index.
  for (int k = 0; k < 26; ++k) {
    const auto& a = tables.airports[std::size_t(k)];
    EXPECT_EQ(std::string(a.code), airports.line(k)->substr(0, 3)) << k;
    EXPECT_GT(std::strlen(a.name), 0u);
    EXPECT_GT(std::strlen(a.foreign_name), 0u);
    EXPECT_EQ(a.runway_name_count, int(zav::airport_runways(*airports.line(k)).size())) << k;
  }
  for (int j = 0; j < 10; ++j) {
    const auto& c = tables.centres[std::size_t(j)];
    // A centre refers to its airport twice, by index and by name address, and the two must agree.
    EXPECT_EQ(tables.airports[std::size_t(c.airport_index)].name_address, c.airport_name_address)
        << j;
    EXPECT_LT(c.min_east, c.max_east);
    EXPECT_EQ(c.sectors[3].min_north, c.min_north);
  }
  // Saving the unchanged tables rewrites the same bytes into both files.
  const auto foreign = file(sim(), "FOREIGN.ZAV");
  // Both files were read into memory before this save, which gives the comparisons below their
  // reference bytes.
  EXPECT_EQ(tables.save_simulator_tables(), 0);
  EXPECT_EQ(file(sim(), "ZAV.EXE"), exe);
  EXPECT_EQ(file(sim(), "FOREIGN.ZAV"), foreign);
}

}  // namespace
