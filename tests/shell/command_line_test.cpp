// zavutil's command line: the report destination and "/nff", the options that answer without
// a screen, and refusals that leave the directory untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/settings.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using zav::CommandLineRequest;

// Stands in for main's argument vector. The program name fills slot 0, so argc is one more than
// the arguments listed: {"out.txt", "/NfF"} gives 3 and {} gives 1. The vector holds plain
// pointers, which is enough for string literals, and it has no closing null pointer, so code
// called with it has to stop at argc.
struct Args {
  std::vector<const char*> v;
  Args(std::initializer_list<const char*> a) : v{"zavutil"} { v.insert(v.end(), a); }
  int argc() const { return int(v.size()); }
  const char* const* argv() const { return v.data(); }
};

TEST(CommandLine, DestinationFormFeedAndOptions) {
  struct Case {
    Args args;
    CommandLineRequest request;
    std::string destination;
    bool form_feed;
  } cases[] = {
      {{}, CommandLineRequest::run, "LPT1", true},
      {{"out.txt", "/NfF"}, CommandLineRequest::run, "out.txt", false},
      {{"out.txt", "nff"}, CommandLineRequest::run, "out.txt", true},
      {{"-report.txt"}, CommandLineRequest::refused, "LPT1", true},  // one dash: an option too
      {{"-v"}, CommandLineRequest::refused, "LPT1", true},
      {{"-hV"}, CommandLineRequest::refused, "LPT1", true},
      {{"-"}, CommandLineRequest::run, "-", true},
      {{"--", "--report.txt", "/nff"}, CommandLineRequest::run, "--report.txt", false},
      {{"--", "-report.txt"}, CommandLineRequest::run, "-report.txt", true},
      {{"--help"}, CommandLineRequest::help, "LPT1", true},
      {{"out.txt", "-h"}, CommandLineRequest::help, "out.txt", true},
      {{"--version", "--help"}, CommandLineRequest::version, "LPT1", true},
      {{"-V"}, CommandLineRequest::version, "LPT1", true},
      {{"--help", "--bogus"}, CommandLineRequest::refused, "LPT1", true},
      {{"--nff"}, CommandLineRequest::refused, "LPT1", true},
  };
  // Each row goes through both entry points: check_command_line for the kind of request, then
  // parse_command_line for the values.
  for (const Case& c : cases) {
    const std::string what = c.args.argc() > 1 ? c.args.v[1] : "(none)";
    EXPECT_EQ(zav::check_command_line(c.args.argc(), c.args.argv()).request, c.request) << what;
    const zav::CommandLine cl = zav::parse_command_line(c.args.argc(), c.args.argv());
    // After a refusal the parsed values are not compared, so the destination and form feed given
    // in the refused rows have no effect.
    if (c.request == CommandLineRequest::refused) continue;
    EXPECT_EQ(cl.print_destination, c.destination) << what;
    EXPECT_EQ(cl.form_feed, c.form_feed) << what;
  }
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The real program in an empty directory, without a terminal.
ProgramRun zavutil(const zavtest::TempDir& d, const std::string& args) {
  // The error file sits beside the temporary directory, not in it, and takes its name from it.
  // Inside, it would make the empty_dir checks fail.
  const std::string err =
      (d.path().parent_path() / (d.path().filename().string() + ".err")).string();
  // The arguments are pasted in unquoted, so the shell splits them: "out.txt --nff" reaches the
  // program as two arguments. An argument with spaces or shell characters would need its own
  // quotes. Standard output is left to run_command to collect.
  const std::string cmd =
      "cd " + d.path().string() + " && " + ZAVUTIL_PATH + " " + args + " 2>" + err + " </dev/null";
  const zavtest::ToolRun run = zavtest::run_command(cmd);
  ProgramRun r;
  r.status = run.status;
  r.out = run.out;
  char buf[4096];
  // If the error file cannot be opened, err stays empty, which looks the same as a run that wrote
  // no errors.
  if (FILE* e = std::fopen(err.c_str(), "rb")) {
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, e)) > 0;) r.err.append(buf, n);
    std::fclose(e);
  }
  std::filesystem::remove(err);
  return r;
}

bool empty_dir(const zavtest::TempDir& d) {
  return std::filesystem::is_empty(d.path());
}

TEST(CommandLine, HelpAndVersionOfTheProgram) {
  zavtest::TempDir d;
  ProgramRun r = zavutil(d, "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "zavutil 0.1\n");
  EXPECT_EQ(zavutil(d, "-V").out, r.out);

  r = zavutil(d, "--help");
  EXPECT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // usage line comes first.
  EXPECT_EQ(r.out.rfind("Usage: zavutil [OPTION]... [REPORT-DESTINATION [/nff]]\n", 0), 0u)
      << r.out;
  for (const char* text :
       {"--version", "/nff", "ZAVUTIL_RESOURCES", "ZAVUTIL_SCRIPT", "ZAVUTIL_SCREEN", "NO_COLOR"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_EQ(zavutil(d, "out.txt -h").out, r.out);
  EXPECT_TRUE(r.err.empty());
  EXPECT_TRUE(empty_dir(d));
}

TEST(CommandLine, AnUnknownOptionIsRefusedWithOneLineAndNoFile) {
  const struct {
    const char* args;
    const char* option;
  } cases[] = {{"--bogus", "--bogus"},
               {"--print=out.txt /nff", "--print=out.txt"},
               {"out.txt --nff", "--nff"},
               {"-v", "-v"},
               {"-report.txt /nff", "-report.txt"}};
  // The second string of a row is the argument that must be quoted in the message. It is the
  // offending one and not simply the first: "out.txt --nff" names "--nff", and "--print=out.txt
  // /nff" is quoted with its value but without "/nff".
  for (const auto& [args, option] : cases) {
    zavtest::TempDir d;
    const ProgramRun r = zavutil(d, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(r.err,
              std::string("zavutil: unknown option '") + option + "' (zavutil --help lists the options)\n")
        << args;
    EXPECT_TRUE(empty_dir(d)) << args;
  }
}

}  // namespace
