// Career records as read from career.zav: every assignment through the editor's fill and store
// and its three weather panels, against a small airport table.
#include <cstring>

#include "careers/career_form.hpp"
#include "careers/career_record.hpp"
#include "careers/weather_form.hpp"
#include "fuzz_support.hpp"

namespace {

const zav::AirportTable& airports() {
  static const zav::AirportTable table = [] {
    zav::AirportTable t;
    const char text[] = "AAA Alpha) 09 27; -16384 16384 0\r\nBBB Bravo) 18; -16384 18384 0\r\n";
    std::memcpy(t.text.data(), text, sizeof text);
    return t;
  }();
  return table;
}

void weather(const zav::WeatherBlock& block) {
  zav::WeatherFormData form{};
  const int condition = zav::weather_to_form(block, form);
  zav::WeatherBlock back = block;
  (void)zav::weather_form_bad_altitude(form);
  (void)zav::weather_from_form(form, condition, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> copy(data, size);  // the working copy, records from 1
  for (int n = 1; n <= 96; ++n) {
    const auto rec = zav::read_assignment(copy, n);
    if (!rec) break;
    zav::CareerFormData form{};
    const zav::CareerFormLists lists = zav::fill_career_form(form, *rec, n, airports(), {}, 2026);
    zav::CareerRecord back = *rec;
    zav::store_career_form(form, lists.selected, back);
    (void)zav::refresh_runways(airports(), lists.selected.destination, rec->runway);
    weather(rec->departure_weather);
    weather(rec->route_weather);
    weather(rec->destination_weather);
  }
  return 0;
}
