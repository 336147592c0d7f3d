// Every regular file below a directory with its bytes, so that a test can compare a whole
// directory before and after (what changed, and that nothing else did).
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace zavtest {

inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[std::filesystem::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>()};
  }
  return files;
}

}  // namespace zavtest
