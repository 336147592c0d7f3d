// A generated route network, the same on every run: long-range aids, short-range aids and
// waypoints spread over a square, and 26 airports inside it. The route search benchmark runs on
// the full-size one; the route search tests compare every route of a smaller one.
#pragma once
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "network/node_file.hpp"
#include "simdata/airport_table.hpp"

namespace zav::test {

struct GeneratedNetwork {
  NodeTable nodes;
  AirportTable airports{};
};

// `count` nodes over a square of +-`half` grid units: two in five are aids of range 500-1400,
// one in five an aid of range 100-490 (never a route point), the rest waypoints. Airports get
// codes "AAA" to "ZZZ".
inline GeneratedNetwork generate_network(int count = NodeTable::capacity, int half = 10000,
                                         unsigned seed = 7) {
  GeneratedNetwork n;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pos(-half, half);
  for (int i = 0; i < count && i < NodeTable::capacity; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%04d", i);
    int range = 0, freq = 0;
    if (i % 5 < 2) range = std::uniform_int_distribution<int>(500, 1400)(rng);
    else if (i % 5 == 2) range = std::uniform_int_distribution<int>(100, 490)(rng);
    if (range) freq = std::uniform_int_distribution<int>(10800, 11795)(rng);
    const int east = pos(rng), north = pos(rng);
    node_table_append(n.nodes, range ? make_aid(name, freq, false, east, north, range)
                                     : make_node(name, 0, east, north, 0));
  }
  std::string text;
  for (int a = 0; a < 26; ++a) {
    const int north = pos(rng) + 16384, east = pos(rng) + 16384;
    text += std::string(3, char('A' + a)) + " Airport " + std::to_string(a) + ") 09 27; -" +
            std::to_string(north) + " " + std::to_string(east) + " 0\n";
  }
  std::memcpy(n.airports.text.data(), text.data(), std::min(text.size(), n.airports.text.size()));
  return n;
}

}  // namespace zav::test
