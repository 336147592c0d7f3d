// The performance rows. True airspeeds are spelled out place by place, FL100 to FL370.
#include "careers/aircraft_performance.hpp"

#include <cctype>

namespace zav {
namespace {

// clang-format off
constexpr AircraftPerformance table[aircraft_type_count] = {
    {"B737", 2, 10500, 6500, 3800, 2900, 2500, 1200, 2600, 2500, 440, 90, 20, 25, 1,
     60000, 100000, 330, 5000, 390,
     {250, 398, 400, 402, 404, 406, 408, 410, 412, 414, 416, 418, 420, 422,
      424, 426, 428, 430, 432, 434, 436, 438, 440, 442, 0, 0, 0, 0}},
    {"B767", 2, 16000, 13000, 6300, 5500, 5300, 1200, 4800, 6000, 455, 200, 20, 25, 2,
     180000, 275000, 350, 10600, 390,
     {250, 394, 397, 400, 403, 406, 409, 412, 415, 418, 421, 424, 427, 430,
      433, 436, 439, 442, 445, 448, 451, 454, 457, 460, 463, 466, 0, 0}},
    {"B747", 4, 17000, 14400, 5990, 4870, 5115, 1200, 4200, 6000, 480, 250, 20, 25, 3,
     380000, 650000, 370, 20450, 400,
     {250, 412, 414, 416, 418, 420, 422, 424, 426, 428, 430, 432, 435, 438,
      440, 443, 446, 449, 452, 455, 458, 461, 464, 467, 471, 474, 477, 480}},
    {"A320", 2, 14400, 7500, 4400, 3500, 2500, 600, 2700, 2300, 440, 90, 20, 25, 1,
     85000, 132000, 330, 5000, 390,
     {250, 398, 400, 402, 404, 406, 408, 410, 412, 414, 416, 418, 420, 422,
      424, 426, 428, 430, 432, 434, 436, 439, 442, 445, 0, 0, 0, 0}},
    {"S360", 2, 1200, 900, 670, 670, 670, 200, 900, 600, 180, 120, 10, 10, 5,
     17000, 20000, 150, 1200, 150,
     {150, 155, 160, 164, 168, 170, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};
// clang-format on

}  // namespace

// The pointer leads into the static table, so it stays valid for the whole run and the caller must
// not free it.
const AircraftPerformance* aircraft_performance(int type) {
  if (type < 0 || type >= aircraft_type_count) return nullptr;
  return &table[type];
}

// Only the caller's letters are raised to upper case, so the names in the table must themselves be
// upper case to be found. "b737" gives 0 and "S360" gives 4.
int aircraft_type_by_name(const char* name) {
  if (name == nullptr) return -1;
  for (int t = 0; t < aircraft_type_count; ++t) {
    int i = 0;
    // Stops at the first difference or at the end of either string, so neither is read past its
    // terminating zero. The cast is needed because toupper is undefined for a negative char.
    while (table[t].name[i] != '\0' && name[i] != '\0' &&
           std::toupper(static_cast<unsigned char>(name[i])) == table[t].name[i])
      ++i;
    // Both strings must end together: "B73" stops with '7' left in the table's name and "B7370"
    // with '0' left in the caller's, so neither matches.
    if (table[t].name[i] == '\0' && name[i] == '\0') return t;
  }
  return -1;
}

}  // namespace zav
