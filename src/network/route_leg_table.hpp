// The RouteLegTable: a route as shown, printed and scanned for ATC sectors, one row per point.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zav {

#pragma pack(push, 1)
struct RouteLeg {
  char group[8];             // NUL-terminated; empty when the row continues the group above
  char point[6];             // 5 characters and a NUL
  std::uint16_t frequency;   // as shown, 10 kHz units; 0 when none
  std::int16_t course;       // degrees of the leg that starts here
  std::int16_t length;       // whole nautical miles of that leg; 0 on the last row
  std::uint16_t range;       // whole nautical miles; 0 when none
  std::uint16_t north;       // North + 16384
  std::uint16_t east;        // East + 16384
};
inline constexpr int kRouteLegRows = 100;
struct RouteLegTable {
  std::int16_t count;
  RouteLeg rows[kRouteLegRows];
  std::uint16_t total;       // nautical miles
};
#pragma pack(pop)
static_assert(sizeof(RouteLeg) == 26);
static_assert(offsetof(RouteLeg, group) == 0);
static_assert(offsetof(RouteLeg, point) == 8);
static_assert(offsetof(RouteLeg, frequency) == 14);
static_assert(offsetof(RouteLeg, course) == 16);
static_assert(offsetof(RouteLeg, length) == 18);
static_assert(offsetof(RouteLeg, range) == 20);
static_assert(offsetof(RouteLeg, north) == 22);
static_assert(offsetof(RouteLeg, east) == 24);
static_assert(sizeof(RouteLegTable) == 2604);
static_assert(offsetof(RouteLegTable, count) == 0);
static_assert(offsetof(RouteLegTable, rows) == 2);
static_assert(offsetof(RouteLegTable, total) == 2602);

// Columns of the "routes" table.
enum RouteLegColumn { kLegColGroup = 0, kLegColPoint, kLegColFrequency, kLegColCourse,
                      kLegColLength, kLegColRange, kLegColNorth, kLegColEast };

}  // namespace zav
