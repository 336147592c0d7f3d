// Weather block <-> weather panel conversions.
#include "careers/weather_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "careers/units.hpp"

namespace zav {
namespace {

WeatherBlock patterned_block() {
  WeatherBlock b;
  for (std::size_t i = 0; i < sizeof b; ++i)
    reinterpret_cast<std::uint8_t*>(&b)[i] = std::uint8_t(i * 7 + 1);
  return b;
}

TEST(WeatherUnits, WorkedValues) {
  EXPECT_EQ(pressure_to_inhg(15744), 29.92f);
  EXPECT_EQ(pressure_from_inhg(29.92f), 15744);
  EXPECT_EQ(pressure_from_inhg(pressure_to_inhg(0)), 0);

  EXPECT_EQ(temperature_to_fahrenheit(15 * 256), 59);
  EXPECT_EQ(temperature_from_fahrenheit(59), 15 * 256);
  EXPECT_EQ(temperature_to_fahrenheit(1 * 256), 34);  // 33.8
  EXPECT_EQ(temperature_from_fahrenheit(34), 1 * 256);
  EXPECT_EQ(temperature_to_fahrenheit(std::int16_t(-40 * 256 + 0x80)), -40);  // low byte ignored
  EXPECT_EQ(temperature_from_fahrenheit(-40), std::int16_t(-40 * 256));
  EXPECT_EQ(temperature_to_fahrenheit(std::int16_t(-1 * 256)), 30);  // 30.2
  EXPECT_EQ(temperature_from_fahrenheit(0), std::int16_t(-18 * 256));  // -17.8

  EXPECT_EQ(heading_to_degrees(32760), 180);
  EXPECT_EQ(degrees_to_heading(359), 65338);
  EXPECT_EQ(metres_to_feet(1000), 3279);  // 3.28 is held slightly below 3.28
  EXPECT_EQ(feet_to_metres(3279), 999);
  EXPECT_EQ(metres_to_feet(65535), 214954);
  EXPECT_EQ(feet_to_metres(214955), 65535);
}

// Both ways to the nearest degree, below zero as above it: every stored temperature comes back
// from what it shows, and a typed one comes back as typed wherever a degree Celsius holds it.
// Expectations are computed here with plain nearest-integer rounding.
TEST(WeatherUnits, TemperaturesRoundToTheNearestDegree) {
  for (int c = -128; c <= 127; ++c) {
    const std::int16_t stored = std::int16_t(c * 256);
    const std::int16_t f = temperature_to_fahrenheit(stored);
    EXPECT_EQ(f, std::lround(c * 1.8 + 32)) << c;
    EXPECT_EQ(temperature_from_fahrenheit(f), stored) << c;
  }
  int typed_back = 0;
  for (int f = -199; f <= 261; ++f) {
    const std::int16_t stored = temperature_from_fahrenheit(std::int16_t(f));
    EXPECT_EQ(std::int8_t(std::uint16_t(stored) >> 8), std::lround((f - 32) / 1.8)) << f;
    if (temperature_to_fahrenheit(stored) == f) ++typed_back;
  }
  EXPECT_EQ(typed_back, 256) << "each of the 256 stored degrees is some typed value's";
}

TEST(WeatherForm, BlockToPanelAndBack) {
  WeatherBlock b = patterned_block();
  b.pressure = 15744;
  b.temperature = 15 * 256;
  b.condition = 3;
  b.altitude_a = 1000;
  b.altitude_b = 2000;
  b.wind[0] = {32760, 25, 1234, 3000};
  b.wind[1] = {65338, -5, 3000, 6000};
  b.wind[2] = {0, 90, 6000, 12000};

  WeatherFormData f;
  std::memset(&f, 0x33, sizeof f);
  const FormListSlot slot = f.conditions;
  EXPECT_EQ(weather_to_form(b, f), 3);
  EXPECT_EQ(std::memcmp(&f.conditions, &slot, sizeof slot), 0);
  EXPECT_EQ(+f.pressure_inhg, 29.92f);
  EXPECT_EQ(+f.temperature_f, 59);
  EXPECT_EQ(+f.altitude_a_ft, 3279);
  EXPECT_EQ(+f.altitude_b_ft, 6559);
  EXPECT_EQ(+f.wind1_direction, 180);
  EXPECT_EQ(+f.wind1_speed, 25);
  EXPECT_EQ(+f.wind1_lower_ft, 4047);  // the first layer's stored lower bound is on show
  EXPECT_EQ(+f.wind1_upper_ft, 9839);
  EXPECT_EQ(+f.wind2_direction, 359);
  EXPECT_EQ(+f.wind2_speed, -5);
  EXPECT_EQ(+f.wind2_lower_ft, 9839);
  EXPECT_EQ(+f.wind2_upper_ft, 19679);
  EXPECT_EQ(+f.wind3_direction, 0);
  EXPECT_EQ(+f.wind3_lower_ft, 19679);
  EXPECT_EQ(+f.wind3_upper_ft, 39359);

  // Accepted unchanged, the panel stores the block as it was read: 1,000 m stays 1,000 m
  // although 3,279 ft would store 999 m.
  WeatherBlock back = b;
  EXPECT_EQ(weather_from_form(f, 3, back), 0);
  EXPECT_EQ(std::memcmp(&back, &b, sizeof b), 0);

  // Typed values are converted: each case changes one shown value of the filled panel.
  struct Case {
    const char* what;
    void (*type)(WeatherFormData&);
    int (*stored)(const WeatherBlock&);
    int want;
  };
  const Case cases[] = {
      {"29.92 inHg", [](WeatherFormData& w) { w.pressure_inhg = 29.92f; },
       [](const WeatherBlock& x) { return int(x.pressure); }, 15744},
      {"59 F", [](WeatherFormData& w) { w.temperature_f = 59; },
       [](const WeatherBlock& x) { return int(x.temperature); }, 15 * 256},
      {"33 F", [](WeatherFormData& w) { w.temperature_f = 33; },
       [](const WeatherBlock& x) { return int(x.temperature); }, 1 * 256},
      {"-4 F", [](WeatherFormData& w) { w.temperature_f = -4; },
       [](const WeatherBlock& x) { return int(x.temperature); }, -20 * 256},
      {"3,279 ft", [](WeatherFormData& w) { w.altitude_b_ft = 3279; },
       [](const WeatherBlock& x) { return int(x.altitude_b); }, 999},
      {"359 degrees", [](WeatherFormData& w) { w.wind3_direction = 359; },
       [](const WeatherBlock& x) { return int(x.wind[2].direction); }, 65338},
      {"layer 2 lower 9,000 ft", [](WeatherFormData& w) { w.wind2_lower_ft = 9000; },
       [](const WeatherBlock& x) { return int(x.wind[1].lower); }, 2743},
  };
  WeatherBlock other = patterned_block();  // pressure, temperature, ... differ from the typed
  other.temperature = 0x0A7F;
  for (const Case& c : cases) {
    WeatherFormData w{};
    weather_to_form(other, w);
    c.type(w);
    WeatherBlock got = other;
    EXPECT_EQ(weather_from_form(w, -1, got), 0) << c.what;
    EXPECT_EQ(c.stored(got), c.want) << c.what;
    // Only the typed field's two bytes changed.
    int differing = 0;
    for (std::size_t i = 0; i < sizeof got; ++i)
      differing += reinterpret_cast<const std::uint8_t*>(&got)[i] !=
                   reinterpret_cast<const std::uint8_t*>(&other)[i];
    EXPECT_LE(differing, 2) << c.what;
  }

  // A pressure typed at an end of the panel's range stores the extreme that shows as typed.
  for (float typed : {24.00f, 32.00f}) {
    WeatherFormData w{};
    weather_to_form(other, w);
    w.pressure_inhg = typed;
    WeatherBlock got = other;
    EXPECT_EQ(weather_from_form(w, -1, got), 0);
    EXPECT_EQ(+got.pressure, typed < 28 ? -32768 : 32767) << typed;
  }

  // A new selection is stored; without one the stored condition stays.
  EXPECT_EQ(weather_from_form(f, 4, back), 0);
  EXPECT_EQ(+back.condition, 4);
  EXPECT_EQ(weather_from_form(f, -1, back), 0);
  EXPECT_EQ(+back.condition, 4);
}

TEST(WeatherForm, AltitudeThatDoesNotFitSixteenBitMetresIsRefused) {
  WeatherFormData f{};
  f.altitude_a_ft = max_altitude_feet;
  f.wind3_upper_ft = max_altitude_feet;
  WeatherBlock b = patterned_block();
  EXPECT_EQ(weather_from_form(f, 0, b), 0);
  EXPECT_EQ(+b.altitude_a, 65535);

  struct Case {
    std::size_t offset;  // of the altitude field typed
    std::int32_t feet;
  } cases[] = {
      {offsetof(WeatherFormData, altitude_b_ft), 214956},
      {offsetof(WeatherFormData, altitude_a_ft), 300000},
      {offsetof(WeatherFormData, wind2_lower_ft), -1},
      {offsetof(WeatherFormData, wind3_upper_ft), 2147483647},
  };
  for (const Case& c : cases) {
    WeatherFormData bad{};
    bad.pressure_inhg = 30.0f;
    std::memcpy(reinterpret_cast<char*>(&bad) + c.offset, &c.feet, sizeof c.feet);
    WeatherBlock before = patterned_block();
    WeatherBlock after = before;
    EXPECT_EQ(weather_form_bad_altitude(bad), int(c.offset));
    EXPECT_EQ(weather_from_form(bad, 1, after), int(c.offset)) << c.feet;
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "a refused panel stores nothing";
  }
}

}  // namespace
}  // namespace zav
