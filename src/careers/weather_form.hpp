// The weather panel's data record and its conversions to and from a weather block: feet,
// degrees, degrees Fahrenheit and inches of mercury on the screen; metres, 1/182 degree,
// Celsius x 256 and a scaled pressure in the record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "careers/career_record.hpp"
#include "careers/form_types.hpp"

namespace zav {

#pragma pack(push, 1)
struct WeatherFormData {
  float pressure_inhg;
  std::int16_t temperature_f;
  FormListSlot conditions;
  std::int32_t altitude_b_ft;
  std::int32_t altitude_a_ft;
  std::int16_t wind1_direction;
  std::int16_t wind1_speed;
  std::int32_t wind1_lower_ft;  // on show only when not 0; "surface" stands for 0
  std::int32_t wind1_upper_ft;
  std::int16_t wind2_direction;
  std::int16_t wind2_speed;
  std::int32_t wind2_lower_ft;
  std::int32_t wind2_upper_ft;
  std::int16_t wind3_direction;
  std::int16_t wind3_speed;
  std::int32_t wind3_lower_ft;
  std::int32_t wind3_upper_ft;
};
#pragma pack(pop)

static_assert(sizeof(WeatherFormData) == 78);
static_assert(offsetof(WeatherFormData, pressure_inhg) == 0);
static_assert(offsetof(WeatherFormData, temperature_f) == 4);
static_assert(offsetof(WeatherFormData, conditions) == 6);
static_assert(offsetof(WeatherFormData, altitude_b_ft) == 34);
static_assert(offsetof(WeatherFormData, altitude_a_ft) == 38);
static_assert(offsetof(WeatherFormData, wind1_direction) == 42);
static_assert(offsetof(WeatherFormData, wind1_speed) == 44);
static_assert(offsetof(WeatherFormData, wind1_lower_ft) == 46);
static_assert(offsetof(WeatherFormData, wind1_upper_ft) == 50);
static_assert(offsetof(WeatherFormData, wind2_direction) == 54);
static_assert(offsetof(WeatherFormData, wind2_speed) == 56);
static_assert(offsetof(WeatherFormData, wind2_lower_ft) == 58);
static_assert(offsetof(WeatherFormData, wind2_upper_ft) == 62);
static_assert(offsetof(WeatherFormData, wind3_direction) == 66);
static_assert(offsetof(WeatherFormData, wind3_speed) == 68);
static_assert(offsetof(WeatherFormData, wind3_lower_ft) == 70);
static_assert(offsetof(WeatherFormData, wind3_upper_ft) == 74);

// Pressure: inches of mercury <-> (inches - 28) x 8200 in 16 bits.
float pressure_to_inhg(std::int16_t stored);
std::int16_t pressure_from_inhg(float inhg);
// Temperature: the whole degrees Celsius of the high byte <-> degrees Fahrenheit.
std::int16_t temperature_to_fahrenheit(std::int16_t stored);
std::int16_t temperature_from_fahrenheit(std::int16_t fahrenheit);

// block -> form: every field but the conditions list, whose position to select is returned.
int weather_to_form(const WeatherBlock& block, WeatherFormData& form);

// form -> block, with `condition` the position selected in the conditions list (-1: none, the
// stored position is kept). Returns 0 when stored. An altitude outside 0-214,955 ft does not fit
// the 16-bit metres: nothing is stored and the offset in WeatherFormData of the first such
// field is returned, for the panel to put its cursor there.
int weather_from_form(const WeatherFormData& form, int condition, WeatherBlock& block);

// The offset of the first altitude of `form` that does not fit, or 0 when all fit.
int weather_form_bad_altitude(const WeatherFormData& form);

}  // namespace zav
