// The career file "career.zav": a 2-byte header and 96 assignment records, each with three
// weather descriptions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zav {

#pragma pack(push, 1)
struct WindLayer {
  std::uint16_t direction;  // the wind blows from here; 65,536 units per circle
  std::int16_t speed;       // knots
  std::uint16_t lower;      // metres
  std::uint16_t upper;      // metres
};

struct WeatherBlock {
  std::uint8_t kept0[2];     // carried unchanged
  std::int16_t pressure;     // (inches of mercury - 28) x 8200
  std::int16_t temperature;  // degrees Celsius x 256
  std::int16_t condition;    // position in the weather sub-form's conditions list
  std::uint16_t altitude_a;  // metres
  std::uint16_t altitude_b;  // metres
  WindLayer wind[3];
  std::uint8_t kept36[96];  // carried unchanged
};

struct CareerRecord {
  std::uint8_t departure;    // airport index
  std::uint8_t destination;  // airport index
  std::int8_t month;
  std::int8_t day;
  std::int8_t hour;
  std::int8_t minute;
  std::int8_t aircraft;  // 1-based position in the aircraft list; type index + 1
  std::int32_t payload_kg;
  std::int8_t option;  // 0-based position in the form's option list
  std::int16_t number;
  std::int8_t runway;     // 0-based position in the destination's runway list
  std::uint8_t switches;  // bit 0 first switch, bit 2 second switch
  WeatherBlock departure_weather;
  WeatherBlock route_weather;
  WeatherBlock destination_weather;
  std::int32_t weight_kg;
};
#pragma pack(pop)

static_assert(sizeof(WindLayer) == 8);
static_assert(offsetof(WindLayer, direction) == 0);
static_assert(offsetof(WindLayer, speed) == 2);
static_assert(offsetof(WindLayer, lower) == 4);
static_assert(offsetof(WindLayer, upper) == 6);

static_assert(sizeof(WeatherBlock) == 132);
static_assert(offsetof(WeatherBlock, kept0) == 0);
static_assert(offsetof(WeatherBlock, pressure) == 2);
static_assert(offsetof(WeatherBlock, temperature) == 4);
static_assert(offsetof(WeatherBlock, condition) == 6);
static_assert(offsetof(WeatherBlock, altitude_a) == 8);
static_assert(offsetof(WeatherBlock, altitude_b) == 10);
static_assert(offsetof(WeatherBlock, wind) == 12);
static_assert(offsetof(WeatherBlock, kept36) == 36);

static_assert(sizeof(CareerRecord) == 416);
static_assert(offsetof(CareerRecord, departure) == 0);
static_assert(offsetof(CareerRecord, destination) == 1);
static_assert(offsetof(CareerRecord, month) == 2);
static_assert(offsetof(CareerRecord, day) == 3);
static_assert(offsetof(CareerRecord, hour) == 4);
static_assert(offsetof(CareerRecord, minute) == 5);
static_assert(offsetof(CareerRecord, aircraft) == 6);
static_assert(offsetof(CareerRecord, payload_kg) == 7);
static_assert(offsetof(CareerRecord, option) == 11);
static_assert(offsetof(CareerRecord, number) == 12);
static_assert(offsetof(CareerRecord, runway) == 14);
static_assert(offsetof(CareerRecord, switches) == 15);
static_assert(offsetof(CareerRecord, departure_weather) == 16);
static_assert(offsetof(CareerRecord, route_weather) == 148);
static_assert(offsetof(CareerRecord, destination_weather) == 280);
static_assert(offsetof(CareerRecord, weight_kg) == 412);

inline constexpr int career_assignments = 96;
inline constexpr std::size_t career_header_size = 2;
inline constexpr std::size_t career_records_size = career_assignments * sizeof(CareerRecord);
inline constexpr std::size_t career_file_size = career_header_size + career_records_size;
static_assert(career_file_size == 39938);

// Offset of assignment `number` (1-96) in the working copy (records without the header) and in
// "career.zav" itself.
inline constexpr std::size_t career_record_offset(int number) {
  return std::size_t(number - 1) * sizeof(CareerRecord);
}
inline constexpr std::size_t career_file_offset(int number) {
  return career_header_size + career_record_offset(number);
}

// Assignment `number` (1-96) of a working copy; nullopt when the number is outside 1-96 or the
// copy is too short to hold it.
std::optional<CareerRecord> read_assignment(std::span<const std::uint8_t> working_copy, int number);
// Writes the record back into the working copy; false when it does not fit there.
bool write_assignment(std::span<std::uint8_t> working_copy, int number, const CareerRecord& rec);

// The bytes of a whole "career.zav": the header followed by the 96 records.
std::vector<std::uint8_t> career_file_image(
    const std::array<CareerRecord, career_assignments>& recs, std::uint16_t header = 0);

}  // namespace zav
