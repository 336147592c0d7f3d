// Geographic angles as text for the command-line tool: degrees, minutes, seconds and hemisphere,
// the way the coordinate form shows them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "simdata/projection.hpp"

namespace zav {

struct GeoText {
  GeoAngle angle;  // parts all >= 0
  char hemisphere; // 'N', 'S', 'E' or 'W'
};

// Reads "40 14 20.5 N", "40:14:20.5N", "40°14'20.5\"N" or "N40 14": up to three numbers
// (degrees, minutes, seconds; only the seconds may have a fraction) and one hemisphere letter,
// 'N'/'S' for a latitude, 'E'/'W' for a longitude; without a letter N or E. nullopt when the
// text is not such an angle or is out of range. Seconds given with up to two decimals are kept
// so that format_geo_text shows them as given.
std::optional<GeoText> parse_geo_text(std::string_view text, bool longitude);
// 40°14'20.52"N; the seconds are cut, not rounded, to two decimals.
std::string format_geo_text(GeoAngle angle, char hemisphere);

}  // namespace zav
