// A pilot's files: the .LOG entries through the log form and back, the .CAR summary through the
// results form with its averages and back. The first byte splits the input between the two.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "careers/pilot_form_data.hpp"
#include "careers/pilot_records.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t summary_bytes = std::min<std::size_t>(size - 1, sizeof(zav::CareerSummary));
  zav::CareerSummary summary = zav::empty_summary();
  std::memcpy(&summary, data + 1, data[0] & 1 ? summary_bytes : 0);
  const std::span<const std::uint8_t> log(data + 1, size - 1);

  const std::vector<zav::LogEntry> entries = zav::parse_log(log);
  ZAV_FUZZ_CHECK(entries.size() <= 500 && entries.size() == std::min<std::size_t>(500, log.size() / 63));
  auto flight = std::make_unique<zav::FlightFormData>();
  std::memset(flight.get(), 0, sizeof *flight);
  zav::log_to_form(entries, *flight);
  std::vector<zav::LogEntry> image(500);
  std::copy(entries.begin(), entries.end(), image.begin());
  std::int16_t count = 0;
  zav::form_to_log(*flight, image, count);
  ZAV_FUZZ_CHECK(std::size_t(count) == entries.size());
  (void)zav::log_file_image(std::span(image.data(), std::size_t(count)));

  auto results = std::make_unique<zav::ResultsFormData>();
  std::memset(results.get(), 0, sizeof *results);
  zav::summary_to_form(summary, *results);
  zav::set_result_averages(*results);
  zav::CareerSummary back = summary;
  zav::form_to_summary(*results, back);
  return 0;
}
