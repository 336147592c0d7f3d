// How the primary-airport editor shows the simulator's stored values: magnetic headings, heights
// and runway lengths in feet, 16.16 positions with the grid bias.
#pragma once
#include <cstdint>
#include <functional>

namespace zav {

// Magnetic variation in degrees at a shown position (east, north: grid + 16384).
using PositionVariation = std::function<double(int east, int north)>;

// A stored true heading (1/182 degree) as shown at the shown position: magnetic, 0 up to 360.
float shown_heading(std::int16_t heading, int east, int north, const PositionVariation& variation);
// A shown magnetic heading back to the stored value, the nearest within 0.005 degree; true
// headings of 180 degrees and more give the negative values the record shows them from.
std::int16_t stored_heading(float shown, int east, int north, const PositionVariation& variation);

// A 16.16 fixed-point grid value as shown (grid + 16384), and back.
float shown_position(std::int32_t value);
std::int32_t stored_position(float shown);

// Airport height: metres stored, feet + 2000 shown.
std::int16_t shown_height(std::int16_t metres);
std::int16_t stored_height(std::int16_t shown_feet);

// Runway length: metres stored, feet shown.
std::int16_t feet_of_metres(std::int16_t metres);
std::int16_t metres_of_feet(std::int16_t feet);

}  // namespace zav
