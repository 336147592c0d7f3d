// The demo world: 30 invented airports on a mainland and an island, a jittered net of radio aids
// and waypoints over them, the stored route pairs and ten control centres.
#include "tool/demo_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace zavtool::demo {
namespace {

struct AirportRow {
  const char* code;
  const char* city;
  const char* field;
  const char* foreign;
  int north, east, elevation_ft;
  const char* runways;  // runway ends, blank separated
  int ils_ends;         // the first ends carry an ILS
  int length_m;
  const char* comment;
  int aid_range, aid_frequency;
};

// Positions in grid units without the bias; the mainland spans about 1,000 by 1,250 nautical miles.
constexpr AirportRow airport_rows[kAirports] = {
    {"XCV", "Corvalen", "Central", "Korvalen Zentral", 200, -300, 120, "09L 27R 09R 27L", 3, 3600,
     "main hub", 900, 11430},
    {"QMR", "Maresto", "Harbour", "Maresto Hafen", 2600, -3100, 15, "05 23 16 34", 2, 2800,
     "coastal, fog in autumn", 700, 11210},
    {"ZTV", "Tolvika", "North", "Tolwika Nord", 3100, 1200, 840, "12 30", 2, 2500, "", 300, 10980},
    {"XBV", "Brenvald", "Lakeside", "Brenwald am See", -1800, -2600, 410, "08 26", 2, 2700, "", 0,
     0},
    {"QAV", "Aurevik", "Intl", "Aurewik", 900, 3400, 260, "03 21 13 31", 3, 3200, "second hub", 800,
     11340},
    {"ZDM", "Dunmarra", "South", "Dunmarra Sued", -3000, 600, 55, "18 36", 1, 2300, "", 0, 0},
    {"XEV", "Elvenor", "Heights", "Elwenor Hoehe", 1700, -1400, 1950, "11 29", 2, 2600,
     "high field", 0, 0},
    {"QGV", "Galvoro", "Valley", "Galworo Tal", -1200, 1700, 720, "07 25", 2, 2400, "", 0, 0},
    {"ZIS", "Isterno", "Airfield", "Isterno Flugfeld", 3300, -1000, 330, "15 33", 1, 2200, "", 0,
     0},
    {"XJV", "Jorvasa", "Bay", "Jorwasa Bucht", -2600, -4200, 20, "02 20", 2, 2900, "sea approach",
     0, 0},
    {"QKM", "Kelmora", "West", "Kelmora West", -400, -4300, 95, "10 28", 2, 2500, "", 0, 0},
    {"ZNV", "Nervola", "Field", "Nerwola", 1500, 1000, 610, "06 24", 2, 2700, "", 0, 0},
    {"XOK", "Ondraka", "Coast", "Ondraka Kueste", -3300, 3300, 35, "13 31", 1, 2400, "", 350,
     10870},
    {"QPL", "Pellanor", "Ridge", "Pellanor Grat", 2300, 4300, 1320, "04 22", 2, 2600, "", 600,
     11560},
    {"ZQV", "Quivara", "East", "Quiwara Ost", -200, 4500, 40, "17 35", 2, 2800, "ferry port nearby",
     0, 0},
    {"XRV", "Rostava", "Plains", "Rostawa Ebene", -1500, -500, 480, "09 27", 2, 3000, "", 0, 0},
    {"QSV", "Selvane", "Regional", "Selwane", 3400, 3300, 760, "01 19", 1, 2100, "", 0, 0},
    {"ZUB", "Umbrisa", "Moor", "Umbrisa Moor", -2200, 2600, 180, "14 32", 2, 2500, "", 0, 0},
    {"XVK", "Varneck", "Intl", "Warneck", 600, -2100, 350, "07 25 12 30", 2, 3100, "", 0, 0},
    {"QWD", "Wendaro", "Point", "Wendaro Spitze", -3400, -1800, 10, "05 23", 1, 2200, "", 0, 0},
    {"ZYM", "Yllmara", "Forest", "Yllmara Wald", 1200, -4400, 290, "16 34", 2, 2400, "", 0, 0},
    {"XZR", "Zerova", "Central", "Zerowa Mitte", -700, 600, 520, "04 22", 2, 2900, "", 0, 0},
    {"QHV", "Halvenna", "Hills", "Halwenna Berge", 2800, 2400, 1480, "10 28", 1, 2300, "", 0, 0},
    {"ZCT", "Castrelo", "Old Town", "Kastrelo Altstadt", -2800, -800, 150, "02 20", 2, 2500, "", 0,
     0},
    {"XFH", "Farholm", "Island", "Farholm Insel", -5300, 5600, 25, "11 29", 2, 2400,
     "island, ferry to Quivara", 400, 11080},
    {"QSK", "Skerrin", "Point", "Skerrin Spitze", -5900, 6300, 15, "08 26", 1, 1900, "island", 0,
     0},
    {"ZLM", "Lindmoor", "Field", "", -900, -3100, 640, "03 21", 0, 1800, "private field", 250,
     10920},
    {"XMV", "Miravel", "Glider Field", "", 3700, -2300, 980, "12 30", 0, 1200, "", 0, 0},
    {"QTN", "Tarnell", "Strip", "", -2000, 4400, 70, "18 36", 0, 1500, "grass runway", 0, 0},
    {"ZBK", "Briskar", "Airpark", "", 900, 2200, 560, "06 24", 0, 1600, "", 0, 0},
};

std::vector<std::string> words(const char* s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::vector<DemoAirport> build_airports() {
  std::vector<DemoAirport> out;
  int ils = 10910;
  for (const AirportRow& r : airport_rows) {
    DemoAirport a;
    a.code = r.code;
    a.city = r.city;
    a.field = r.field;
    a.foreign = r.foreign;
    a.north = r.north;
    a.east = r.east;
    a.elevation_ft = r.elevation_ft;
    a.length_m = r.length_m;
    a.comment = r.comment;
    a.aid_range = r.aid_range;
    a.aid_frequency = r.aid_frequency;
    int k = 0;
    for (const std::string& w : words(r.runways)) {
      DemoRunway rw;
      rw.name = w;
      rw.heading = std::stoi(w.substr(0, 2)) * 10 % 360;
      if (k++ < r.ils_ends) {
        rw.ils = ils;
        ils = ils >= 11190 ? 10910 : ils + 20;  // ILS channels on odd tenths of 108-112 MHz
      }
      a.runways.push_back(rw);
    }
    out.push_back(std::move(a));
  }
  return out;
}

constexpr const char* consonants = "BDFGKLMNPRSTVZ";
constexpr const char* vowels = "AEIOU";

std::string ident(DemoRandom& rng) {
  std::string s;
  for (int i = 0; i < 3; ++i) s.push_back(char('A' + rng.in(0, 25)));
  return s;
}

std::string waypoint_name(DemoRandom& rng) {
  std::string s;
  for (int i = 0; i < 5; ++i)
    s.push_back(i % 2 == 0 ? consonants[rng.in(0, 13)] : vowels[rng.in(0, 4)]);
  return s;
}

class NodeMaker {
 public:
  NodeMaker() {
    for (const DemoAirport& a : demo_airports()) used_.insert(a.code);
  }
  std::string unique(DemoRandom& rng, bool is_waypoint) {
    for (;;) {
      std::string n = is_waypoint ? waypoint_name(rng) : ident(rng);
      if (used_.insert(n).second) return n;
    }
  }
  std::string reserve(std::string n) {
    used_.insert(n);
    return n;
  }
  void add(const zav::NodeRecord& r) { nodes_.push_back(r); }
  std::vector<zav::NodeRecord>& nodes() { return nodes_; }

 private:
  std::set<std::string> used_;
  std::vector<zav::NodeRecord> nodes_;
};

// A VHF aid frequency in 10 kHz units, 108.00-117.95 MHz on 50 kHz steps.
int vhf(DemoRandom& rng) {
  return 10800 + 5 * rng.in(0, 199);
}

}  // namespace

const std::vector<DemoAirport>& demo_airports() {
  static const std::vector<DemoAirport> airports = build_airports();
  return airports;
}

zav::NodeTable demo_nodes() {
  DemoRandom rng(0x2A5F1C3Bu);
  NodeMaker m;
  const auto& airports = demo_airports();

  // Airports whose code is also an aid on the field.
  for (const DemoAirport& a : airports)
    if (a.aid_range > 0)
      m.add(
          zav::make_aid(a.code, a.aid_frequency, a.aid_range > 490, a.east, a.north, a.aid_range));

  // The long-range net of the mainland: ranges above 490 grid units make these route points.
  for (int north = -3800; north <= 4100; north += 900)
    for (int east = -4800; east <= 4900; east += 900) {
      const int n = north + rng.in(-180, 180), e = east + rng.in(-180, 180);
      m.add(zav::make_aid(m.unique(rng, false), vhf(rng), rng.in(0, 2) == 0, e, n,
                          rng.in(780, 1000)));
    }
  // Every mainland airport without an aid of its own has a long-range one close by, so a route
  // can be computed from it.
  for (const DemoAirport& a : airports) {
    if (a.aid_range > 490 || a.north < -4700) continue;
    // A little way towards the middle of the mainland.
    const double d = std::hypot(double(a.north), double(a.east));
    const int n = a.north - int(std::lround(a.north / d * 250)) + rng.in(-60, 60);
    const int e = a.east - int(std::lround(a.east / d * 250)) + rng.in(-60, 60);
    m.add(zav::make_aid(m.unique(rng, false), vhf(rng), true, e, n, rng.in(620, 800)));
  }
  // Neighbouring airports get an aid halfway, so that their route passes one too.
  for (int i = 0; i < kIslandFirst; ++i)
    for (int j = i + 1; j < kIslandFirst; ++j) {
      const DemoAirport &a = airports[std::size_t(i)], &b = airports[std::size_t(j)];
      const int n = (a.north + b.north) / 2, e = (a.east + b.east) / 2;
      const double d = std::hypot(double(a.north - b.north), double(a.east - b.east));
      if (d > 1700) continue;
      const bool near =
          std::any_of(m.nodes().begin(), m.nodes().end(), [&](const zav::NodeRecord& x) {
            return x.range > 490 && x.range > d / 2 + 260 &&
                   std::hypot(double(x.north - n), double(x.east - e)) < 250;
          });
      if (!near)
        m.add(zav::make_aid(m.unique(rng, false), vhf(rng), false, e + rng.in(-40, 40),
                            n + rng.in(-40, 40), int(d * 0.5) + rng.in(150, 250)));
    }
  // The island's own long-range aid, out of reach of the mainland net.
  m.add(zav::make_aid(m.reserve("FRH"), 11650, true, 5900, -5600, 600));

  // Short-range aids near the airports and a few on their own: below the 490 floor, so the route
  // search passes them by.
  for (const DemoAirport& a : airports) {
    if (a.aid_range > 0) continue;
    const int count = a.runways.size() > 2 ? 2 : 1;
    for (int i = 0; i < count; ++i)
      m.add(zav::make_aid(m.unique(rng, false), vhf(rng), false, a.east + rng.in(-200, 200),
                          a.north + rng.in(-200, 200), rng.in(120, 450)));
  }
  for (int i = 0; i < 24; ++i)
    m.add(zav::make_aid(m.unique(rng, false), vhf(rng), rng.in(0, 3) == 0, rng.in(-4700, 4800),
                        rng.in(-3800, 4100), rng.in(150, 480)));

  // Waypoints without aids: a finer net over the mainland and a chain out to the island.
  for (int north = -3900; north <= 4200; north += 620)
    for (int east = -4900; east <= 5000; east += 620) {
      const int n = north + rng.in(-150, 150), e = east + rng.in(-150, 150);
      m.add(zav::make_node(m.unique(rng, true), 0, e, n, 0));
    }
  const struct {
    int from, to;
    double t;
  } chain[] = {{0, 24, 0.82}, {0, 24, 0.91}, {14, 25, 0.75}, {14, 25, 0.88}};
  for (const auto& c : chain) {
    const DemoAirport &a = airports[std::size_t(c.from)], &b = airports[std::size_t(c.to)];
    const int n = a.north + int(std::lround((b.north - a.north) * c.t)) + rng.in(-30, 30);
    const int e = a.east + int(std::lround((b.east - a.east) * c.t)) + rng.in(-30, 30);
    m.add(zav::make_node(m.unique(rng, true), 0, e, n, 0));
  }

  // Every airport without an aid of its own is a waypoint at its field, so that the stored
  // routes begin and end at their airports.
  for (const DemoAirport& a : airports)
    if (a.aid_range == 0) m.add(zav::make_node(a.code, 0, a.east, a.north, 0));

  auto& nodes = m.nodes();
  std::sort(nodes.begin(), nodes.end(), [](const zav::NodeRecord& a, const zav::NodeRecord& b) {
    return std::memcmp(a.name, b.name, 5) < 0;
  });
  zav::NodeTable table;
  for (const auto& n : nodes) zav::node_table_append(table, n);
  return table;
}

const std::vector<StoredPair>& demo_stored_pairs() {
  // Indexes into demo_airports(). `both` pairs let the reverse direction read the record backwards.
  static const std::vector<StoredPair> pairs = {
      {0, 24, true, 0},       // Corvalen - Farholm (island)
      {24, 25, true, 0},      // Farholm - Skerrin (island)
      {14, 25, true, 0},      // Quivara - Skerrin
      {0, 1, true, 0},        // Corvalen - Maresto
      {0, 2, false, 0},       // Corvalen - Tolvika; back is computed
      {4, 3, true, 0},        // Aurevik - Brenvald
      {5, 8, true, 0},        // Dunmarra - Isterno
      {9, 13, true, 0},       // Jorvasa - Pellanor
      {6, 7, false, 0xFFFF},  // Elvenor - Galvoro; no way back
      {16, 12, true, 0},      // Selvane - Ondraka
      {11, 23, false, 0},     // Nervola - Castrelo
      {0, 10, true, 0},       // Corvalen - Kelmora
      {20, 21, true, 0},      // Yllmara - Zerova
  };
  return pairs;
}

PairKind demo_pair_kind(int from, int to) {
  for (const StoredPair& p : demo_stored_pairs()) {
    if (p.from == from && p.to == to) return PairKind::stored;
    if (p.from == to && p.to == from) {
      if (p.both) return PairKind::stored_reverse;
      return p.reverse_entry == 0 ? PairKind::computed : PairKind::none;
    }
  }
  if (from == to || from >= kIslandFirst || to >= kIslandFirst) return PairKind::none;
  return PairKind::computed;
}

std::vector<DemoCentre> demo_centres() {
  // Five columns by two rows over the mainland; the south-eastern centre reaches out over the
  // island. Each is named after an airport inside it.
  std::vector<DemoCentre> out;
  const int edges[] = {-5200, -3120, -1040, 1040, 3120, 5200};
  const int airports_south[] = {9, 3, 15, 17, 12};  // Jorvasa, Brenvald, Rostava, Umbrisa, Ondraka
  const int airports_north[] = {1, 18, 0, 11, 4};   // Maresto, Varneck, Corvalen, Nervola, Aurevik
  int freq = 12005;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 5; ++col) {
      DemoCentre c{};
      c.min_north = row == 0 ? -4000 : 1;
      c.max_north = row == 0 ? 0 : 4400;
      c.min_east = edges[col] + (col == 0 ? 0 : 1);
      c.max_east = edges[col + 1];
      if (row == 0 && col == 4) {
        c.min_north = -6500;
        c.max_east = 7000;
      }
      c.airport = row == 0 ? airports_south[col] : airports_north[col];
      for (int& f : c.frequencies) {
        f = freq;
        freq += 35;
      }
      out.push_back(c);
    }
  return out;
}

}  // namespace zavtool::demo
