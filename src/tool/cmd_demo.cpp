// zavtool demo DIR (or --dir DIR): writes a complete, invented simulator directory to try the
// program on.
#include <cstdio>
#include <memory>

#include "tool/commands.hpp"
#include "tool/demo_directory.hpp"
#include "tool/directory_lock.hpp"

namespace zavtool {

// Registers the demo command, whose callback settles on one directory, creates it, locks it and
// then has the demo files written. The lock comes after the creation, so that there is a directory
// to lock, and before the write. A failed write prints its error and exits with 1; otherwise each
// file is listed with its size.
void register_demo(CLI::App& app) {
  struct Options {
    std::string dir;
    std::string dir_option;
    bool force = false;
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd =
      app.add_subcommand("demo", "write a demo simulator directory (the same bytes every time)");
  cmd->add_option("DIR", opt->dir, "directory to write; made when missing");
  cmd->add_option("--dir", opt->dir_option, "the directory to write, as DIR");
  cmd->add_flag("--force", opt->force, "write over demo files already in DIR");
  cmd->callback([opt, cmd] {
    const bool positional = cmd->count("DIR") != 0, named = cmd->count("--dir") != 0;
    // Equal flags mean both forms or neither; the message tells the two apart.
    if (positional == named)
      usage_error("demo", positional ? "give the directory once: DIR or --dir DIR"
                                     : "DIR is required");
    if (named) opt->dir = opt->dir_option;
    std::error_code ec;
    std::filesystem::create_directories(opt->dir, ec);
    // A named local, so the lock object lives until the callback ends, past the write.
    const auto lock = lock_directory(opt->dir, "demo");
    const auto r = demo::write_demo_directory(opt->dir, opt->force);
    if (!r.ok) {
      std::fprintf(stderr, "zavtool demo: %s\n", r.error.c_str());
      throw CLI::RuntimeError(1);
    }
    for (const auto& f : r.files) std::printf("%-18s %7zu bytes\n", f.name.c_str(), f.bytes.size());
    std::printf("demo directory %s: %zu files\n", opt->dir.c_str(), r.files.size());
  });
}

}  // namespace zavtool
