// Small hand-made data for the route network tests: airport texts and node tables.
#pragma once
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

// A route file whose only record (the pair from -> to, stored from `start` to `end`) holds
// `points` points in two groups, "J1" with up to 60 and "J2" with the rest, written byte by byte
// so that it may hold more than the editor would store. Point i is named P1 to P5 in turn, with
// course 2 x (i mod 100).
inline std::vector<std::uint8_t> route_file_with_points(int from, int to, const std::string& start,
                                                        const std::string& end, int points) {
  std::vector<std::uint8_t> img(1352, 0xFF);
  const std::size_t at = img.size();
  img[std::size_t(2 * (from * 26 + to))] = std::uint8_t(at);
  img[std::size_t(2 * (from * 26 + to) + 1)] = std::uint8_t(at >> 8);
  img.insert(img.end(), start.begin(), start.end());
  img.insert(img.end(), end.begin(), end.end());
  img.push_back(2);
  int i = 0;
  const int first = std::min(points, 60);
  for (const auto& [name, n] : {std::pair{"J1", first}, {"J2", points - first}}) {
    img.insert(img.end(), name, name + 3);  // with its NUL
    img.push_back(std::uint8_t(n));
    for (int k = 0; k < n; ++k, ++i) {
      const char p[5] = {'P', char('1' + i % 5), 0, 0, 0};
      img.insert(img.end(), p, p + 5);
      img.push_back(std::uint8_t(i % 100));
    }
  }
  return img;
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
