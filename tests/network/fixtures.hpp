// Small hand-made data for the route network tests: airport texts and node tables.
#pragma once
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "network/node_file.hpp"
#include "simdata/airport_table.hpp"

namespace zav::test {

inline AirportTable airports_from(const std::string& text) {
  AirportTable t{};
  std::memcpy(t.text.data(), text.data(), std::min(text.size(), t.text.size()));
  return t;
}

// One airport line with a biased position.
inline std::string airport_line(const std::string& code, int north, int east) {
  return code + " " + code + " Field) 09 27; -" + std::to_string(north) + " " +
         std::to_string(east) + " 0\n";
}

inline NodeTable nodes_of(std::initializer_list<NodeRecord> list) {
  NodeTable t;
  for (const auto& n : list) node_table_append(t, n);
  return t;
}

// A fresh directory under the system's temporary directory, removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavnet-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace zav::test
