// Option values several commands share: an airport named by code or index, an en-route wind
// layer.
#pragma once
#include <optional>
#include <string>

#include "careers/career_record.hpp"
#include "simdata/airport_table.hpp"

namespace zavtool {

// An airport given by its index or by its code (without regard to case).
std::optional<int> find_airport(const zav::AirportTable& airports, const std::string& arg);

// "DIR/SPEED/LOW-HIGH": degrees the wind blows from, knots, a band of altitudes in feet. On a
// bad value: nullopt and `error` says what is wrong.
std::optional<zav::WindLayer> parse_wind(const std::string& text, std::string& error);

}  // namespace zavtool
