// The built-in performance table of the five aircraft types the simulator flies.
#pragma once
#include <array>
#include <cstdint>

namespace zav {

inline constexpr int aircraft_type_count = 5;
inline constexpr int lowest_level = 100;  // FL100
inline constexpr int level_step = 10;
inline constexpr int level_places = 28;  // FL100 .. FL370

struct AircraftPerformance {
  char name[5];
  int engines;
  int takeoff_flow;  // lb per hour per engine
  int climb_flow;
  int flow_fl150;
  int flow_fl250;
  int flow_fl350;
  int descent_flow;
  int low_level_flow;
  int phase7_flow;
  int nominal_speed;  // kt
  int takeoff_seconds;
  int climb_rate;  // hundreds of feet per minute
  int descent_rate;
  int extra_climb_minutes;
  int empty_weight;                             // lb
  int reference_weight;                         // lb
  int highest_level;                            // FL
  int reserve_fuel;                             // lb
  int climb_descent_speed;                      // ground speed in climb and descent, kt
  std::array<int, level_places> true_airspeed;  // FL100 upward in steps of 10; 0 above the top
};

// The row of type `type` (0-4); nullptr for any other value, so a bad type reads nothing.
const AircraftPerformance* aircraft_performance(int type);
// The type index of a name ("B737", ...), without regard to case; -1 when unknown.
int aircraft_type_by_name(const char* name);

}  // namespace zav
