// Shared by the harnesses: a scratch directory made once per process for the parsers that
// read their input from a file, and a trap that turns a broken promise into a finding.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zavfuzz {

inline const std::filesystem::path& scratch_dir() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "zavfuzz-XXXXXX").string();
    if (!::mkdtemp(t.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_dir(), ec);
    });
    return std::filesystem::path(t);
  }();
  return dir;
}

inline void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(scratch_dir() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) std::abort();
}

inline void remove_file(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(scratch_dir() / name, ec);
}

// A command line from the input: the program's name, then the NUL-separated words (16 at most).
inline std::vector<std::string> argument_words(const char* program, const std::uint8_t* data,
                                               std::size_t size) {
  std::vector<std::string> words{program};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 16; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(char(data[i]));
    }
  }
  words.push_back(word);
  return words;
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property the code under test promises does not hold.
#define ZAV_FUZZ_CHECK(cond)       \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

}  // namespace zavfuzz
