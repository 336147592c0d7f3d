// The demo's career and pilot: 96 assignments that chain from airport to airport on routable
// pairs with every aircraft type, and the pilot "DEMO" with 30 assignments flown.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "careers/career_record.hpp"
#include "careers/pilot_records.hpp"
#include "tool/demo_files.hpp"
#include "tool/demo_world.hpp"

namespace zavtool::demo {
namespace {

// Builds the career file, the pilot's log and the pilot's summary as byte images. One seeded
// generator produces the chain of assignments, and the log is derived from that same chain, so the
// logged flights match the career's airports, dates and aircraft. The summary draws its scores
// from a seed of its own and is tied to the log only by the shared counts and the numbers of the
// aborted flights. Because the seeds are fixed, the order of the random draws is part of the
// result: adding or moving one changes the values drawn after it.
constexpr int kFlown = 30;       // assignments with a result; the pilot is on the next one
constexpr int kAdditional = 10;  // further results outside the career
constexpr const char* type_names[5] = {"B737", "B767", "B747", "A320", "S360"};
constexpr const char* type_short[5] = {"73", "76", "74", "32", "36"};

// Aircraft of assignment n: every type comes round, the small one more often on short legs.
constexpr int type_cycle[12] = {0, 3, 1, 4, 0, 2, 3, 4, 1, 0, 2, 3};

// Keeps the last two digits, padded with a zero: 7 gives "07" and 123 gives "23". Expects a value
// that is not negative.
std::string two(int v) {
  return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
}

int grid_distance(int from, int to) {
  const auto& a = demo_airports();
  return int(std::hypot(double(a[std::size_t(from)].north - a[std::size_t(to)].north),
                        double(a[std::size_t(from)].east - a[std::size_t(to)].east)));
}

// Distances are in grid units and the bands overlap: 2550 suits every type but the B747, 5000
// every type but the S360. A type without a case here gets the default band.
bool fits(int type, int distance) {
  switch (type) {
    case 4:
      return distance < 2600;  // S360: up to about 360 nautical miles
    case 2:
      return distance > 4000;  // B747: the long legs
    case 1:
      return distance > 2500;
    default:
      return distance > 1000;
  }
}

zav::WindLayer wind(DemoRandom& rng, int base_dir, int speed_lo, int speed_hi, int lower,
                    int upper) {
  zav::WindLayer w{};
  // Adding 360 before the remainder keeps a negative sum in range. The stored unit is 182 per
  // degree, so the largest value, 359 * 182 = 65338, still fits 16 bits.
  w.direction = std::uint16_t(((base_dir + rng.in(-30, 30) + 360) % 360) * 182);
  w.speed = std::int16_t(rng.in(speed_lo, speed_hi));
  w.lower = std::uint16_t(lower);
  w.upper = std::uint16_t(upper);
  return w;
}

// Surface weather with low wind layers, or en-route weather with layers at cruise altitudes.
zav::WeatherBlock weather(DemoRandom& rng, int month, int prevailing, bool en_route) {
  zav::WeatherBlock b{};
  const double inches = 29.45 + rng.in(0, 95) / 100.0;
  // The draw spans 29.45 to 30.40 inches, stored as the excess over 28 times 8200: 29.45 gives
  // 11890 and 30.40 about 19680, both within a signed 16-bit value.
  b.pressure = std::int16_t(std::trunc((inches - 28.0) * 8200.0));
  const int summer = 12 - 2 * std::abs(month - 7);  // -=10 in January, 12 in July
  // The seasonal part runs from 0 in month 1 to 12 in month 7, so surface air lies between 8 + 0 -
  // 4 = 4 and 8 + 12 + 6 = 26 degrees. En-route air ignores the month and stays between -40 and
  // -32.
  const int celsius = en_route ? -40 + rng.in(0, 8) : 8 + summer + rng.in(-4, 6);
  b.temperature = std::int16_t(celsius * 256);
  b.condition = std::int16_t(rng.in(0, 3));
  b.altitude_a = std::uint16_t(rng.in(3, 25) * 100);
  // Built on altitude_a, so it is at least 500 above it.
  b.altitude_b = std::uint16_t(b.altitude_a + rng.in(5, 30) * 100);
  if (en_route) {
    b.wind[0] = wind(rng, prevailing, 10, 30, 0, 4500);
    b.wind[1] = wind(rng, prevailing, 30, 70, 4500, 8500);
    b.wind[2] = wind(rng, prevailing, 60, 130, 8500, 12500);
  } else {
    b.wind[0] = wind(rng, prevailing, 3, 25, 0, 1500);
    b.wind[1] = wind(rng, prevailing, 15, 40, 1500, 4500);
    b.wind[2] = wind(rng, prevailing, 25, 60, 4500, 9000);
  }
  return b;
}

// The runway end that points most nearly into the wind.
int landing_runway(const DemoAirport& a, const zav::WeatherBlock& w) {
  // Undoes the scaling by 182 done in wind() to get whole degrees again; only the lowest layer
  // counts for landing.
  const int from = w.wind[0].direction / 182;
  int best = 0, best_diff = 999;
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    int d = std::abs(a.runways[i].heading - from) % 360;
    // Takes the shorter way round the compass: heading 350 against wind from 10 differs by 340,
    // which becomes 20. On a tie the earlier runway stays.
    d = std::min(d, 360 - d);
    if (d < best_diff) best_diff = d, best = int(i);
  }
  return best;
}

// Each call starts from the same seed and returns the same records, which lets the career file and
// the log call it separately and still agree.
std::array<zav::CareerRecord, zav::career_assignments> assignments() {
  DemoRandom rng(0x1D3A5E71u);
  const auto& airports = demo_airports();
  std::array<zav::CareerRecord, zav::career_assignments> recs{};
  int at = 0, month = 3, day = 1;
  for (int n = 1; n <= zav::career_assignments; ++n) {
    const int type = type_cycle[(n - 1) % 12];
    // Destinations the route list can give a route to; the aircraft's band first.
    std::vector<int> choice, any;
    for (int to = 0; to < kPrimary; ++to)
      if (demo_pair_kind(at, to) != PairKind::none) {
        any.push_back(to);
        if (fits(type, grid_distance(at, to))) choice.push_back(to);
      }
    // When no destination suits the aircraft's band, the chain goes on with any routable one, so
    // each airport it reaches needs at least one.
    if (choice.empty()) choice = any;
    const int to = choice[std::size_t(rng.in(0, int(choice.size()) - 1))];

    zav::CareerRecord& r = recs[std::size_t(n - 1)];
    r.departure = std::uint8_t(at);
    r.destination = std::uint8_t(to);
    r.month = std::int8_t(month);
    r.day = std::int8_t(day);
    r.hour = std::int8_t(rng.in(6, 21));
    r.minute = std::int8_t(5 * rng.in(0, 11));
    // Stored counting from 1; pilot_log_image subtracts the 1 again before it indexes the type
    // names.
    r.aircraft = std::int8_t(type + 1);
    static constexpr int payload_lo[5] = {6000, 18000, 35000, 8000, 1200};
    static constexpr int payload_hi[5] = {16000, 36000, 90000, 19000, 3300};
    // Drawing in hundreds keeps the payload a multiple of 100 kg.
    r.payload_kg = rng.in(payload_lo[type] / 100, payload_hi[type] / 100) * 100;
    r.option = std::int8_t(n % 3);
    r.number = std::int16_t(100 + 7 * n);
    // The two bits follow separate cycles and can meet: assignment 17 has both and gets 0x05.
    r.switches = std::uint8_t((n % 4 == 1 ? 0x01 : 0) | (n % 5 == 2 ? 0x04 : 0));
    const int prevailing = 250 + rng.in(-40, 40);
    r.departure_weather = weather(rng, month, prevailing, false);
    r.route_weather = weather(rng, month, prevailing, true);
    r.destination_weather = weather(rng, month, prevailing, false);
    r.runway = std::int8_t(landing_runway(airports[std::size_t(to)], r.destination_weather));
    r.weight_kg = r.payload_kg / 5 + 100 * rng.in(0, 20);

    // The next assignment departs from where this one landed.
    at = to;
    day += rng.in(2, 4);
    // Months are cut to 28 days, so every date exists in any month: day 27 plus 4 becomes day 3 of
    // the next. December leads back to January.
    if (day > 28) {
      day -= 28;
      month = month == 12 ? 1 : month + 1;
    }
  }
  return recs;
}

}  // namespace

std::vector<std::uint8_t> career_image() {
  return zav::career_file_image(assignments(), 0x0060);
}

std::vector<std::uint8_t> pilot_log_image() {
  DemoRandom rng(0x6B2C0F19u);
  const auto recs = assignments();
  const auto& airports = demo_airports();
  std::vector<zav::LogEntry> log;
  auto entry = [&](int month, int day, int from, int to, int type, const std::string& remark) {
    zav::LogEntry e{};
    zav::set_log_text(e.text1, two(day) + "." + two(month) + ".95");
    // At 3100 grid units an hour plus a fixed 25 minutes, a distance of 3100 gives 85 minutes,
    // logged as "1:25".
    const int minutes = 25 + grid_distance(from, to) * 60 / 3100;  // about 430 knots block to block
    zav::set_log_text(e.text2, std::to_string(minutes / 60) + ":" + two(minutes % 60));
    zav::set_log_text(e.text3, airports[std::size_t(from)].code);
    zav::set_log_text(e.text4, airports[std::size_t(to)].code);
    zav::set_log_text(e.text5, type_short[type]);
    zav::set_log_text(e.text6, std::string(type_names[type]) + " " + remark);
    log.push_back(e);
  };
  static const char* remarks[] = {"smooth ride",     "crosswind landing", "holding 10 min",
                                  "ILS in rain",     "night flight",      "light chop",
                                  "visual approach", "delayed start"};
  for (int n = 1; n <= kFlown; ++n) {
    const zav::CareerRecord& r = recs[std::size_t(n - 1)];
    // These two numbers must match the ones in pilot_summary_image, which gives the same flights a
    // failed result.
    const bool aborted = n == 7 || n == 19;
    entry(r.month, r.day, r.departure, r.destination, r.aircraft - 1,
          aborted ? "returned, engine fault" : remarks[rng.in(0, 7)]);
  }
  for (int j = 0; j < kAdditional; ++j) {
    const int from = rng.in(0, kIslandFirst - 1);
    int to = rng.in(0, kIslandFirst - 1);
    // A flight to its own departure airport is moved five places on, wrapping within the airports
    // before kIslandFirst.
    if (to == from) to = (to + 5) % kIslandFirst;
    // The dates are the odd days from 1 to 19 December, later than the career flights, which start
    // in March and reach July at the latest.
    entry(12, 1 + 2 * j, from, to, j % 5, "training");
  }
  return zav::log_file_image(log);
}

std::vector<std::uint8_t> pilot_summary_image() {
  DemoRandom rng(0x4E8D2A63u);
  zav::CareerSummary s = zav::empty_summary();
  s.current_assignment = kFlown + 1;
  s.additional_count = kAdditional;
  s.value4 = 7385;
  s.value8 = 1200;
  s.flags = 0x05;
  s.value12 = 3;
  s.value14 = 12;
  for (int n = 1; n <= kFlown; ++n) {
    zav::ResultTriple& t = s.results[n - 1];
    if (n == 7 || n == 19) {
      // An aborted flight takes no draws, so the scores of the following flights depend on which
      // flights are aborted.
      t = {-1, 0, 0};
      continue;
    }
    t.a = std::int8_t(rng.in(55, 99));
    t.b = std::int8_t(rng.in(40, 99));
    t.c = std::int8_t(rng.in(0, 20));
  }
  for (int j = 0; j < kAdditional; ++j)
    s.additional[j] = {std::int8_t(rng.in(50, 95)), std::int8_t(rng.in(40, 90)),
                       std::int8_t(rng.in(0, 15))};
  std::vector<std::uint8_t> out(sizeof s);
  // The file is the struct's memory as it stands, so the layout of CareerSummary is the file
  // format.
  std::memcpy(out.data(), &s, sizeof s);
  return out;
}

}  // namespace zavtool::demo
