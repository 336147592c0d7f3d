// Everything the program holds for one run: the open data files, the in-memory images, the loop
// state and the three change-flag words. The shell owns it and hands parts of it to the screens.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dosfile.hpp"
#include "shell/settings.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

inline constexpr int kRecordSize = 416;
inline constexpr int kRecordCount = 96;
inline constexpr int kCareerBytes = kRecordSize * kRecordCount;  // 39,936
inline constexpr int kRouteBytes = 65000;
inline constexpr int kNodeSize = 13;
inline constexpr int kNodeCapacity = 1500;
inline constexpr int kLogEntrySize = 63;
inline constexpr int kLogCapacity = 500;
inline constexpr int kSummarySize = 454;
inline constexpr int kPlanRequestSize = 158;

// career_flags
inline constexpr std::uint16_t record_edited = 1 << 0;
inline constexpr std::uint16_t career_changed = 1 << 1;
// pilot_flags
inline constexpr std::uint16_t pilot_loaded = 1 << 0;
inline constexpr std::uint16_t pilot_changed = 1 << 1;
// network_flags
inline constexpr std::uint16_t nodes_changed = 1 << 0;
inline constexpr std::uint16_t routes_changed = 1 << 1;
inline constexpr std::uint16_t primary_changed = 1 << 2;
inline constexpr std::uint16_t simulator_unusable = 1 << 7;

struct Session {
  std::filesystem::path dir = ".";  // the simulator's directory
  CommandLine settings;

  // Open files.
  std::optional<DosFile> career_zav, career_bak, routes_bin, routes_bak, nodes_bin;
  std::optional<DosFile> pilot_log, pilot_car;

  // Images.
  AirportTable airports;
  ProjectionParameters projection;
  std::array<std::uint8_t, kRecordSize> record_buffer{};
  std::array<std::uint8_t, kRecordSize> plan_record{};
  std::vector<std::uint8_t> pilot_log_image = std::vector<std::uint8_t>(kLogCapacity * kLogEntrySize);
  std::int16_t pilot_log_count = 0;
  std::array<std::uint8_t, kSummarySize> pilot_summary{};
  std::vector<std::uint8_t> node_table = std::vector<std::uint8_t>(kNodeCapacity * kNodeSize);
  std::int16_t node_count = 0;
  std::array<std::uint8_t, kPlanRequestSize> plan_request{};
  std::string pilot_name;  // at most 19 characters

  // Loop state.
  std::uint16_t current_record = 1;
  std::uint16_t shown_record = 0;
  std::uint16_t plan_departure = 0, plan_destination = 0;
  std::uint16_t career_flags = 0, pilot_flags = 0, network_flags = 0;
  int last_command = 0;  // the MenuCommand the menu holds

  // The pilot's current assignment number: the summary's first word.
  int pilot_current_assignment() const { return pilot_summary[0] | (pilot_summary[1] << 8); }
};

}  // namespace zav
