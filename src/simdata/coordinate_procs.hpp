// The coordinate fields' procedures: a pair of north/east fields switches to latitude and
// longitude on the edit key through the form "gx7coord", and back to grid values on accept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/kit.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

#pragma pack(push, 1)
// The data buffer of "gx7coord".
struct GeoFormData {
  std::int16_t latitude_degrees;
  std::int16_t latitude_minutes;
  float latitude_seconds;
  std::int16_t longitude_degrees;
  std::int16_t longitude_minutes;
  float longitude_seconds;
  std::uint8_t east;  // 1 east, 0 west
};
#pragma pack(pop)
static_assert(sizeof(GeoFormData) == 17);
static_assert(offsetof(GeoFormData, latitude_degrees) == 0);
static_assert(offsetof(GeoFormData, latitude_minutes) == 2);
static_assert(offsetof(GeoFormData, latitude_seconds) == 4);
static_assert(offsetof(GeoFormData, longitude_degrees) == 8);
static_assert(offsetof(GeoFormData, longitude_minutes) == 10);
static_assert(offsetof(GeoFormData, longitude_seconds) == 12);
static_assert(offsetof(GeoFormData, east) == 16);

// Which two fields form the pair the cursor entered last. In a table both references are the
// table and the pair is two cells of one row.
struct PairContext {
  kit::Field* first_field = nullptr;   // north
  kit::Field* second_field = nullptr;  // east
  bool in_table = false;
  int table_row = 0;
  int first_column = 0;
  int distance = 1;  // between the two fields or columns
  bool editing_second = false;
};

struct CoordinateContext {
  const ProjectionParameters* projection = nullptr;
  // Why the constants of "latlon.bin" were refused, naming the file (null or empty: they were
  // taken, or none were there): no position is converted then.
  const std::string* projection_refused = nullptr;
  PairContext pair;
};

// Binds enterlonggx7, enterlonggx7y, entershortgx7, entershortgx7y, enterareagx7,
// enterareagx7y, editgx7long and editgx7short to `ctx`.
void bind_coordinate_procedures(CoordinateContext& ctx);

// The edit procedures themselves (key 59 of a coordinate field): always 1.
int editgx7long(CoordinateContext& ctx, char* text);
int editgx7short(CoordinateContext& ctx, char* text);

}  // namespace zav
