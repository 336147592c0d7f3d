// The simulator executable's primary-airport and control-centre records, as held in memory and
// in the export file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace zav {

inline constexpr int primary_airport_count = 26;
inline constexpr int centre_count = 10;
inline constexpr int max_runway_entries = 16;
inline constexpr int max_runway_names = 32;
inline constexpr int max_name_length = 19;  // names are 20-byte fields with their zero byte

#pragma pack(push, 1)
struct Position {
  std::int32_t east;  // 16.16 fixed-point grid value
  std::int32_t north;
  std::int16_t heading;  // 1/182 degree
};

struct RunwayEntry {
  char name[4];  // three characters and a zero byte
  std::int16_t heading;
  std::uint16_t frequency;  // frequency word
  std::int16_t length_m;
  std::int16_t east;  // grid units, no bias
  std::int16_t north;
  std::int16_t spare;
};

struct PrimaryAirport {
  char code[4];
  char name[20];
  char foreign_name[20];
  std::uint16_t frequency_2;
  std::uint16_t frequency_3;
  std::uint16_t frequency_4;
  std::uint16_t frequency_5;
  std::uint16_t frequency_1;
  std::int16_t height;  // metres
  Position first_position;
  Position second_position;
  std::int16_t runway_entry_count;
  std::int16_t runway_name_count;
  RunwayEntry runway_entries[max_runway_entries];
  char runway_names[max_runway_names][4];
  std::uint16_t name_address;  // data address of `name` in the executable
};

struct Sector {
  std::int16_t min_east;
  std::int16_t max_east;
  std::int16_t min_north;
  std::int16_t max_north;
  std::uint16_t frequency;
};

struct Centre {
  std::int16_t min_east;
  std::int16_t max_east;
  std::int16_t min_north;
  std::int16_t max_north;
  std::uint16_t sector_address;
  std::int16_t airport_index;           // in memory only
  std::uint16_t airport_name_address;   // in memory only
  Sector sectors[4];
};
#pragma pack(pop)

static_assert(sizeof(Position) == 10);
static_assert(offsetof(Position, east) == 0);
static_assert(offsetof(Position, north) == 4);
static_assert(offsetof(Position, heading) == 8);

static_assert(sizeof(RunwayEntry) == 16);
static_assert(offsetof(RunwayEntry, name) == 0);
static_assert(offsetof(RunwayEntry, heading) == 4);
static_assert(offsetof(RunwayEntry, frequency) == 6);
static_assert(offsetof(RunwayEntry, length_m) == 8);
static_assert(offsetof(RunwayEntry, east) == 10);
static_assert(offsetof(RunwayEntry, north) == 12);
static_assert(offsetof(RunwayEntry, spare) == 14);

static_assert(sizeof(PrimaryAirport) == 466);
static_assert(offsetof(PrimaryAirport, code) == 0);
static_assert(offsetof(PrimaryAirport, name) == 4);
static_assert(offsetof(PrimaryAirport, foreign_name) == 24);
static_assert(offsetof(PrimaryAirport, frequency_2) == 44);
static_assert(offsetof(PrimaryAirport, frequency_3) == 46);
static_assert(offsetof(PrimaryAirport, frequency_4) == 48);
static_assert(offsetof(PrimaryAirport, frequency_5) == 50);
static_assert(offsetof(PrimaryAirport, frequency_1) == 52);
static_assert(offsetof(PrimaryAirport, height) == 54);
static_assert(offsetof(PrimaryAirport, first_position) == 56);
static_assert(offsetof(PrimaryAirport, second_position) == 66);
static_assert(offsetof(PrimaryAirport, runway_entry_count) == 76);
static_assert(offsetof(PrimaryAirport, runway_name_count) == 78);
static_assert(offsetof(PrimaryAirport, runway_entries) == 80);
static_assert(offsetof(PrimaryAirport, runway_names) == 336);
static_assert(offsetof(PrimaryAirport, name_address) == 464);

static_assert(sizeof(Sector) == 10);
static_assert(offsetof(Sector, min_east) == 0);
static_assert(offsetof(Sector, max_east) == 2);
static_assert(offsetof(Sector, min_north) == 4);
static_assert(offsetof(Sector, max_north) == 6);
static_assert(offsetof(Sector, frequency) == 8);

static_assert(sizeof(Centre) == 54);
static_assert(offsetof(Centre, min_east) == 0);
static_assert(offsetof(Centre, max_east) == 2);
static_assert(offsetof(Centre, min_north) == 4);
static_assert(offsetof(Centre, max_north) == 6);
static_assert(offsetof(Centre, sector_address) == 8);
static_assert(offsetof(Centre, airport_index) == 10);
static_assert(offsetof(Centre, airport_name_address) == 12);
static_assert(offsetof(Centre, sectors) == 14);

using PrimaryAirports = std::array<PrimaryAirport, primary_airport_count>;
using Centres = std::array<Centre, centre_count>;

// Makes the record safe for readers that treat its text fields as C strings: every text field
// ends with a zero byte within its width and the counts are at most what the record holds.
void terminate_record_fields(PrimaryAirport& a);

}  // namespace zav
