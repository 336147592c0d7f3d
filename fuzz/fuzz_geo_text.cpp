// Latitude and longitude typed as text: what is read is within range and reads back the same
// from its own formatting.
#include <string>

#include "fuzz_support.hpp"
#include "simdata/geo_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool longitude = data[0] & 1;
  const auto text = zavfuzz::as_text(data + 1, size - 1);
  const auto geo = zav::parse_geo_text(text, longitude);
  if (!geo) return 0;
  const zav::GeoAngle& a = geo->angle;
  ZAV_FUZZ_CHECK(a.degrees >= 0 && a.degrees <= (longitude ? 180 : 90));
  ZAV_FUZZ_CHECK(a.minutes >= 0 && a.minutes < 60);
  ZAV_FUZZ_CHECK(a.sub_minute >= 0 && a.sub_minute < 15360);
  const std::string shown = zav::format_geo_text(a, geo->hemisphere);
  const auto again = zav::parse_geo_text(shown, longitude);
  ZAV_FUZZ_CHECK(again.has_value());
  ZAV_FUZZ_CHECK(again->hemisphere == geo->hemisphere);
  ZAV_FUZZ_CHECK(again->angle.degrees == a.degrees && again->angle.minutes == a.minutes);
  return 0;
}
