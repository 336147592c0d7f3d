// zavtool's read commands on a demo directory whose files are damaged or cannot be read: every
// command ends within moments with status 1 and a line naming the file, writes nothing, and no
// output holds a NaN or an infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace fs = std::filesystem;
using zavtest::TempDir;
using zavtest::ToolRun;

namespace {

// A fresh demo directory.
struct Demo {
  TempDir d;
  fs::path sim = d / "sim";
  Demo() { EXPECT_EQ(zavtest::zavtool("demo " + sim.string() + " >/dev/null").status, 0); }
  std::string at() const { return " --dir " + sim.string(); }
};

// The command given at most 20 seconds; standard error joined to the output.
ToolRun run(const std::string& args) {
  return zavtest::run_command("timeout 20 " + std::string(ZAVTOOL_PATH) + " " + args + " 2>&1");
}

bool holds_nan_or_inf(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

const std::string kFlight = " --type B737 --payload 20000";

// Every command that needs the projection, with the file it writes (none: standard output).
struct ProjectionCommand {
  std::string args;
  std::string output;
};
std::vector<ProjectionCommand> projection_commands(const Demo& demo) {
  const std::string out = (demo.d / "out").string();
  return {{"export-route XCV QMR --format gpx --output " + out + ".gpx", out + ".gpx"},
          {"export-route XCV QMR --format csv", ""},
          {"map XCV QMR --svg " + out + ".svg", out + ".svg"},
          {"briefing XCV QMR" + kFlight + " --html " + out + ".html", out + ".html"},
          {"convert --grid 16384 16384", ""},
          {"convert --geo 40N 88E", ""}};
}

}  // namespace

// Area 1 of latlon.bin damaged in each way a file can be: each command says so and ends.
TEST(DamagedProjection, EveryCommandThatNeedsItEndsWithStatusOneAndNoNumberThatIsNot) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Damage {
    const char* what;
    int constant;  // which of the ten, -1: the whole file
    double value;
  };
  const Damage damages[] = {
      {"all zero", -1, 0},        {"a NaN offset", 0, nan},   {"an infinite longitude", 4, -inf},
      {"no radius scale", 5, 0},  {"a zero cone", 6, 0},      {"a cone past one", 6, 1.5},
      {"a huge radius", 8, 1e300}, {"a negative factor", 9, -1}, {"random bytes", -2, 0},
  };
  for (const Damage& dmg : damages) {
    Demo demo;
    std::string latlon = demo.d.read("sim/latlon.bin");
    ASSERT_EQ(latlon.size(), 284u);
    if (dmg.constant == -1) {
      latlon.assign(284, '\0');
    } else if (dmg.constant == -2) {
      std::mt19937 rng(25);
      for (std::size_t i = 14 + 90; i < 14 + 180; ++i) latlon[i] = char(rng());
      // Random bytes may still make usable constants; these make a NaN radius scale for sure.
      std::memcpy(&latlon[14 + 90 + 40], &nan, 8);
    } else {
      std::memcpy(&latlon[14 + 90 + 8 * dmg.constant], &dmg.value, 8);
    }
    demo.d.write("sim/latlon.bin", latlon);
    for (const auto& c : projection_commands(demo)) {
      const ToolRun r = run(c.args + demo.at());
      EXPECT_EQ(r.status, 1) << dmg.what << ": " << c.args << ": " << r.out;
      EXPECT_NE(r.out.find("latlon.bin: the projection of area 1 cannot be used"),
                std::string::npos)
          << dmg.what << ": " << c.args << ": " << r.out;
      EXPECT_FALSE(holds_nan_or_inf(r.out)) << dmg.what << ": " << r.out;
      if (!c.output.empty()) {
        EXPECT_FALSE(fs::exists(c.output)) << dmg.what << ": " << c.args;
      }
    }
  }
}

// The demo's own constants pass, and the commands give finite numbers.
TEST(DamagedProjection, TheDemosConstantsAreUsedAndGiveFiniteNumbers) {
  Demo demo;
  for (const auto& c : projection_commands(demo)) {
    const ToolRun r = run(c.args + demo.at());
    EXPECT_EQ(r.status, 0) << c.args << ": " << r.out;
    const std::string text = c.output.empty() ? r.out : demo.d.read(fs::path(c.output).filename().string());
    EXPECT_FALSE(holds_nan_or_inf(text)) << c.args;
  }
}

// A data file that is there but cannot be read (a folder stands under its name) is never taken
// for an empty one: each command that reads it ends with status 1 naming it.
TEST(UnreadableDataFile, EndsEveryCommandThatReadsItWithStatusOneNamingIt) {
  struct Case {
    const char* file;
    const char* says;
    std::vector<std::string> commands;
  };
  const std::vector<std::string> routes = {"route XCV QMR",
                                           "export-route XCV QMR --format text",
                                           "map XCV QMR --svg -",
                                           "briefing XCV QMR" + kFlight + " --html -",
                                           "navlog XCV QMR" + kFlight};
  const Case cases[] = {
      {"nodes.bin", "cannot read nodes.bin in full", routes},
      {"routes.bin", "cannot read routes.bin in full", routes},
      {"airport.zav", "cannot read AIRPORT.ZAV in full", routes},
      {"latlon.bin", "cannot read latlon.bin",
       {"export-route XCV QMR --format text", "map XCV QMR --svg -", "convert --grid 16384 16384"}},
      {"scenery.dat", "cannot read scenery.dat", {"convert --grid 16384 16384"}},
  };
  for (const Case& c : cases) {
    Demo demo;
    fs::remove(demo.sim / c.file);
    fs::create_directory(demo.sim / c.file);
    for (const std::string& cmd : c.commands) {
      const ToolRun r = run(cmd + demo.at());
      EXPECT_EQ(r.status, 1) << c.file << ": " << cmd << ": " << r.out;
      EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << cmd << ": " << r.out;
    }
  }
}

// scenery.dat there but not readable makes the variation unknown,
// not 0: the commands that use it say which file and end with status 1; with the file readable
// again they give the variation.
TEST(UnreadableScenery, MakesTheVariationUnknownNotZero) {
  const std::vector<std::string> commands = {"variation 16384 16384",
                                             "navlog XCV QMR" + kFlight,
                                             "briefing XCV QMR" + kFlight + " --html -"};
  // (A scenery file that cannot be read is tried through the fault seam in the scenery tests: a
  // file planted here in its place is not a scenery file the listing offers.)
  for (const char* file : {"scenery.dat"}) {
    Demo demo;
    std::vector<std::string> good;
    for (const std::string& cmd : commands) {
      const ToolRun r = run(cmd + demo.at());
      EXPECT_EQ(r.status, 0) << cmd << ": " << r.out;
      good.push_back(r.out);
    }
    const std::string kept = demo.d.read("sim/" + std::string(file));
    fs::remove(demo.sim / file);
    fs::create_directory(demo.sim / file);
    const std::string name = fs::path(file).filename().string();
    for (const std::string& cmd : commands) {
      const ToolRun r = run(cmd + demo.at());
      EXPECT_EQ(r.status, 1) << file << ": " << cmd << ": " << r.out;
      EXPECT_NE(r.out.find("cannot read " + name), std::string::npos) << file << ": " << cmd << ": " << r.out;
      EXPECT_EQ(r.out.find("0.0000"), std::string::npos) << file << ": " << cmd << ": " << r.out;
    }
    fs::remove(demo.sim / file);
    demo.d.write("sim/" + std::string(file), kept);
    for (std::size_t i = 0; i < commands.size(); ++i)
      EXPECT_EQ(run(commands[i] + demo.at()).out, good[i]) << commands[i];
  }
}
