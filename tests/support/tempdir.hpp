// A scratch directory for one test, removed afterwards, with small file helpers.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zavtest {

// Owns a uniquely named directory from construction to destruction. Its helpers take names
// relative to that directory and move whole files as raw bytes. Copying is disabled, since two
// owners would both delete the same directory.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    std::string t = (std::filesystem::temp_directory_path() / "zavtest-XXXXXX").string();
    path_ = ::mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

  void write(std::string_view name, std::string_view bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes can be read back at
    // once. An existing file is replaced.
    std::ofstream(path_ / std::string(name), std::ios::binary).write(bytes.data(), long(bytes.size()));
  }
  void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string read(std::string_view name) const {
    std::ifstream in(path_ / std::string(name), std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(std::string_view name) const { return std::filesystem::exists(path_ / std::string(name)); }
  // Names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (auto& e : std::filesystem::directory_iterator(path_)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zavtest
