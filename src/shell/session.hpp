// Everything the program holds for one run: the open data files, the in-memory images, the loop
// state and the three change-flag words. The shell owns it and hands parts of it to the screens.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "careers/assignment_screens.hpp"
#include "careers/career_record.hpp"
#include "careers/flight_plan.hpp"
#include "careers/pilot_records.hpp"
#include "common/dir_lock.hpp"
#include "common/dosfile.hpp"
#include "network/node_file.hpp"
#include "shell/settings.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {

inline constexpr int kRecordSize = 416;
inline constexpr int kRecordCount = 96;
inline constexpr int kCareerBytes = kRecordSize * kRecordCount;  // 39,936
inline constexpr int kRouteBytes = 65000;
inline constexpr int kLogCapacity = 500;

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
  explicit Session(std::filesystem::path directory = ".")
      : dir(directory), simulator(directory) {}

  std::filesystem::path dir;  // the simulator's directory
  CommandLine settings;
  // The directory's lock, held from start-up until the program leaves it.
  std::optional<DirectoryLock> lock;
  bool left = false;  // the exit sequence has left: working copies and lock are gone

  // Open files.
  std::optional<DosFile> career_zav, career_bak, routes_bin, routes_bak, nodes_bin;
  std::optional<DosFile> pilot_log, pilot_car;

  // Images.
  AirportTable airports;
  ProjectionParameters projection;
  std::string projection_refused;  // why latlon.bin's constants were not taken, naming the file
  CareerRecord record_buffer{};
  CareerRecord plan_record{};
  std::vector<LogEntry> pilot_log_image = std::vector<LogEntry>(kLogCapacity);
  std::int16_t pilot_log_count = 0;
  CareerSummary pilot_summary{};
  NodeTable nodes;
  FlightPlanRequest plan_request{};
  bool plan_distance_doubtful = false;  // the route that set the distance left out legs
  std::string pilot_name;  // at most 19 characters
  // The simulator's executable and name file, with the primary airports and centres.
  SimulatorTables simulator;

  // Loop state.
  std::uint16_t current_record = 1;
  std::uint16_t shown_record = 0;
  std::uint16_t plan_departure = 0, plan_destination = 0;
  std::uint16_t career_flags = 0, pilot_flags = 0, network_flags = 0;
  int last_command = 0;  // the MenuCommand the menu holds
  // The fuel plan last shown (command 33), for the navigation log (command 34): its level (0
  // none), its speed-limit switch and the request it was made for.
  int navlog_level = 0;
  bool navlog_limit300 = false;
  FlightPlanRequest navlog_request{};
  // Files that an interrupted save had left half-replaced and this start put in place.
  std::vector<std::string> completed_saves;

  // What the assignment editor's procedures reach while its form runs.
  CareerScreenContext career_screen{&record_buffer, &airports};

  // The navigation log can be shown: a fuel plan was made for the request as it stands.
  bool navlog_available() const {
    return navlog_level != 0 && plan_departure != plan_destination &&
           std::memcmp(&navlog_request, &plan_request, sizeof plan_request) == 0;
  }

  // The pilot's current assignment number: the summary's first word.
  int pilot_current_assignment() const { return pilot_summary.current_assignment; }
};

}  // namespace zav
