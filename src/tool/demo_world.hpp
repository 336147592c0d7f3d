// The invented world of the demo directory: airports, radio aids and waypoints, the route pairs
// and the control centres, all made here from fixed tables and one fixed number generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "network/node_file.hpp"

namespace zavtool::demo {

// A small generator with a fixed seed, so every run gives the same world.
class DemoRandom {
 public:
  explicit DemoRandom(std::uint32_t seed) : s_(seed) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int in(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }

 private:
  std::uint32_t s_;
};

struct DemoRunway {
  std::string name;  // "09", "27L"
  int heading = 0;   // degrees true
  int ils = 0;       // ILS frequency in 10 kHz units, 0 without
};

struct DemoAirport {
  std::string code;     // three letters
  std::string city;     // the simulator's short name (the primary table holds 254 bytes of names)
  std::string field;    // the part in parentheses
  std::string foreign;  // name in the second language
  int north = 0, east = 0;  // grid units, no bias
  int elevation_ft = 0;
  std::vector<DemoRunway> runways;  // both ends of every runway
  int length_m = 0;                 // of the main runway
  std::string comment;              // after ";" on the airport line, may be empty
  int aid_range = 0;                // > 0: a radio aid named with the airport's code
  int aid_frequency = 0;
};

inline constexpr int kAirports = 30;
inline constexpr int kPrimary = 26;
// The two island airports lie beyond the aids of the mainland: only stored routes reach them.
inline constexpr int kIslandFirst = 24;

const std::vector<DemoAirport>& demo_airports();

// The node table, sorted by name.
zav::NodeTable demo_nodes();

enum class PairKind { none, stored, stored_reverse, computed };
struct StoredPair {
  int from, to;
  bool both;          // the reverse pair reads the same record backwards
  int reverse_entry;  // the reverse pair's entry when `both` is false: 0 or 0xFFFF
};
const std::vector<StoredPair>& demo_stored_pairs();
// What the index says for (from, to), 0-25 each.
PairKind demo_pair_kind(int from, int to);

// Grid rectangle of every centre, its airport and sector frequencies.
struct DemoCentre {
  int min_north, max_north, min_east, max_east;
  int airport;
  int frequencies[4];
};
std::vector<DemoCentre> demo_centres();

}  // namespace zavtool::demo
