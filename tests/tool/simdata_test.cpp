// zavtool's simulator-data commands run on directories made in the test.
#include <gtest/gtest.h>

#include "support/zavtool_run.hpp"
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "simdata/sample_tables.hpp"
#include "simdata/scenery_writer.hpp"
#include "simdata/simulator_tables.hpp"

namespace {

using zavtest::ToolRun;

// Standard error is dropped unless a test names a file for it.
ToolRun zavtool(const std::string& args, const std::string& err_file = "/dev/null") {
  // The qualified name matters: a plain zavtool here would find this wrapper and call it without
  // end.
  return zavtest::zavtool(args, err_file);
}

}  // namespace

// The sample directory is made as build 3, and its names carry their index, so Field 2 must appear
// at position 2 and centre 4 must point to airport 9. Frequencies come twice: as a number, 118.02,
// and as the digits shown, 11802.
TEST(ZavtoolTables, PrintsTheBuildAirportsAndCentres) {
  zavtest::SimulatorDir sim(3);
  const ToolRun r = zavtool("tables --json --dir " + sim.dir.path().string());
  ASSERT_EQ(r.status, 0);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["build"], 3);
  ASSERT_EQ(j["airports"].size(), 26u);
  ASSERT_EQ(j["centres"].size(), 10u);
  EXPECT_EQ(j["airports"][2]["code"], "CQX");
  EXPECT_EQ(j["airports"][2]["name"], "Field 2");
  EXPECT_EQ(j["airports"][2]["foreign_name"], "Feld 2");
  EXPECT_EQ(j["airports"][2]["frequencies"][0], 118.02);
  EXPECT_EQ(j["airports"][2]["frequencies_shown"][0], "11802");
  EXPECT_EQ(j["airports"][2]["runways"][1]["name"], "27R");
  EXPECT_EQ(j["airports"][2]["runways"][1]["heading"], 260.0);
  EXPECT_EQ(j["centres"][4]["airport_index"], 9);
  EXPECT_EQ(j["centres"][4]["sectors"][3]["frequency"], 130.43);
  EXPECT_EQ(j["centres"][4]["sectors"][3]["frequency_shown"], "13043");

  const ToolRun text = zavtool("tables --dir " + sim.dir.path().string());
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("ZAV.EXE build 3"), std::string::npos);
  EXPECT_NE(text.out.find("centre 4 Field 9"), std::string::npos);

  // A directory without the simulator's files must fail and not print empty tables.
  zavtest::TempDir empty;
  EXPECT_NE(zavtool("tables --dir " + empty.path().string()).status, 0);
}

TEST(ZavtoolConvert, GridToGeographicAndBack) {
  zavtest::TempDir d;  // no latlon.bin: the built-in projection
  const ToolRun geo = zavtool("convert --grid 16484 16584 --dir " + d.path().string());
  ASSERT_EQ(geo.status, 0);
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break the 14 would become part of \xB0. rfind with position 0 tests for a prefix.
  EXPECT_EQ(geo.out.rfind("40\xC2\xB0" "14'", 0), 0u) << geo.out;
  EXPECT_NE(geo.out.find(" 87\xC2\xB0" "49'"), std::string::npos) << geo.out;
  EXPECT_NE(geo.out.find("\"E"), std::string::npos) << geo.out;

  // Fed back with blanks between the parts: 40 14 36.87 N
  auto words = [](std::string s) {
    std::string w;
    // Works byte by byte, so both bytes of the UTF-8 degree sign become blanks. The character is
    // unsigned because isalnum is undefined for negative values other than EOF.
    for (unsigned char c : s) w += std::isalnum(c) || c == '.' ? char(c) : ' ';
    return w;
  };
  const std::string lat = words(geo.out.substr(0, geo.out.find(' ')));
  const std::string lon = words(geo.out.substr(geo.out.find(' ') + 1));
  const ToolRun back = zavtool("convert --geo '" + lat + "' '" + lon + "' --dir " + d.path().string());
  ASSERT_EQ(back.status, 0);
  double north = 0, east = 0;
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf", &north, &east), 2) << back.out;
  // The printed seconds are rounded, so the way back is only close to the starting point.
  EXPECT_NEAR(north, 16484, 0.01);
  EXPECT_NEAR(east, 16584, 0.01);

  // Fed back as printed, quotes and degree sign and all.
  const auto quoted = [](const std::string& s) {
    std::string q = "'";
    // A single quote cannot stand inside a single-quoted shell word, so each one, here the minute
    // sign, closes the word, adds an escaped quote and opens it again.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  const std::string printed_lat = geo.out.substr(0, geo.out.find(' '));
  // The 2 leaves out the separating blank and the final newline, which would otherwise end up
  // inside the quoted argument.
  const std::string printed_lon = geo.out.substr(geo.out.find(' ') + 1, geo.out.size() - geo.out.find(' ') - 2);
  const ToolRun as_printed = zavtool("convert --geo " + quoted(printed_lat) + " " +
                                     quoted(printed_lon) + " --dir " + d.path().string());
  EXPECT_EQ(as_printed.status, 0) << as_printed.out;
  // Both spellings must be read as the same position, so the outputs match exactly and not just
  // within the tolerance.
  EXPECT_EQ(as_printed.out, back.out);

  // The named forms give the same answers.
  EXPECT_EQ(zavtool("convert --east 16584 --north 16484 --dir " + d.path().string()).out, geo.out);
  EXPECT_EQ(zavtool("convert --lat '" + lat + "' --lon '" + lon + "' --dir " + d.path().string()).out, back.out);

  // In turn: two latitudes and no longitude, a latitude beyond the pole, 61 minutes, and a grid
  // value out of range.
  for (const char* bad : {"--geo 40N 87N", "--geo 95N 10E", "--geo 40:61N 10E", "--grid 40000 1"})
    EXPECT_NE(zavtool(std::string("convert ") + bad).status, 0) << bad;

  // A latitude and longitude the 32-bit grid cannot hold is refused, never held at its edge.
  const ToolRun outside =
      zavtool("convert --geo '60 0 0 S' '87 0 0 W' --dir " + d.path().string(), "&1");
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.out.find("lies outside the simulator's grid"), std::string::npos) << outside.out;
}

TEST(ZavtoolVariation, DegreesOnStandardOutputErrorsOnStandardError) {
  zavtest::TempDir d;
  std::filesystem::create_directory(d / "scn");
  d.write("scenery.dat", "scn\\*\n1\n");
  // Builds a small scenery program; end() must be called before its bytes are wrapped into a file.
  // The two variation values add up to 100 + 82 = 182 and print as -1.0000, while the station's
  // 364, twice as much, prints as -2.0000. So 182 counts as one degree, and the sign is turned.
  zav::SceneryProgram p;
  p.variation_a(100);
  p.variation_b(82);
  p.station("VOR", 364);
  p.end();
  d.write("scn/world.scn", zav::make_scenery_file(p.bytes));
  const std::string dir = " --dir " + d.path().string();
  EXPECT_EQ(zavtool("variation 16384 16384" + dir).out, "-1.0000\n");
  EXPECT_EQ(zavtool("variation 16384 16384 --station VOR" + dir).out, "-2.0000\n");
  EXPECT_EQ(zavtool("variation --north 16384 --east 16384 --station VOR" + dir).out, "-2.0000\n");

  // Without the scenery list the command still succeeds with a variation of zero. The message goes
  // to standard error only, so a script that reads the number gets nothing else.
  std::filesystem::remove(d / "scenery.dat");
  const std::string err = (d / "err.txt").string();
  const ToolRun r = zavtool("variation 16384 16384" + dir, err);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0.0000\n");
  EXPECT_NE(d.read("err.txt").find("(81)"), std::string::npos);
}

TEST(ZavtoolRestoreExecutable, PutsBackBothKeptCopiesAndKeepsThem) {
  zavtest::SimulatorDir sim;
  const std::string dir = sim.dir.path().string();
  // The &1 sends standard error into the captured output, where the refusal is looked for.
  ToolRun r = zavtool("restore-executable --dir " + dir, "&1");
  EXPECT_EQ(r.status, 1) << "nothing kept yet";
  EXPECT_NE(r.out.find("holds neither ZAVEXE.ORG nor FOREIGN.ORG"), std::string::npos) << r.out;

  // Two saves: the copies hold the files as they were before the first.
  for (int height : {1234, 2345}) {
    // A new object for each pass, so the second save starts from the files the first one wrote. If
    // it renewed the kept copies, they would hold the first change and the comparisons below would
    // fail.
    zav::SimulatorTables t(sim.dir.path());
    ASSERT_EQ(t.open_simulator_tables(), 0);
    t.airports[4].height = std::int16_t(height);
    std::strcpy(t.airports[4].foreign_name, height == 1234 ? "Neuer Name" : "Zweiter Name");
    ASSERT_EQ(t.save_simulator_tables(), 0);
  }
  // Both files must really have changed first, or a restore that does nothing would pass.
  ASSERT_NE(sim.file("ZAV.EXE"), sim.exe);
  ASSERT_NE(sim.file("FOREIGN.ZAV"), sim.foreign);
  // The copies have lower-case names on disk while the messages use upper case; the command has to
  // find them all the same.
  EXPECT_EQ(sim.file("foreign.org"), sim.foreign);
  r = zavtool("restore-executable --dir " + dir, "&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "ZAV.EXE restored from ZAVEXE.ORG (" + std::to_string(sim.exe.size()) +
                       " bytes)\nFOREIGN.ZAV restored from FOREIGN.ORG (" +
                       std::to_string(sim.foreign.size()) + " bytes)\n");
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign);
  EXPECT_EQ(sim.file("zavexe.org"), sim.exe);
  // The full listing shows that the copies are still there and that no temporary file remains.
  EXPECT_EQ(sim.dir.names(), (std::vector<std::string>{"FOREIGN.ZAV", "ZAV.EXE", "foreign.org",
                                                        "zavexe.org"}));
}

TEST(ZavtoolRestoreExecutable, ACopyKeptAloneRestoresItsFileAndSaysSoOfTheOther) {
  zavtest::SimulatorDir sim;
  const std::string dir = sim.dir.path().string();
  // Only the executable's copy exists, written by hand and with an upper-case name this time.
  sim.dir.write("ZAVEXE.ORG", std::string(sim.exe.begin(), sim.exe.end()));
  // Much shorter than the real file, so the restore has to bring back the length as well as the
  // content.
  sim.dir.write("ZAV.EXE", "changed");
  sim.dir.write("FOREIGN.ZAV", "kept as it is");
  const ToolRun r = zavtool("restore-executable --dir " + dir, "&1");
  // One missing copy is reported but is no failure; the command fails when neither exists.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("FOREIGN.ZAV left as it is: there is no FOREIGN.ORG"), std::string::npos)
      << r.out;
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.dir.read("FOREIGN.ZAV"), "kept as it is");
}
