// zavtool's command line as a user meets it: --help and --version, and every kind of usage
// error giving status 2 and one line that names the problem, with nothing on standard output.
#include <gtest/gtest.h>

#include <string>

#include "support/zavtool_run.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

TEST(ZavtoolCommandLine, HelpAndVersionGoToStandardOutput) {
  ToolRun r = zavtool("--version", "/dev/null");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "zavtool 0.1\n");
  EXPECT_EQ(zavtool("-V", "/dev/null").out, r.out);

  r = zavtool("--help", "/dev/null");
  EXPECT_EQ(r.status, 0);
  for (const char* command : {"plan", "route", "convert", "variation", "tables", "demo", "check"})
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
  EXPECT_NE(r.out.find("\nUsage: zavtool [OPTIONS] SUBCOMMAND\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(ZAVTOOL_PATH), std::string::npos) << r.out;  // the name, not the path
  r = zavtool("variation --help", "/dev/null");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--north"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nUsage: zavtool variation [OPTIONS]"), std::string::npos) << r.out;
}

// Output that cannot be written (a full disk) fails the command, whichever command it is.
TEST(ZavtoolCommandLine, OutputThatCannotBeWrittenFailsTheCommand) {
  for (const char* args :
       {"plan --type B737 --distance 500 --payload 30000", "convert --north 16384 --east 16384"}) {
    SCOPED_TRACE(args);
    const ToolRun ok = zavtool(args, "/dev/null");
    EXPECT_EQ(ok.status, 0);
    const ToolRun full =  // standard error read, standard output to a full disk
        zavtest::run_command(std::string(ZAVTOOL_PATH) + " " + args + " 2>&1 >/dev/full");
    EXPECT_EQ(full.status, 1);
    const std::string command = std::string(args).substr(0, std::string(args).find(' '));
    EXPECT_EQ(full.out, "zavtool " + command + ": cannot write to standard output\n");
  }
}

// --dir is taken by every command that works on one directory, plan included (it reads none).
TEST(ZavtoolCommandLine, EveryCommandOnADirectoryTakesDir) {
  const ToolRun plain = zavtool("plan --type B737 --distance 500 --payload 30000", "/dev/null");
  ASSERT_EQ(plain.status, 0);
  const ToolRun with_dir =
      zavtool("plan --type B737 --distance 500 --payload 30000 --dir /nonexistent", "/dev/null");
  EXPECT_EQ(with_dir.status, 0);
  EXPECT_EQ(with_dir.out, plain.out);
  for (const char* command : {"plan", "navlog", "route", "export-route", "briefing", "map",
                              "profile", "convert", "variation", "tables", "airports", "demo",
                              "check", "restore-executable", "export-career", "import-career"}) {
    const ToolRun r = zavtool(std::string(command) + " --help", "/dev/null");
    EXPECT_NE(r.out.find("--dir"), std::string::npos) << command;
  }
}

TEST(ZavtoolCommandLine, EveryUsageErrorIsOneLineAndStatusTwo) {
  const std::string commands =
      "(commands: plan, route, export-route, navlog, briefing, map, profile, convert, variation, "
      "tables, airports, demo, check, restore-executable, diff, export-career, import-career";
  struct Case {
    const char* args;
    std::string line;
  } cases[] = {
      {"", "zavtool: a command is required " + commands + "; zavtool --help)"},
      {"bogus", "zavtool: unknown command 'bogus' " + commands + ")"},
      {"--bogus", "zavtool: unknown option '--bogus'"},
      // An unknown option is named even where a required one is also missing.
      {"plan --bogus", "zavtool plan: unknown option '--bogus'"},
      {"plan --type B737 --payload 1", "zavtool plan: --distance is required"},
      // A value the parser cannot take, in the program's words: whole numbers, numbers, text.
      {"plan --type B737 --distance abc --payload 1",
       "zavtool plan: --distance: 'abc' is not a whole number"},
      {"plan --type B737 --distance 1.5 --payload 1",
       "zavtool plan: --distance: '1.5' is not a whole number"},
      {"plan --type B737 --distance 1 --payload x1",
       "zavtool plan: --payload: 'x1' is not a whole number"},
      {"convert --north x --east 1", "zavtool convert: --north: 'x' is not a number"},
      {"plan --type B777 --distance 1 --payload 1",
       "zavtool plan: unknown aircraft type 'B777' (B737, B767, B747, A320, S360)"},
      {"plan --type B737 --distance 1 --payload 1 --wind",
       "zavtool plan: --wind needs a value"},
      {"route AAA", "zavtool route: DEST is required"},
      {"route A B C", "zavtool route: unexpected argument 'C'"},
      {"convert --north 1", "zavtool convert: --north and --east go together"},
      {"convert --grid 1 2 --lat 1N --lon 2E",
       "zavtool convert: give one position: --grid NORTH EAST, --north N --east E, --geo LAT LON "
       "or "
       "--lat LAT --lon LON"},
      {"convert --north 40000 --east 1",
       "zavtool convert: NORTH and EAST are shown values from 0 to 32767"},
      {"variation 16384", "zavtool variation: NORTH is missing after EAST"},
      {"variation 1 2 --east 3 --north 4",
       "zavtool variation: give the position once: EAST NORTH or --east E --north N"},
      {"variation --east 40000 --north 1",
       "zavtool variation: --east: 40000 is not from 0 to 32767"},
      {"variation --east 32768 --north 1", "zavtool variation: --east: 32768 is not from 0 to 32767"},
      {"variation abc 1", "zavtool variation: EAST: 'abc' is not a whole number"},
      {"export-route 0 1 --format xml",
       "zavtool export-route: --format: 'xml' is not one of gpx, csv, json, text"},
      {"demo", "zavtool demo: DIR is required"},
      {"demo a --dir b", "zavtool demo: give the directory once: DIR or --dir DIR"},
      {"check a b", "zavtool check: unexpected argument 'b'"},
      {"check a --dir b", "zavtool check: give the directory once: DIR or --dir DIR"},
      {"check --dir", "zavtool check: --dir needs a value"},
  };
  for (const Case& c : cases) {
    const ToolRun r = zavtool(c.args);  // standard error joined to the (empty) output
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, c.line + "\n") << c.args;
  }
}

}  // namespace
