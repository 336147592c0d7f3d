// Runs the built zavtool as a program and collects its exit status and output.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zavtest {

struct ToolRun {
  int status = -1;
  std::string out;
};

// `args` go to the shell as they stand; `stderr_to` is where standard error goes ("&1" joins it
// to the output).
// A shell command line run as it stands: its exit status and standard output.
inline ToolRun run_command(const std::string& cmd) {
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline ToolRun zavtool(const std::string& args, const std::string& stderr_to = "&1") {
  return run_command(std::string(ZAVTOOL_PATH) + " " + args + " 2>" + stderr_to);
}

}  // namespace zavtest
