// Fuel and time of one cruise level: the planning request, the plan of one level (also the
// data record of form "fuel") and the computation from the performance table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "careers/aircraft_performance.hpp"
#include "careers/career_record.hpp"
#include "careers/form_types.hpp"

namespace zav {

#pragma pack(push, 1)
struct FlightPlanRequest {
  std::uint16_t departure;     // airport index
  std::uint16_t destination;   // airport index
  std::int16_t aircraft_type;  // 0-4
  std::int32_t payload_lb;
  std::uint16_t distance;  // nautical miles
  std::int16_t course;     // mean true course, degrees
  char departure_text[6];  // first 5 characters of the airport's line, zero
  char destination_text[6];
  WeatherBlock route_weather;
};

inline constexpr int flight_phases = 7;

struct FlightPlanResult {
  std::int32_t fuel[flight_phases];  // lb
  std::int32_t total_fuel;           // phases 1-7 and the reserve
  std::int32_t reserve_fuel;
  FormTime time[flight_phases];
  FormTime total_time;
  char departure_code[4];
  char destination_code[4];
  std::uint16_t distance;
  std::uint16_t level;               // FL
  std::int16_t flow[flight_phases];  // lb per hour per engine, as shown
  char aircraft_name[5];
  std::int16_t true_airspeed;  // kt
  std::int16_t ground_speed;   // kt
};

struct DepDestFormData {
  FormListSlot aircraft;
  std::int32_t payload_lb;
  FormListSlot departure;
  FormListSlot destination;
};
#pragma pack(pop)

static_assert(sizeof(FlightPlanRequest) == 158);
static_assert(offsetof(FlightPlanRequest, departure) == 0);
static_assert(offsetof(FlightPlanRequest, destination) == 2);
static_assert(offsetof(FlightPlanRequest, aircraft_type) == 4);
static_assert(offsetof(FlightPlanRequest, payload_lb) == 6);
static_assert(offsetof(FlightPlanRequest, distance) == 10);
static_assert(offsetof(FlightPlanRequest, course) == 12);
static_assert(offsetof(FlightPlanRequest, departure_text) == 14);
static_assert(offsetof(FlightPlanRequest, destination_text) == 20);
static_assert(offsetof(FlightPlanRequest, route_weather) == 26);

static_assert(sizeof(FlightPlanResult) == 119);
static_assert(offsetof(FlightPlanResult, fuel) == 0);
static_assert(offsetof(FlightPlanResult, total_fuel) == 28);
static_assert(offsetof(FlightPlanResult, reserve_fuel) == 32);
static_assert(offsetof(FlightPlanResult, time) == 36);
static_assert(offsetof(FlightPlanResult, total_time) == 78);
static_assert(offsetof(FlightPlanResult, departure_code) == 84);
static_assert(offsetof(FlightPlanResult, destination_code) == 88);
static_assert(offsetof(FlightPlanResult, distance) == 92);
static_assert(offsetof(FlightPlanResult, level) == 94);
static_assert(offsetof(FlightPlanResult, flow) == 96);
static_assert(offsetof(FlightPlanResult, aircraft_name) == 110);
static_assert(offsetof(FlightPlanResult, true_airspeed) == 115);
static_assert(offsetof(FlightPlanResult, ground_speed) == 117);

static_assert(sizeof(DepDestFormData) == 88);
static_assert(offsetof(DepDestFormData, aircraft) == 0);
static_assert(offsetof(DepDestFormData, payload_lb) == 28);
static_assert(offsetof(DepDestFormData, departure) == 32);
static_assert(offsetof(DepDestFormData, destination) == 60);

// The highest cruise level of a type; 0 for a type outside 0-4.
int highest_level(int type);
// True when `level` is one the type can cruise at: FL100 up to its highest, in steps of 10.
bool valid_level(int type, int level);

// Fills `out` with the plan of one cruise level and returns its total fuel. nullopt, with `out`
// cleared, when the type lies outside 0-4 or the level is not valid for it.
// `departure_text` and `destination_text` give the codes (their first 3 characters).
std::optional<std::int32_t> compute_flight_plan(int type, int distance, int course,
                                                std::int32_t payload_lb, int level,
                                                const WeatherBlock& route_weather,
                                                FlightPlanResult& out,
                                                std::string_view departure_text,
                                                std::string_view destination_text, bool limit300,
                                                long* cruise_minutes = nullptr);
// The same for a request's trip.
std::optional<std::int32_t> compute_flight_plan(const FlightPlanRequest& req, int level,
                                                bool limit300, FlightPlanResult& out,
                                                long* cruise_minutes = nullptr);

// One trip planned at many levels (the level search, the comparison of every level): what does
// not depend on the level — the take-off, the weights, each wind layer's component along the
// course, the plan's fixed figures — is worked out once. Every figure is the same as
// compute_flight_plan's, which is this with one level.
class TripPlan {
 public:
  TripPlan(int type, int distance, int course, std::int32_t payload_lb,
           const WeatherBlock& route_weather, std::string_view departure_text,
           std::string_view destination_text);
  explicit TripPlan(const FlightPlanRequest& req);

  // The highest level of the trip's type; 0 for a type outside 0-4.
  int highest_level() const { return performance_ ? performance_->highest_level : 0; }
  // As compute_flight_plan for this trip.
  std::optional<std::int32_t> plan(int level, bool limit300, FlightPlanResult& out,
                                   long* cruise_minutes = nullptr) const {
    // Inline, so that the level loops keep the result in registers.
    if (performance_ == nullptr || level < lowest_level || level > performance_->highest_level ||
        (level - lowest_level) % level_step != 0)
      return not_planned(out);
    return plan_level(level, limit300, out, cruise_minutes);
  }

  struct LevelFigures;  // what a level of a type gives whatever the trip

 private:
  struct Layer {
    std::uint16_t lower, upper;  // metres
    int wind_component;          // knots along the course, a head wind positive
  };
  static std::optional<std::int32_t> not_planned(FlightPlanResult& out);
  std::int32_t plan_level(int level, bool limit300, FlightPlanResult& out,
                          long* cruise_minutes) const;

  const AircraftPerformance* performance_;  // nullptr for a type outside 0-4
  const LevelFigures* levels_ = nullptr;    // the type's figures of each level, FL100 upward
  int distance_;
  long double weight_factor_;  // the square root of mean weight over reference weight
  Layer layers_[std::size(WeatherBlock{}.wind)];
  FlightPlanResult fixed_;  // the figures every level shares, the rest zero
};

// The most cruise minutes a plan's 16-bit time holds. `cruise_minutes` above receives the
// minutes before they are put into it, so a caller can refuse a plan that would not fit.
inline constexpr long kCruiseMinutesMax = 32767;

// The request of an assignment (command 30): airports, type, payload in pounds and en-route
// weather; distance and course 0, the texts left as they are.
void request_from_assignment(const CareerRecord& rec, FlightPlanRequest& req);

// The text of a zero-terminated field, never past its end.
template <std::size_t N>
std::string_view fixed_text(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return {field, n};
}

}  // namespace zav
