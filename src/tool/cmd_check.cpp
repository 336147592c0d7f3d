// zavtool check [DIR | --dir DIR] [--json]: reads every data file of a simulator directory and
// reports each inconsistency with its file and record; exit status 1 when there is one.
#include <cstdio>
#include <iostream>
#include <memory>

#include "tool/check_report.hpp"
#include "tool/commands.hpp"

namespace zavtool {

void register_check(CLI::App& app) {
  struct Options {
    std::string dir = ".";
    std::string dir_option;
    bool json = false;
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("check", "check the data files of a simulator directory");
  cmd->add_option("DIR", opt->dir, "the simulator directory (default: the current one)");
  cmd->add_option("--dir", opt->dir_option, "the simulator directory, as DIR");
  cmd->add_flag("--json", opt->json, "print the report as JSON");
  cmd->callback([opt, cmd] {
    if (cmd->count("--dir") != 0) {
      if (cmd->count("DIR") != 0) usage_error("check", "give the directory once: DIR or --dir DIR");
      opt->dir = opt->dir_option;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(opt->dir, ec)) {
      std::cerr << "zavtool check: " << opt->dir << " is not a directory\n";
      throw CLI::RuntimeError(2);
    }
    const check::CheckReport r = check::check_directory(opt->dir);
    if (opt->json)
      std::cout << check::report_json(r).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
    else
      std::cout << check::report_text(r);
    std::cout.flush();
    if (r.problem_count() != 0) throw CLI::RuntimeError(1);
  });
}

}  // namespace zavtool
