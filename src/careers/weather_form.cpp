// Weather block <-> weather panel conversions. The constants are held as the stored records
// have always been read: 1/8200 rounded to single precision, 3.28 and 1/3.28 as doubles, with
// extended-precision intermediates and truncation.
#include "careers/weather_form.hpp"

#include <algorithm>

#include "careers/units.hpp"
#include "common/kept_value.hpp"

namespace zav {
namespace {

constexpr float pressure_factor = 0.00012195121962577105f;
// The panel shows the pressure with two decimals.
constexpr SameAtDecimals same_pressure{2};

std::uint16_t kept_metres(std::uint16_t stored, std::int32_t feet) {
  return kept_value(stored, feet, metres_to_feet, feet_to_metres);
}

std::uint16_t kept_direction(std::uint16_t stored, std::int16_t degrees) {
  return kept_value(stored, int(degrees), heading_to_degrees, degrees_to_heading);
}

}  // namespace

float pressure_to_inhg(std::int16_t stored) {
  return static_cast<float>(
      static_cast<long double>(stored) * static_cast<long double>(pressure_factor) + 28.0L);
}

// The panel takes 24.00 to 32.00, what the stored range shows at two decimals; the ends of that
// range give the stored extremes, which show as typed, rather than a value that wraps round.
std::int16_t pressure_from_inhg(float inhg) {
  const std::int32_t v = trunc32((static_cast<long double>(inhg) - 28.0L) * 8200.0L);
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}

// Both ways to the nearest degree, below zero as above it.
std::int16_t temperature_to_fahrenheit(std::int16_t stored) {
  const int celsius = std::int8_t(std::uint16_t(stored) >> 8);
  return std::int16_t(divide_nearest(std::int64_t(celsius) * 9, 5) + 32);
}

std::int16_t temperature_from_fahrenheit(std::int16_t fahrenheit) {
  const std::uint8_t q = std::uint8_t(divide_nearest((std::int64_t(fahrenheit) - 32) * 5, 9));
  return std::int16_t(std::uint16_t(q << 8));
}

int weather_to_form(const WeatherBlock& block, WeatherFormData& form) {
  form.pressure_inhg = pressure_to_inhg(block.pressure);
  form.temperature_f = temperature_to_fahrenheit(block.temperature);
  form.altitude_b_ft = metres_to_feet(block.altitude_b);
  form.altitude_a_ft = metres_to_feet(block.altitude_a);
  form.wind1_lower_ft = metres_to_feet(block.wind[0].lower);
  form.wind1_upper_ft = metres_to_feet(block.wind[0].upper);
  form.wind2_lower_ft = metres_to_feet(block.wind[1].lower);
  form.wind2_upper_ft = metres_to_feet(block.wind[1].upper);
  form.wind3_lower_ft = metres_to_feet(block.wind[2].lower);
  form.wind3_upper_ft = metres_to_feet(block.wind[2].upper);
  form.wind1_direction = std::int16_t(heading_to_degrees(block.wind[0].direction));
  form.wind2_direction = std::int16_t(heading_to_degrees(block.wind[1].direction));
  form.wind3_direction = std::int16_t(heading_to_degrees(block.wind[2].direction));
  form.wind1_speed = block.wind[0].speed;
  form.wind2_speed = block.wind[1].speed;
  form.wind3_speed = block.wind[2].speed;
  return block.condition;
}

int weather_form_bad_altitude(const WeatherFormData& form) {
  struct Field {
    std::int32_t ft;
    int offset;
  };
  const Field fields[] = {
      {form.altitude_b_ft, int(offsetof(WeatherFormData, altitude_b_ft))},
      {form.altitude_a_ft, int(offsetof(WeatherFormData, altitude_a_ft))},
      {form.wind1_lower_ft, int(offsetof(WeatherFormData, wind1_lower_ft))},
      {form.wind1_upper_ft, int(offsetof(WeatherFormData, wind1_upper_ft))},
      {form.wind2_lower_ft, int(offsetof(WeatherFormData, wind2_lower_ft))},
      {form.wind2_upper_ft, int(offsetof(WeatherFormData, wind2_upper_ft))},
      {form.wind3_lower_ft, int(offsetof(WeatherFormData, wind3_lower_ft))},
      {form.wind3_upper_ft, int(offsetof(WeatherFormData, wind3_upper_ft))},
  };
  for (const Field& f : fields)
    if (!altitude_feet_fits(f.ft)) return f.offset;
  return 0;
}

int weather_from_form(const WeatherFormData& form, int condition, WeatherBlock& block) {
  if (int bad = weather_form_bad_altitude(form)) return bad;
  // `block` still holds what the panel was filled from: what the panel shows unchanged is kept.
  block.pressure = kept_value(block.pressure, form.pressure_inhg, pressure_to_inhg,
                              pressure_from_inhg, same_pressure);
  block.temperature = kept_value(block.temperature, form.temperature_f, temperature_to_fahrenheit,
                                 temperature_from_fahrenheit);
  if (condition >= 0) block.condition = std::int16_t(condition);
  block.altitude_b = kept_metres(block.altitude_b, form.altitude_b_ft);
  block.altitude_a = kept_metres(block.altitude_a, form.altitude_a_ft);
  block.wind[0].lower = kept_metres(block.wind[0].lower, form.wind1_lower_ft);
  block.wind[0].upper = kept_metres(block.wind[0].upper, form.wind1_upper_ft);
  block.wind[1].lower = kept_metres(block.wind[1].lower, form.wind2_lower_ft);
  block.wind[1].upper = kept_metres(block.wind[1].upper, form.wind2_upper_ft);
  block.wind[2].lower = kept_metres(block.wind[2].lower, form.wind3_lower_ft);
  block.wind[2].upper = kept_metres(block.wind[2].upper, form.wind3_upper_ft);
  block.wind[0].direction = kept_direction(block.wind[0].direction, form.wind1_direction);
  block.wind[1].direction = kept_direction(block.wind[1].direction, form.wind2_direction);
  block.wind[2].direction = kept_direction(block.wind[2].direction, form.wind3_direction);
  block.wind[0].speed = form.wind1_speed;
  block.wind[1].speed = form.wind2_speed;
  block.wind[2].speed = form.wind3_speed;
  return 0;
}

}  // namespace zav
