// The fields of an assignment as the assignment editor and its weather panels show them, one
// column each: the one table that the record comparison and the career export both read.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "careers/career_record.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

struct CareerColumn {
  std::string key;         // column name of the export: "payload_lb", "route_weather_temperature_f"
  std::string label;       // the field as the comparison names it: "route weather: temperature"
  std::size_t offset = 0;  // the bytes of the record the field is stored in
  std::size_t size = 0;
  // The value as shown, without its unit: "27753", "29.81", "XCV", "on", "29.02.", "06:30".
  std::function<std::string(const CareerRecord&)> value;
  bool numeric = false;        // the value is a number (JSON writes it as one)
  std::string before_value{};  // words around the value where the comparison shows it in a line:
  std::string after_value{};   // "type " + "2", "27753" + " lb"
  bool shares_bytes = false;   // the bits of a byte that another column holds too
  std::string panel{};         // the weather panel ("departure", "route", "destination"), or empty
  std::string panel_key{};     // the key within the panel: "pressure_inhg"
  // Stores a value typed as `value` shows it into the record, as the editor would; the reason
  // when it is not one the field can hold (nothing is stored then).
  std::function<std::optional<std::string>(std::string_view, CareerRecord&)> store{};
};

// Every column in the editor's order, the three weather panels (departure, route, destination)
// after the plain fields. `airports` (may be null) names the airports and the landing runway;
// without it an airport shows as its index and the runway as its place in the list.
std::vector<CareerColumn> career_columns(const AirportTable* airports);
// An airport index as the columns show it: its code, or "airport N" without one.
std::string career_airport_shown(const AirportTable* airports, int index);

}  // namespace zav
