// Conversions of the primary-airport editor: long double intermediates; positions and headings
// truncated toward zero, heights and lengths rounded to the nearest unit.
#include "simdata/primary_units.hpp"

#include "simdata/truncate.hpp"

namespace zav {
namespace {

constexpr long double kFeetPerMetre = 3.28L;
constexpr long double kMetresPerFoot = 0.3048780487804878L;
constexpr long double kGridBias = 16384.0L;
constexpr long double kFixedOne = 65536.0L;

long double variation_at(const PositionVariation& variation, int east, int north) {
  return variation ? (long double)variation(east, north) : 0.0L;
}

// 16-bit results keep the record's wrap-around rather than saturating.
std::int16_t wrap16(std::int32_t v) {
  return std::int16_t(std::uint16_t(std::uint32_t(v)));
}

}  // namespace

float shown_heading(std::int16_t heading, int east, int north, const PositionVariation& variation) {
  long double d = heading / 182.0L + variation_at(variation, east, north);
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  return float(d);
}

// The record holds headings signed, a half circle either way: true headings from 180 degrees on
// are stored as the negative value they are shown from, so that accepting a heading unchanged
// keeps it. The 0.005 degree nudge away from zero makes up for the float's rounding.
std::int16_t stored_heading(float shown, int east, int north, const PositionVariation& variation) {
  long double d = (long double)shown - variation_at(variation, east, north);
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  // The half circle is decided on the nudged value, so that a heading that shows as 180 degrees
  // goes to the same side whatever the float's last bit.
  if (d + 0.005L < 180) return wrap16(trunc_i32((d + 0.005L) * 182));
  return wrap16(-trunc_i32((360 - d + 0.005L) * 182));
}

float shown_position(std::int32_t value) {
  return float(value / kFixedOne + kGridBias);
}

std::int32_t stored_position(float shown) {
  return trunc_i32(((long double)shown - kGridBias) * kFixedOne);
}

std::int16_t shown_height(std::int16_t metres) {
  return wrap16(round_i32(metres * kFeetPerMetre) + 2000);
}

std::int16_t stored_height(std::int16_t shown_feet) {
  return wrap16(round_i32((shown_feet - 2000) * kMetresPerFoot));
}

std::int16_t feet_of_metres(std::int16_t metres) {
  return wrap16(round_i32(metres * kFeetPerMetre));
}

std::int16_t metres_of_feet(std::int16_t feet) {
  return wrap16(round_i32(feet * kMetresPerFoot));
}

}  // namespace zav
