// The assignment's columns: the editor's values through the weather panel's own conversions.
#include "careers/career_columns.hpp"

#include <cstdio>

#include "careers/units.hpp"
#include "careers/weather_form.hpp"

namespace zav {
namespace {

using Rec = CareerRecord;
using Columns = std::vector<CareerColumn>;

std::string num(long v) {
  return std::to_string(v);
}

std::string two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string airport_shown(const AirportTable* airports, int index) {
  if (airports)
    if (const auto line = airports->line(index)) {
      const std::string code = airport_list_code(*line);
      if (!code.empty()) return code;
    }
  return "airport " + num(index);
}

std::string runway_shown(const AirportTable* airports, const Rec& r) {
  if (airports)
    if (const auto line = airports->line(r.destination)) {
      const auto runways = airport_runways(*line);
      if (r.runway >= 0 && std::size_t(r.runway) < runways.size()) return runways[r.runway];
    }
  return "runway " + num(r.runway + 1) + " of the list";
}

void add_weather(Columns& c, const std::string& panel, WeatherBlock Rec::*block, std::size_t base) {
  const std::string key = panel + "_weather_", label = panel + " weather: ";
  const auto form = [block](const Rec& r) {
    WeatherFormData w{};
    weather_to_form(r.*block, w);
    return w;
  };
  const auto add = [&](const std::string& k, const std::string& l, std::size_t off,
                       std::function<std::string(const Rec&)> value, const char* unit) {
    c.push_back(
        {key + k, label + l, base + off, 2, std::move(value), true, "", unit, false, panel, k});
  };
  add(
      "pressure_inhg", "pressure", offsetof(WeatherBlock, pressure),
      [form](const Rec& r) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", double(form(r).pressure_inhg));
        return std::string(b);
      },
      " inHg");
  add(
      "temperature_f", "temperature", offsetof(WeatherBlock, temperature),
      [form](const Rec& r) { return num(form(r).temperature_f); }, " F");
  c.push_back({key + "conditions", label + "conditions", base + offsetof(WeatherBlock, condition),
               2, [block](const Rec& r) { return num((r.*block).condition + 1); }, true, "entry ",
               " of the list", false, panel, "conditions"});
  add(
      "altitude_a_ft", "altitude A", offsetof(WeatherBlock, altitude_a),
      [form](const Rec& r) { return num(form(r).altitude_a_ft); }, " ft");
  add(
      "altitude_b_ft", "altitude B", offsetof(WeatherBlock, altitude_b),
      [form](const Rec& r) { return num(form(r).altitude_b_ft); }, " ft");
  for (int layer = 0; layer < 3; ++layer) {
    const std::size_t at = offsetof(WeatherBlock, wind) + std::size_t(layer) * sizeof(WindLayer);
    const std::string k = "wind" + num(layer + 1) + "_", l = "wind " + num(layer + 1) + " ";
    const auto pick = [form, layer](const Rec& r, int what) -> long {
      const WeatherFormData d = form(r);
      const std::int32_t v[3][4] = {
          {d.wind1_direction, d.wind1_speed, d.wind1_lower_ft, d.wind1_upper_ft},
          {d.wind2_direction, d.wind2_speed, d.wind2_lower_ft, d.wind2_upper_ft},
          {d.wind3_direction, d.wind3_speed, d.wind3_lower_ft, d.wind3_upper_ft}};
      return v[layer][what];
    };
    add(
        k + "direction_deg", l + "direction", at + offsetof(WindLayer, direction),
        [pick](const Rec& r) { return num(pick(r, 0)); }, " deg");
    add(
        k + "speed_kt", l + "speed", at + offsetof(WindLayer, speed),
        [pick](const Rec& r) { return num(pick(r, 1)); }, " kt");
    add(
        k + "lower_ft", l + "lower", at + offsetof(WindLayer, lower),
        [pick](const Rec& r) { return num(pick(r, 2)); }, " ft");
    add(
        k + "upper_ft", l + "upper", at + offsetof(WindLayer, upper),
        [pick](const Rec& r) { return num(pick(r, 3)); }, " ft");
  }
}

}  // namespace

std::vector<CareerColumn> career_columns(const AirportTable* airports) {
  const auto on_off = [](bool on) { return std::string(on ? "on" : "off"); };
  Columns c = {
      {"departure", "departure", offsetof(Rec, departure), 1,
       [airports](const Rec& r) { return airport_shown(airports, r.departure); }},
      {"destination", "destination", offsetof(Rec, destination), 1,
       [airports](const Rec& r) { return airport_shown(airports, r.destination); }},
      {"date", "date", offsetof(Rec, month), 2,
       [](const Rec& r) { return two(r.day) + "." + two(r.month) + "."; }},
      {"time", "time", offsetof(Rec, hour), 2,
       [](const Rec& r) { return two(r.hour) + ":" + two(r.minute); }},
      {"aircraft", "aircraft", offsetof(Rec, aircraft), 1,
       [](const Rec& r) { return num(r.aircraft); }, true, "type "},
      {"payload_lb", "payload", offsetof(Rec, payload_kg), 4,
       [](const Rec& r) { return num(kg_to_lb(r.payload_kg)); }, true, "", " lb"},
      {"option", "option", offsetof(Rec, option), 1, [](const Rec& r) { return num(r.option + 1); },
       true, "entry ", " of the list"},
      {"number", "number", offsetof(Rec, number), 2, [](const Rec& r) { return num(r.number); },
       true},
      {"runway", "runway", offsetof(Rec, runway), 1,
       [airports](const Rec& r) { return runway_shown(airports, r); }},
      {"switch1", "switch 1", offsetof(Rec, switches), 1,
       [on_off](const Rec& r) { return on_off(r.switches & 1); }, false, "", "", true},
      {"switch2", "switch 2", offsetof(Rec, switches), 1,
       [on_off](const Rec& r) { return on_off(r.switches & 4); }, false, "", "", true},
      {"switch_other_bits", "switch byte, other bits", offsetof(Rec, switches), 1,
       [](const Rec& r) { return num(r.switches & ~5); }, true, "", "", true},
      {"weight_lb", "weight", offsetof(Rec, weight_kg), 4,
       [](const Rec& r) { return num(kg_to_lb(r.weight_kg)); }, true, "", " lb"},
  };
  add_weather(c, "departure", &Rec::departure_weather, offsetof(Rec, departure_weather));
  add_weather(c, "route", &Rec::route_weather, offsetof(Rec, route_weather));
  add_weather(c, "destination", &Rec::destination_weather, offsetof(Rec, destination_weather));
  return c;
}

}  // namespace zav
