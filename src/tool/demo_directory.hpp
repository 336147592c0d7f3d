// Writing the demo simulator directory.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tool/demo_files.hpp"

namespace zavtool::demo {

struct DemoWriteResult {
  bool ok = false;
  std::string error;
  std::vector<DemoFile> files;  // what was (or would have been) written
};

// Writes every demo file into `dir`, made when missing. Refuses, before writing anything, a
// directory that already holds one of the files unless `force` is set.
DemoWriteResult write_demo_directory(const std::filesystem::path& dir, bool force);

}  // namespace zavtool::demo
