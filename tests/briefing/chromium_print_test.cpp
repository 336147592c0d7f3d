// Printing through the browser without a browser: a stand-in script records its arguments and
// writes (or fails to write) the PDF, so finding the browser, its command line, the profile it
// gets and the safe save of what it prints are all tried here.
#include "briefing/chromium_print.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.hpp"

namespace {

using zavtest::TempDir;

// Tests finding the browser, its arguments, file URLs and the printing itself, with shell scripts
// made executable in temporary directories in place of a browser. The PrintToPdf fixture keeps the
// script and its log in `bin`, and the page and an earlier PDF in `out`. Its tests install a
// script from stand_in, run print_page_to_pdf and then look at old.pdf, which must be either
// replaced whole or untouched. The scripts need a POSIX shell, and the last test also reads /proc.
void make_executable(const TempDir& dir, const std::string& name, const std::string& script) {
  dir.write(name, script);
  ::chmod((dir / name).c_str(), 0755);
}

TEST(FindChromium, TheVariableComesFirstThenTheTwoNamesOnPath) {
  TempDir bin, other;
  make_executable(bin, "chromium-browser", "#!/bin/sh\n");
  make_executable(other, "mybrowser", "#!/bin/sh\n");
  other.write("not-executable", "");
  // The first entry does not exist, so the search also has to get past a useless directory on the
  // path.
  const std::string path = "/nonexistent:" + bin.path().string();
  std::string error;

  auto found = zav::find_chromium(nullptr, path.c_str(), error);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, bin / "chromium-browser");
  // Until now only the second name was there to be found. With both in the same directory
  // "chromium" has to win, and an empty variable has to act like an unset one.
  make_executable(bin, "chromium", "#!/bin/sh\n");
  EXPECT_EQ(*zav::find_chromium("", path.c_str(), error), bin / "chromium");

  const std::string named = (other / "mybrowser").string();
  EXPECT_EQ(*zav::find_chromium(named.c_str(), path.c_str(), error), other / "mybrowser");
  // A value without a slash is looked up on the path, so here the path is the directory that holds
  // "mybrowser".
  const std::string other_path = other.path().string();
  EXPECT_EQ(*zav::find_chromium("mybrowser", other_path.c_str(), error), other / "mybrowser");

  const std::string bad = (other / "not-executable").string();
  EXPECT_FALSE(zav::find_chromium(bad.c_str(), path.c_str(), error));
  EXPECT_EQ(error, "ZAVTOOL_CHROMIUM names \"" + bad + "\", which is not an executable file");
  EXPECT_FALSE(zav::find_chromium(nullptr, "/nonexistent", error));
  EXPECT_EQ(error,
            "no Chromium found to print the PDF: install chromium or set ZAVTOOL_CHROMIUM to the "
            "browser's path");
  // With neither the variable nor a path set, the search must fail in the ordinary way and not
  // read through the null pointer.
  EXPECT_FALSE(zav::find_chromium(nullptr, nullptr, error));
}

TEST(ChromiumArguments, HeadlessOffTheNetworkAndTheSandboxOffOnlyForRoot) {
  const auto user = zav::chromium_pdf_arguments("/usr/bin/chromium", "file:///t/a%20b.html",
                                                "/t/out.pdf", "/t/profile", false);
  // The whole list is compared, so a flag that is added, dropped or moved fails the test. The
  // proxy settings keep the page off the network: requests go to a proxy port on the local
  // machine, and "<-loopback>" takes away Chromium's built-in exception for loopback hosts.
  const std::vector<std::string> want = {"/usr/bin/chromium",
                                         "--headless",
                                         "--disable-gpu",
                                         "--disable-quic",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--user-data-dir=/t/profile",
                                         "--print-to-pdf=/t/out.pdf",
                                         "--no-pdf-header-footer",
                                         "--proxy-server=http://127.0.0.1:9",
                                         "--proxy-bypass-list=<-loopback>",
                                         "file:///t/a%20b.html"};
  EXPECT_EQ(user, want);
  const auto root = zav::chromium_pdf_arguments("/usr/bin/chromium", "file:///t/a.html",
                                                "/t/out.pdf", "/t/profile", true);
  // The extra flag for root must go in before the page, which stays the last argument.
  EXPECT_EQ(std::count(root.begin(), root.end(), "--no-sandbox"), 1);
  EXPECT_EQ(root.back(), "file:///t/a.html");
}

TEST(FileUrl, EscapesEverythingAUrlWouldReadOtherwise) {
  // Slashes stay as separators. The percent sign is escaped as well, as "%25", or "e%f" in a name
  // would be read as the start of an escape.
  EXPECT_EQ(zav::file_url("/tmp/a b/c#d?e%f;g'h\"i.html"),
            "file:///tmp/a%20b/c%23d%3Fe%25f%3Bg%27h%22i.html");
  // Escaping works on bytes: the two UTF-8 bytes of one letter become "%C3%AB", while "-", "_",
  // "~" and "." stay as they are.
  EXPECT_EQ(zav::file_url("/tmp/Zo\xC3\xAB-1_2~.html"), "file:///tmp/Zo%C3%AB-1_2~.html");
}

// The stand-in browser: writes its arguments to args.txt beside itself, then runs `action`
// with $pdf set to the --print-to-pdf file and $profile to the --user-data-dir.
std::string stand_in(const TempDir& dir, const std::string& action) {
  const std::string log = (dir / "args.txt").string();
  // The script logs one argument to a line. It adds "empty-profile" only if the profile directory
  // exists and has nothing in it when the browser starts, which shows that each run gets a fresh
  // one.
  return "#!/bin/sh\n"
         "for a in \"$@\"; do echo \"$a\" >> '" +
         log +
         "'; case \"$a\" in\n"
         "  --print-to-pdf=*) pdf=${a#--print-to-pdf=};;\n"
         "  --user-data-dir=*) profile=${a#--user-data-dir=};;\n"
         "esac; done\n"
         "[ -d \"$profile\" ] && [ -z \"$(ls -A \"$profile\")\" ] && echo empty-profile >> '" +
         log + "'\n" + action + "\n";
}

struct PrintToPdf : ::testing::Test {
  TempDir bin, out;
  std::string args() const { return bin.read("args.txt"); }
  std::filesystem::path browser() const { return bin / "chromium"; }
  PrintToPdf() {
    out.write("page.html", "<!DOCTYPE html><title>t</title>");
    out.write("old.pdf", "old contents");
  }
};

TEST_F(PrintToPdf, WhatTheBrowserPrintsReplacesTheTargetWholeAndItsProfileIsGone) {
  // The shell's printf reads "%" as the start of a format, so "%%PDF" writes "%PDF".
  make_executable(bin, "chromium", stand_in(bin, "printf '%%PDF-1.4 printed' > \"$pdf\""));
  const auto r = zav::print_page_to_pdf(browser(), out / "page.html", out / "old.pdf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.read("old.pdf"), "%PDF-1.4 printed");
  const std::string a = args();
  // The line breaks around the text make sure that a whole line of the log matches, not a part of
  // a longer argument.
  EXPECT_NE(a.find("\nempty-profile\n"), std::string::npos) << a;
  EXPECT_NE(a.find("\nfile://" + (out / "page.html").string() + "\n"), std::string::npos) << a;
  // The flag is expected exactly when the test itself runs as root, so the test holds for either
  // kind of user.
  EXPECT_EQ(a.find("--no-sandbox") != std::string::npos, ::geteuid() == 0) << a;
  // The profile and the browser's own output lived in a directory of the run, now removed.
  const std::string profile = a.substr(a.find("--user-data-dir=") + 16);
  EXPECT_FALSE(std::filesystem::exists(profile.substr(0, profile.find('\n'))));
}

TEST_F(PrintToPdf, ABrowserThatFailsOrHangsLeavesTheTargetAsItWas) {
  // The cases are a failing exit status with words on standard error, success with a file that is
  // no PDF, success with only the three bytes "%PD", and a script that outlasts its limit of one
  // second. An exit status of 0 alone must not count as a printed page.
  struct Case {
    const char* action;
    int timeout;
    const char* error;
  } cases[] = {
      {"echo 'no profile here' >&2; exit 3", 30,
       "did not print the page (exit status 3), it said: no profile here"},
      {"echo 'not a pdf' > \"$pdf\"", 30, "did not print the page (exit status 0)"},
      {"printf '%%PD' > \"$pdf\"", 30, "did not print the page (exit status 0)"},
      {"exec sleep 20", 1, "did not finish within 1 seconds"},
  };
  for (const Case& c : cases) {
    make_executable(bin, "chromium", stand_in(bin, c.action));
    const auto r = zav::print_page_to_pdf(browser(), out / "page.html", out / "old.pdf", c.timeout);
    EXPECT_FALSE(r.ok) << c.action;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_EQ(out.read("old.pdf"), "old contents") << c.action;
  }
}

// A browser that is ended (taking too long, or the user interrupting) goes with every process
// it started: they share its process group, which the terminal's Ctrl-C does not reach.
TEST_F(PrintToPdf, AnEndedBrowserTakesItsChildrenWithIt) {
  const std::string child = (bin / "child.pid").string();
  // Each script starts a background sleep, notes its process number from $! and waits, so a child
  // is alive when the browser is ended. The fourth field of /proc/PID/stat is the parent's number,
  // so the signal goes to the parent of the process that started the script. A `signal` of 0
  // stands for a run ended by its time limit.
  struct Case {
    const char* name;
    std::string action;
    int timeout;
    int signal;
  } cases[] = {
      {"too long", "sleep 30 & echo $! > '" + child + "'; wait", 1, 0},
      {"interrupted",
       "sleep 30 & echo $! > '" + child + "'; kill -INT $(awk '{print $4}' /proc/$PPID/stat); wait",
       30, SIGINT},
      {"quit", "sleep 30 & echo $! > '" + child + "'; kill -QUIT $(awk '{print $4}' /proc/$PPID/stat); wait",
       30, SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a script that never got as far as starting its child would pass on the number
    // left by the case before.
    std::filesystem::remove(child);
    make_executable(bin, "chromium", stand_in(bin, c.action));
    const auto r = zav::print_page_to_pdf(browser(), out / "page.html", out / "old.pdf", c.timeout);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.signal, c.signal) << r.error;
    EXPECT_EQ(out.read("old.pdf"), "old contents");
    const std::string pid = bin.read("child.pid");
    ASSERT_FALSE(pid.empty());
    // Gone, or a zombie until its new parent collects it.
    const auto proc = "/proc/" + pid.substr(0, pid.find('\n'));
    bool gone = false;
    // The child may take a moment to go, so this looks up to 100 times, 10 ms apart, about a
    // second in all. A stat file that cannot be read means the process is gone; ") Z " is the
    // zombie state, which follows the name in parentheses.
    for (int i = 0; i < 100 && !gone; ++i) {
      std::ifstream stat(proc + "/stat");
      std::string line;
      gone = !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << proc;
  }
}

}  // namespace
