// Field tables of the careers' records for the record comparison.
#include "careers/career_diff.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "careers/career_record.hpp"
#include "careers/pilot_records.hpp"
#include "careers/units.hpp"
#include "careers/weather_form.hpp"

namespace zav {
namespace {

std::string num(long v) {
  return std::to_string(v);
}

std::string two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string airport_shown(const AirportTable* airports, int index) {
  if (airports) {
    if (const auto line = airports->line(index)) {
      const std::string code = airport_list_code(*line);
      if (!code.empty()) return code;
    }
  }
  return "airport " + num(index);
}

std::string runway_shown(const AirportTable* airports, const CareerRecord& r) {
  if (airports) {
    if (const auto line = airports->line(r.destination)) {
      const auto runways = airport_runways(*line);
      if (r.runway >= 0 && std::size_t(r.runway) < runways.size()) return runways[r.runway];
    }
  }
  return "runway " + num(r.runway + 1) + " of the list";
}

std::string on_off(bool on) {
  return on ? "on" : "off";
}

using CareerFields = std::vector<FieldSpec<CareerRecord>>;

// The three panels' fields through the panel's own conversions, so the values are the ones the
// weather panel shows.
void add_weather_fields(CareerFields& f, const char* panel, WeatherBlock CareerRecord::*block,
                        std::size_t base) {
  const std::string p = std::string(panel) + " weather: ";
  const auto form = [block](const CareerRecord& r) {
    WeatherFormData w{};
    weather_to_form(r.*block, w);
    return w;
  };
  const auto field = [&](const char* name, std::size_t off, std::size_t size,
                         std::function<std::string(const CareerRecord&)> show) {
    f.push_back({p + name, base + off, size, std::move(show)});
  };
  field("pressure", offsetof(WeatherBlock, pressure), 2, [form](const CareerRecord& r) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f inHg", double(form(r).pressure_inhg));
    return std::string(b);
  });
  field("temperature", offsetof(WeatherBlock, temperature), 2,
        [form](const CareerRecord& r) { return num(form(r).temperature_f) + " F"; });
  field("conditions", offsetof(WeatherBlock, condition), 2, [block](const CareerRecord& r) {
    return "entry " + num((r.*block).condition + 1) + " of the list";
  });
  field("altitude A", offsetof(WeatherBlock, altitude_a), 2,
        [form](const CareerRecord& r) { return num(form(r).altitude_a_ft) + " ft"; });
  field("altitude B", offsetof(WeatherBlock, altitude_b), 2,
        [form](const CareerRecord& r) { return num(form(r).altitude_b_ft) + " ft"; });
  for (int layer = 0; layer < 3; ++layer) {
    const std::size_t at = offsetof(WeatherBlock, wind) + std::size_t(layer) * sizeof(WindLayer);
    const std::string w = "wind " + num(layer + 1) + " ";
    struct Shown {
      std::int16_t direction, speed;
      std::int32_t lower, upper;
    };
    const auto shown = [form, layer](const CareerRecord& r) {
      const WeatherFormData d = form(r);
      switch (layer) {
        case 0:
          return Shown{d.wind1_direction, d.wind1_speed, d.wind1_lower_ft, d.wind1_upper_ft};
        case 1:
          return Shown{d.wind2_direction, d.wind2_speed, d.wind2_lower_ft, d.wind2_upper_ft};
        default:
          return Shown{d.wind3_direction, d.wind3_speed, d.wind3_lower_ft, d.wind3_upper_ft};
      }
    };
    field((w + "direction").c_str(), at + offsetof(WindLayer, direction), 2,
          [shown](const CareerRecord& r) { return num(shown(r).direction) + " deg"; });
    field((w + "speed").c_str(), at + offsetof(WindLayer, speed), 2,
          [shown](const CareerRecord& r) { return num(shown(r).speed) + " kt"; });
    field((w + "lower").c_str(), at + offsetof(WindLayer, lower), 2,
          [shown](const CareerRecord& r) { return num(shown(r).lower) + " ft"; });
    field((w + "upper").c_str(), at + offsetof(WindLayer, upper), 2,
          [shown](const CareerRecord& r) { return num(shown(r).upper) + " ft"; });
  }
}

CareerFields career_fields(const AirportTable* airports) {
  CareerFields f;
  f.push_back({"departure", offsetof(CareerRecord, departure), 1,
               [airports](const CareerRecord& r) { return airport_shown(airports, r.departure); }});
  f.push_back(
      {"destination", offsetof(CareerRecord, destination), 1,
       [airports](const CareerRecord& r) { return airport_shown(airports, r.destination); }});
  f.push_back({"date", offsetof(CareerRecord, month), 2,
               [](const CareerRecord& r) { return two(r.day) + "." + two(r.month) + "."; }});
  f.push_back({"time", offsetof(CareerRecord, hour), 2,
               [](const CareerRecord& r) { return two(r.hour) + ":" + two(r.minute); }});
  f.push_back({"aircraft", offsetof(CareerRecord, aircraft), 1,
               [](const CareerRecord& r) { return "type " + num(r.aircraft); }});
  f.push_back({"payload", offsetof(CareerRecord, payload_kg), 4,
               [](const CareerRecord& r) { return num(kg_to_lb(r.payload_kg)) + " lb"; }});
  f.push_back({"option", offsetof(CareerRecord, option), 1, [](const CareerRecord& r) {
                 return "entry " + num(r.option + 1) + " of the list";
               }});
  f.push_back({"number", offsetof(CareerRecord, number), 2,
               [](const CareerRecord& r) { return num(r.number); }});
  f.push_back({"runway", offsetof(CareerRecord, runway), 1,
               [airports](const CareerRecord& r) { return runway_shown(airports, r); }});
  f.push_back({"switch 1", offsetof(CareerRecord, switches), 1,
               [](const CareerRecord& r) { return on_off(r.switches & 1); }, true});
  f.push_back({"switch 2", offsetof(CareerRecord, switches), 1,
               [](const CareerRecord& r) { return on_off(r.switches & 4); }, true});
  f.push_back({"switch byte, other bits", offsetof(CareerRecord, switches), 1,
               [](const CareerRecord& r) { return num(r.switches & ~5); }, true});
  add_weather_fields(f, "departure", &CareerRecord::departure_weather,
                     offsetof(CareerRecord, departure_weather));
  add_weather_fields(f, "route", &CareerRecord::route_weather,
                     offsetof(CareerRecord, route_weather));
  add_weather_fields(f, "destination", &CareerRecord::destination_weather,
                     offsetof(CareerRecord, destination_weather));
  f.push_back({"weight", offsetof(CareerRecord, weight_kg), 4,
               [](const CareerRecord& r) { return num(kg_to_lb(r.weight_kg)) + " lb"; }});
  return f;
}

template <class R>
R record_at(std::span<const std::uint8_t> s, std::size_t offset) {
  R r;
  std::memcpy(&r, s.data() + offset, sizeof r);
  return r;
}

// Whole records of `size` bytes from `base` in both files; what lies past the records is bytes.
template <class R, class Show>
void diff_record_array(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                       std::size_t base, std::size_t max_records, const char* record_word,
                       std::span<const FieldSpec<R>> fields, Show summary,
                       std::vector<RecordChange>& out) {
  const auto whole = [&](std::span<const std::uint8_t> s) {
    return s.size() < base ? std::size_t(0) : std::min((s.size() - base) / sizeof(R), max_records);
  };
  const std::size_t na = whole(a), nb = whole(b);
  for (std::size_t i = 0; i < std::max(na, nb); ++i) {
    const std::string name = std::string(record_word) + " " + num(long(i + 1));
    const std::size_t at = base + i * sizeof(R);
    if (i >= nb) {
      out.push_back({ChangeKind::removed, name, "", summary(record_at<R>(a, at)), ""});
    } else if (i >= na) {
      out.push_back({ChangeKind::added, name, "", "", summary(record_at<R>(b, at))});
    } else {
      diff_record_fields(record_at<R>(a, at), record_at<R>(b, at), fields, name, at, out);
    }
  }
  const std::size_t end_a = base + na * sizeof(R), end_b = base + nb * sizeof(R);
  const std::size_t tail = std::max(end_a, end_b);
  if (std::max(a.size(), b.size()) > tail || (end_a == end_b && a.size() != b.size()))
    diff_byte_runs(a, b, tail, std::max(a.size(), b.size()), 0, "file",
                   "bytes after the last whole record", out);
}

std::string assignment_summary(const CareerRecord& r, const AirportTable* airports) {
  return airport_shown(airports, r.departure) + "-" + airport_shown(airports, r.destination) + " " +
         two(r.day) + "." + two(r.month) + ". " + two(r.hour) + ":" + two(r.minute);
}

}  // namespace

std::vector<RecordChange> diff_career_file(std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b,
                                           const AirportTable* airports) {
  std::vector<RecordChange> out;
  diff_byte_runs(a, b, 0, career_header_size, 0, "header", "bytes", out);
  const CareerFields fields = career_fields(airports);
  diff_record_array<CareerRecord>(
      a, b, career_header_size, career_assignments, "assignment", fields,
      [airports](const CareerRecord& r) { return assignment_summary(r, airports); }, out);
  return out;
}

std::vector<RecordChange> diff_pilot_log(std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b) {
  using F = FieldSpec<LogEntry>;
  const auto text = [](auto member) {
    return [member](const LogEntry& e) { return "\"" + std::string(log_text(e.*member)) + "\""; };
  };
  const std::vector<F> fields = {
      {"date", offsetof(LogEntry, text1), sizeof(LogEntry::text1), text(&LogEntry::text1)},
      {"from", offsetof(LogEntry, text2), sizeof(LogEntry::text2), text(&LogEntry::text2)},
      {"to", offsetof(LogEntry, text3), sizeof(LogEntry::text3), text(&LogEntry::text3)},
      {"time", offsetof(LogEntry, text4), sizeof(LogEntry::text4), text(&LogEntry::text4)},
      {"result", offsetof(LogEntry, text5), sizeof(LogEntry::text5), text(&LogEntry::text5)},
      {"remarks", offsetof(LogEntry, text6), sizeof(LogEntry::text6), text(&LogEntry::text6)},
  };
  std::vector<RecordChange> out;
  diff_record_array<LogEntry>(
      a, b, 0, max_log_entries, "log entry", fields,
      [](const LogEntry& e) {
        return std::string(log_text(e.text1)) + " " + std::string(log_text(e.text2)) + "-" +
               std::string(log_text(e.text3));
      },
      out);
  return out;
}

std::vector<RecordChange> diff_pilot_summary(std::span<const std::uint8_t> a,
                                             std::span<const std::uint8_t> b) {
  using S = CareerSummary;
  std::vector<FieldSpec<S>> f = {
      {"current assignment", offsetof(S, current_assignment), 2,
       [](const S& s) { return num(s.current_assignment); }},
      {"additional count", offsetof(S, additional_count), 2,
       [](const S& s) { return num(s.additional_count); }},
      {"value at 4", offsetof(S, value4), 4, [](const S& s) { return num(s.value4); }},
      {"value at 8", offsetof(S, value8), 2, [](const S& s) { return num(s.value8); }},
      {"flags", offsetof(S, flags), 1, [](const S& s) { return num(s.flags); }},
      {"value at 12", offsetof(S, value12), 2, [](const S& s) { return num(s.value12); }},
      {"value at 14", offsetof(S, value14), 1, [](const S& s) { return num(s.value14); }},
  };
  const auto triple = [](const ResultTriple& t) {
    if (t.a == -1) return std::string("no result");
    return num(t.a) + " " + num(t.b) + " " + num(t.c);
  };
  for (int i = 0; i < career_assignments; ++i)
    f.push_back({"result of assignment " + num(i + 1), offsetof(S, results) + std::size_t(i) * 3, 3,
                 [i, triple](const S& s) { return triple(s.results[i]); }});
  for (int i = 0; i < 33; ++i)
    f.push_back({"result of additional flight " + num(i + 1),
                 offsetof(S, additional) + std::size_t(i) * 3, 3,
                 [i, triple](const S& s) { return triple(s.additional[i]); }});
  std::vector<RecordChange> out;
  diff_record_array<S>(
      a, b, 0, 1, "summary", f, [](const S&) { return std::string("summary"); }, out);
  for (RecordChange& c : out)
    if (c.record == "summary 1") c.record = "summary";
  return out;
}

}  // namespace zav
