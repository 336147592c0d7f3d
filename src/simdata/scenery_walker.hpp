// The scenery instruction walker: runs a scenery file's instructions for one grid position,
// evaluating only the position tests and jumps, and collects the magnetic variation it sets.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zav {

inline constexpr std::int16_t scenery_no_value = INT16_MIN;  // 0x8000: no value
inline constexpr int scenery_error_no_buffer = 77;
inline constexpr int scenery_error_bad_block = 78;  // block outside the buffer, unknown instruction
inline constexpr int scenery_error_no_value = 79;
inline constexpr int scenery_error_no_files = 80;
inline constexpr int scenery_error_no_config = 81;

// Walks that run longer than this are taken as looping and stopped like a damaged file.
inline constexpr long scenery_walk_step_limit = 1L << 20;

// Reads up to n bytes at file position pos into dst; returns the bytes delivered (<0 failure).
using SceneryReadAt = std::function<long(std::uint64_t pos, std::uint8_t* dst, std::size_t n)>;

struct SceneryScanState {
  std::uint16_t largest_paragraphs = 0;  // largest instruction buffer met so far
  int error = 0;                          // 77 or 78 from the last walk that met one
  // The most memory a walk may take for its buffer; a larger request fails with error 77 as
  // a failed allocation does.
  std::size_t buffer_limit = std::size_t(1) << 24;
  long step_limit = scenery_walk_step_limit;
};

// Walks one scenery file for the biased position (east + 16384, north + 16384). With a station
// (its 5-character name) only station records and the variable setter give values; without
// one station records are skipped. Returns the variation in 1/182 degree, or scenery_no_value.
std::int16_t scan_scenery_file(const SceneryReadAt& read, int east, int north,
                               std::string_view station, SceneryScanState& state);
// The same over a whole file held in memory.
std::int16_t scan_scenery_image(std::span<const std::uint8_t> file, int east, int north,
                                std::string_view station, SceneryScanState& state);

}  // namespace zav
