// The route file "routes.bin": a 26 x 26 index of 16-bit entries, then the stored route records.
// Decoding a record, encoding one, building a file image, and the index mirror.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

inline constexpr int kRouteAirports = 26;
inline constexpr std::size_t kRouteIndexEntries = kRouteAirports * kRouteAirports;
inline constexpr std::size_t kRouteIndexBytes = 2 * kRouteIndexEntries;  // 1352
inline constexpr std::size_t kRouteFileMax = 65000;
inline constexpr std::uint16_t kRouteNone = 0xFFFF;   // no route between the pair
inline constexpr std::uint16_t kRouteCompute = 0;     // no stored route: compute one
inline constexpr int kRouteMaxPoints = 100;
inline constexpr std::size_t kRouteGroupNameMax = 6;

#pragma pack(push, 1)
struct RouteIndex {
  std::uint16_t entries[kRouteIndexEntries];  // from x 26 + to
};
struct RouteRecordHeader {
  char start_code[3];  // airport where the points start
  char end_code[3];    // airport where they end
  std::int8_t group_count;
};
struct RouteFilePoint {
  char name[5];              // up to the first blank, NUL padded
  std::uint8_t course_half;  // course of the leg from this point, degrees / 2
};
#pragma pack(pop)
static_assert(sizeof(RouteIndex) == 1352);
static_assert(offsetof(RouteIndex, entries) == 0);
static_assert(sizeof(RouteRecordHeader) == 7);
static_assert(offsetof(RouteRecordHeader, start_code) == 0);
static_assert(offsetof(RouteRecordHeader, end_code) == 3);
static_assert(offsetof(RouteRecordHeader, group_count) == 6);
static_assert(sizeof(RouteFilePoint) == 6);
static_assert(offsetof(RouteFilePoint, name) == 0);
static_assert(offsetof(RouteFilePoint, course_half) == 5);

inline std::size_t route_entry_number(int from, int to) { return std::size_t(from * kRouteAirports + to); }

// A stored route as read from or written into a record.
struct RouteStoredPoint {
  std::string name;  // at most 5 characters, without the stored NUL bytes
  int course = 0;    // degrees of the leg from this point (stored / 2)
};
struct RouteGroup {
  std::string name;  // airway or similar designation
  std::vector<RouteStoredPoint> points;
};
struct RouteRecord {
  std::string start_code, end_code;  // 3 characters each
  std::vector<RouteGroup> groups;
  // False when the record ran past the end of the image or past the 100-point limit: the groups
  // hold what could be read.
  bool complete = true;
  int points_left_out = 0;  // points the record holds beyond the 100-point limit
  int point_count() const;
};

// The index entry of a pair from an image; nullopt when the image is too short to hold it.
std::optional<std::uint16_t> route_index_entry(std::span<const std::uint8_t> image, int from, int to);
void route_index_set(std::span<std::uint8_t> image, int from, int to, std::uint16_t value);

// Decodes the record at `offset`; nullopt when not even its header lies in the image. Counts are
// read as signed bytes (above 127 means none); at most 100 points are taken.
std::optional<RouteRecord> route_record_decode(std::span<const std::uint8_t> image, std::size_t offset);

enum RouteEncodeResult {
  kRouteEncodeOk = 0,
  kRouteEncodeGroupName = -1,    // a group name longer than 6 characters
  kRouteEncodeTooManyPoints = -2,
  kRouteEncodeNoName = -3,       // a point without a name
  kRouteEncodeBadCode = -4,      // an airport code that is not 3 characters
};
// The bytes of a record; groups with an empty name are written as "DIRECT". `result` says why
// nothing was encoded.
std::vector<std::uint8_t> route_record_encode(const RouteRecord& record, int& result);

// A file image with an empty index (every entry 0xFFFF) and no records.
std::vector<std::uint8_t> route_file_empty();
// Appends a record for (from, to), and for (to, from) as well when asked; 0 or a RouteEncodeResult,
// or -5 when the file would grow past 65,000 bytes or a pair is outside the index.
int route_file_add(std::vector<std::uint8_t>& image, int from, int to, const RouteRecord& record,
                   bool both_directions);
// Writes the image as "routes.bin" of `dir` through a temporary file; false on failure.
bool route_file_write(std::span<const std::uint8_t> image, const std::filesystem::path& dir = ".",
                      std::string_view name = "routes.bin");

// Fills every 0xFFFF entry (i, r) from a set entry (r, i), walking r and then i from 0 to 25.
// Returns the number of entries filled; -1 (nothing changed) when the image does not hold a
// whole index.
int route_index_mirror(std::span<std::uint8_t> image);

}  // namespace zav
