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

// Pads to two digits, the width that two_numbers() insists on when a date or time is read back: 7
// becomes "07".
std::string two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// Without a table, a line or a code the index itself is shown, as in "airport 12", a form that
// airport_of() accepts as input.
std::string shown_airport(const AirportTable* airports, int index) {
  if (airports)
    if (const auto line = airports->line(index)) {
      const std::string code = airport_list_code(*line);
      if (!code.empty()) return code;
    }
  return "airport " + num(index);
}

// The runway is an index into the list of the record's destination, so the same value means
// another runway once the destination changes. An index outside that list, or a missing table, is
// shown by its place counted from 1.
std::string runway_shown(const AirportTable* airports, const Rec& r) {
  if (airports)
    if (const auto line = airports->line(r.destination)) {
      const auto runways = airport_runways(*line);
      if (r.runway >= 0 && std::size_t(r.runway) < runways.size()) return runways[r.runway];
    }
  return "runway " + num(r.runway + 1) + " of the list";
}

// Appends the columns of one weather block, chosen by a member pointer so that the three blocks
// share this code. `base` is the block's offset in the record, to which each field's offset within
// the block is added.
void add_weather(Columns& c, const std::string& panel, WeatherBlock Rec::*block, std::size_t base) {
  const std::string key = panel + "_weather_", label = panel + " weather: ";
  // Runs the whole block through the panel's conversion on each call, so a column shows the units
  // the panel does. It is captured by value below, because the column functions outlive this call.
  const auto form = [block](const Rec& r) {
    WeatherFormData w{};
    weather_to_form(r.*block, w);
    return w;
  };
  // The last two values are the panel and the key without its prefix; attach_stores() uses them to
  // pick the block and the conversion back.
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
  // The record counts conditions from 0 and the list from 1, so a stored 0 shows as entry 1;
  // weather_store() subtracts the 1 again.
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
    // The wind layers lie one after another in the block, so layer 2 starts two WindLayer sizes
    // after the first.
    const std::size_t at = offsetof(WeatherBlock, wind) + std::size_t(layer) * sizeof(WindLayer);
    const std::string k = "wind" + num(layer + 1) + "_", l = "wind " + num(layer + 1) + " ";
    // The form names its wind fields one by one; the table makes them reachable by layer and by
    // item, in the order direction, speed, lower, upper.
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

using Store = std::function<std::optional<std::string>(std::string_view, Rec&)>;

// A whole number written plainly (an optional minus and digits) within [lo, hi].
std::optional<long> whole(std::string_view t, long lo, long hi) {
  // A minus counts as a sign only when something follows it. A lone "-" therefore reaches the
  // digit test and fails there, and empty text fails on the next line.
  std::size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
  // Twelve characters keep the sum below 10^12, well within a 64-bit long, so the range check sees
  // the true value.
  if (i == t.size() || t.size() > 12) return std::nullopt;
  long v = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
    v = v * 10 + (t[k] - '0');
  }
  if (i) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::string range(long lo, long hi) {
  return "a whole number from " + num(lo) + " to " + num(hi);
}

std::string quoted(std::string_view t) {
  return "\"" + std::string(t) + "\"";
}

// A store of a whole number in [lo, hi] through `put`.
template <class Put>
Store number_store(long lo, long hi, Put put) {
  // The convention of all stores: nullopt means stored, a text says why not. The value is checked
  // before `put` runs, so refused text leaves the record untouched.
  return [lo, hi, put](std::string_view t, Rec& r) -> std::optional<std::string> {
    const auto v = whole(t, lo, hi);
    if (!v) return quoted(t) + " is not " + range(lo, hi);
    put(r, *v);
    return std::nullopt;
  };
}

// The airport whose code the editor's list shows (the primary airports), or "airport N".
std::optional<int> airport_of(const AirportTable* airports, std::string_view t) {
  // Codes are looked up in the first 26 lines only, and the first match wins. Lines beyond them
  // are reached by index, so "airport 40" gives 40; 255 is the most the record's byte can hold.
  if (airports)
    for (int i = 0; i < 26; ++i)
      if (const auto line = airports->line(i); line && airport_list_code(*line) == t) return i;
  if (t.rfind("airport ", 0) == 0)
    if (const auto v = whole(t.substr(8), 0, 255)) return int(*v);
  return std::nullopt;
}

Store airport_store(const AirportTable* airports, std::uint8_t Rec::*field) {
  return [airports, field](std::string_view t, Rec& r) -> std::optional<std::string> {
    const auto i = airport_of(airports, t);
    if (!i) return quoted(t) + " is not the code of one of the 26 primary airports";
    r.*field = std::uint8_t(*i);
    return std::nullopt;
  };
}

Store runway_store(const AirportTable* airports) {
  return [airports](std::string_view t, Rec& r) -> std::optional<std::string> {
    // The name is looked up among the runways of the destination the record holds at this moment,
    // so a new destination has to be stored before its runway. Without a table no name is
    // accepted.
    if (airports)
      if (const auto line = airports->line(r.destination)) {
        const auto runways = airport_runways(*line);
        for (std::size_t i = 0; i < runways.size(); ++i)
          if (runways[i] == t) {
            r.runway = std::int8_t(i);
            return std::nullopt;
          }
      }
    return quoted(t) + " is not a runway of the destination " +
           shown_airport(airports, r.destination);
  };
}

Store switch_store(int bit) {
  return [bit](std::string_view t, Rec& r) -> std::optional<std::string> {
    if (t != "on" && t != "off") return quoted(t) + " is not on or off";
    // Only the given bit changes: with switches at 5, "off" for bit 4 leaves 1.
    r.switches = std::uint8_t(t == "on" ? r.switches | bit : r.switches & ~bit);
    return std::nullopt;
  };
}

// Two numbers around a separator: "DD.MM." and "HH:MM".
std::optional<std::pair<long, long>> two_numbers(std::string_view t, char sep, bool trailing) {
  // The exact length is tested first, which makes the reads at positions 2 and 5 valid. Both
  // numbers need two characters, so "7.3." is refused and "07.03." taken.
  if (t.size() != (trailing ? 6u : 5u) || t[2] != sep || (trailing && t[5] != sep))
    return std::nullopt;
  const auto a = whole(t.substr(0, 2), 0, 99), b = whole(t.substr(3, 2), 0, 99);
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// Indexed by month from 1, with entry 0 as filler. February has 29 days because the text carries
// no year to test for a leap year.
constexpr int kDaysInMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

Store date_store() {
  return [](std::string_view t, Rec& r) -> std::optional<std::string> {
    const auto dm = two_numbers(t, '.', true);
    // The month is checked before it serves as an index into the table of days.
    if (!dm || dm->second < 1 || dm->second > 12 || dm->first < 1 ||
        dm->first > kDaysInMonth[dm->second])
      return quoted(t) + " is not a day of the year written DD.MM.";
    r.day = std::int8_t(dm->first);
    r.month = std::int8_t(dm->second);
    return std::nullopt;
  };
}

Store time_store() {
  return [](std::string_view t, Rec& r) -> std::optional<std::string> {
    const auto hm = two_numbers(t, ':', false);
    if (!hm || hm->first > 23 || hm->second > 59)
      return quoted(t) + " is not a time of day written HH:MM";
    r.hour = std::int8_t(hm->first);
    r.minute = std::int8_t(hm->second);
    return std::nullopt;
  };
}

// Pressure as the panel takes it: 24.00 to 32.00 with at most two decimals.
Store pressure_store(WeatherBlock Rec::*block) {
  return [block](std::string_view t, Rec& r) -> std::optional<std::string> {
    // Without a point the whole text is the integer part and the decimals are empty, so "29" and
    // "29." both mean 29.00.
    const std::size_t dot = t.find('.');
    const std::string_view whole_part = t.substr(0, dot);
    const std::string_view decimals = dot == t.npos ? std::string_view() : t.substr(dot + 1);
    const auto w = whole(whole_part, 24, 32);
    const auto d = decimals.empty() ? std::optional<long>(0) : whole(decimals, 0, 99);
    // Counting in hundredths makes one decimal worth tens: "29.9" gives 2900 + 90 = 2990, and
    // "29.92" gives 2992.
    const long hundredths =
        w && d && decimals.size() <= 2 ? *w * 100 + *d * (decimals.size() == 1 ? 10 : 1) : -1;
    // The minus test catches "-0", which whole() reads as 0. The limit on the hundredths refuses
    // "32.01", whose integer part alone would pass.
    if (!w || !d || decimals.size() > 2 || decimals.find('-') != decimals.npos || hundredths > 3200)
      return quoted(t) + " is not a pressure from 24.00 to 32.00 inches of mercury";
    (r.*block).pressure = pressure_from_inhg(float(hundredths) / 100.0f);
    return std::nullopt;
  };
}

// Chooses the store by the key without its panel prefix. The ranges are in the units shown, and
// each store converts to the record's units as it writes.
Store weather_store(const std::string& key, WeatherBlock Rec::*block) {
  const auto feet = [block](std::uint16_t WeatherBlock::*f) {
    return number_store(0, max_altitude_feet, [block, f](Rec& r, long v) {
      (r.*block).*f = feet_to_metres(std::int32_t(v));
    });
  };
  if (key == "pressure_inhg") return pressure_store(block);
  if (key == "temperature_f")
    return number_store(-198, 260, [block](Rec& r, long v) {
      (r.*block).temperature = temperature_from_fahrenheit(std::int16_t(v));
    });
  if (key == "conditions")
    return number_store(1, 9,
                        [block](Rec& r, long v) { (r.*block).condition = std::int16_t(v - 1); });
  if (key == "altitude_a_ft") return feet(&WeatherBlock::altitude_a);
  if (key == "altitude_b_ft") return feet(&WeatherBlock::altitude_b);
  // What remains has the form "wind2_speed_kt": the character at 4 gives the layer, here 1 counted
  // from 0, and the text from 6 on names the item.
  const int layer = key[4] - '1';
  const std::string what = key.substr(6);
  // A lambda without captures turned into a plain function pointer, which the stores below can
  // copy. The pointer it returns leads into the record and is used at once.
  WindLayer* (*at)(Rec&, WeatherBlock Rec::*, int) = [](Rec& r, WeatherBlock Rec::*b, int l) {
    return &(r.*b).wind[l];
  };
  if (what == "direction_deg")
    return number_store(0, 359, [=](Rec& r, long v) {
      at(r, block, layer)->direction = degrees_to_heading(int(v));
    });
  if (what == "speed_kt")
    return number_store(0, 32767,
                        [=](Rec& r, long v) { at(r, block, layer)->speed = std::int16_t(v); });
  if (what == "lower_ft")
    return number_store(0, max_altitude_feet, [=](Rec& r, long v) {
      at(r, block, layer)->lower = feet_to_metres(std::int32_t(v));
    });
  // Reached by whatever item was not matched above, so a new wind column needs its own case before
  // this line.
  return number_store(0, max_altitude_feet, [=](Rec& r, long v) {
    at(r, block, layer)->upper = feet_to_metres(std::int32_t(v));
  });
}

void attach_stores(Columns& cols, const AirportTable* airports) {
  constexpr long kMaxLb = 9999999;  // the seven digits the editor takes
  // The panel is tested first, since weather columns are told apart by panel and short key, the
  // others by their full key. A column that matches no branch keeps an empty store.
  for (CareerColumn& c : cols) {
    const std::string& k = c.key;
    if (!c.panel.empty())
      c.store = weather_store(c.panel_key, c.panel == "departure" ? &Rec::departure_weather
                                           : c.panel == "route"   ? &Rec::route_weather
                                                                  : &Rec::destination_weather);
    else if (k == "departure")
      c.store = airport_store(airports, &Rec::departure);
    else if (k == "destination")
      c.store = airport_store(airports, &Rec::destination);
    else if (k == "date")
      c.store = date_store();
    else if (k == "time")
      c.store = time_store();
    else if (k == "aircraft")
      c.store = number_store(1, 5, [](Rec& r, long v) { r.aircraft = std::int8_t(v); });
    else if (k == "payload_lb")
      c.store =
          number_store(0, kMaxLb, [](Rec& r, long v) { r.payload_kg = lb_to_kg(std::int32_t(v)); });
    else if (k == "option")
      c.store = number_store(0, 9, [](Rec& r, long v) { r.option = std::int8_t(v); });
    else if (k == "number")
      c.store = number_store(-32768, 32767, [](Rec& r, long v) { r.number = std::int16_t(v); });
    else if (k == "runway")
      c.store = runway_store(airports);
    else if (k == "switch1")
      c.store = switch_store(1);
    else if (k == "switch2")
      c.store = switch_store(4);
    else if (k == "switch_other_bits")
      c.store = [](std::string_view t, Rec& r) -> std::optional<std::string> {
        const auto v = whole(t, 0, 255);
        // The mask 5 covers bits 1 and 4, which have columns of their own; a value containing
        // either is refused.
        if (!v || (*v & 5))
          return quoted(t) + " is not a byte without the two switch bits (1 and 4)";
        // Keeps the two switch bits and replaces the rest: 13 with "2" becomes (13 & 5) | 2 = 7.
        r.switches = std::uint8_t((r.switches & 5) | *v);
        return std::nullopt;
      };
    else if (k == "weight_lb")
      c.store =
          number_store(0, kMaxLb, [](Rec& r, long v) { r.weight_kg = lb_to_kg(std::int32_t(v)); });
  }
}

}  // namespace

// The columns' functions keep the `airports` pointer, so the table has to live as long as the
// returned columns. A null pointer is allowed and makes airports and runways show by number.
std::vector<CareerColumn> career_columns(const AirportTable* airports) {
  const auto on_off = [](bool on) { return std::string(on ? "on" : "off"); };
  // Each entry starts with key, label, byte offset, width and the function that shows the value.
  // Date and time take two one-byte fields together, and the three switch columns share one byte.
  Columns c = {
      {"departure", "departure", offsetof(Rec, departure), 1,
       [airports](const Rec& r) { return shown_airport(airports, r.departure); }},
      {"destination", "destination", offsetof(Rec, destination), 1,
       [airports](const Rec& r) { return shown_airport(airports, r.destination); }},
      {"date", "date", offsetof(Rec, month), 2,
       [](const Rec& r) { return two(r.day) + "." + two(r.month) + "."; }},
      {"time", "time", offsetof(Rec, hour), 2,
       [](const Rec& r) { return two(r.hour) + ":" + two(r.minute); }},
      {"aircraft", "aircraft", offsetof(Rec, aircraft), 1,
       [](const Rec& r) { return num(r.aircraft); }, true, "type "},
      {"payload_lb", "payload", offsetof(Rec, payload_kg), 4,
       [](const Rec& r) { return num(kg_to_lb(r.payload_kg)); }, true, "", " lb"},
      {"option", "option", offsetof(Rec, option), 1, [](const Rec& r) { return num(r.option); },
       true},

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
  // Comes after the weather columns are added, because it gives stores only to the columns already
  // in the list.
  attach_stores(c, airports);
  return c;
}

std::string career_airport_shown(const AirportTable* airports, int index) {
  return shown_airport(airports, index);
}

}  // namespace zav
