// The assignment editor and its three weather panels: every field and panel passed through and
// accepted stores each demo record, and records of stored extremes, byte for byte; one typed
// field changes only its own bytes, converted as the editor converts typed values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "careers/assignment_screens.hpp"
#include "careers/career_record.hpp"
#include "editing_fixture.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

constexpr int kNotLeapYear = 2023;

// From the departure list (where the cursor starts) through every field and every field of the
// three panels, then accept.
std::string through_everything() {
  std::string panel = "Enter ";
  for (int i = 0; i < 15; ++i) panel += "Tab ";
  panel += "F10 ";
  std::string keys;
  for (int i = 0; i < 12; ++i) keys += "Tab ";
  return keys + panel + "Tab " + panel + "Tab " + panel + "F10";
}

class AssignmentEdits : public zavtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    load_airport_table(airports, demo.path());
    ctx.airports = &airports;
    ctx.record = &rec;
    bind_career_procedures(ctx);
    StartKit(user_procedures());
    career = Bytes("career.zav");
    ASSERT_EQ(career.size(), 2u + 96u * sizeof(CareerRecord));
  }
  CareerRecord record(int n) const {
    CareerRecord r;
    std::memcpy(&r, career.data() + 2 + (n - 1) * sizeof r, sizeof r);
    return r;
  }
  // Edits `r` as assignment `n` with `keys`; the record as stored.
  CareerRecord edit(const CareerRecord& r, int n, std::string_view keys) {
    rec = r;
    Keys(keys);
    edit_assignment(ctx, n, kNotLeapYear);
    return rec;
  }

  AirportTable airports;
  CareerRecord rec{};
  CareerScreenContext ctx;
  std::vector<std::uint8_t> career;
};

TEST_F(AssignmentEdits, PassingThroughEveryFieldStoresEveryRecordAsRead) {
  const std::string keys = through_everything();
  std::vector<std::uint8_t> saved = career;
  for (int n = 1; n <= 96; ++n) {
    const CareerRecord after = edit(record(n), n, keys);
    std::memcpy(saved.data() + 2 + (n - 1) * sizeof after, &after, sizeof after);
    EXPECT_TRUE(zavtest::differing(after, record(n)).empty()) << "assignment " << n;
  }
  EXPECT_EQ(saved, career) << "the career file saved after the 96 edits";

  // Every pattern, negative payloads and weights included: limits are for what is typed.
  for (const CareerRecord& r : zavtest::patterned_records<CareerRecord>()) {
    const CareerRecord after = edit(r, 1, keys);
    const auto diff = zavtest::differing(after, r);
    EXPECT_TRUE(diff.empty()) << "pattern " << int(r.month) << ", first offset "
                              << (diff.empty() ? 0 : diff[0]);
  }
}

TEST_F(AssignmentEdits, OneTypedFieldChangesOnlyItsBytes) {
  const std::string to_panel = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter ";
  const std::size_t dep = offsetof(CareerRecord, departure_weather);
  struct Case {
    const char* keys;
    std::size_t offset, width;
    long want;  // the stored value
  } cases[] = {
      // 1999.87 kg and 999.71 kg, to the nearest kilogram.
      {"Tab Tab Tab \"4405\" F10", offsetof(CareerRecord, payload_kg), 4, 2000},
      {"Tab Tab Tab Tab Tab Tab Tab Tab \"2202\" F10", offsetof(CareerRecord, weight_kg), 4, 1000},
      // 29 February in a year that is not a leap year: the year is not stored.
      {"Tab Tab Tab Tab \"2023-02-29\" F10", offsetof(CareerRecord, month), 2, 2 + 29 * 256},
      {"Tab Tab Tab Tab Tab Tab \"-7\" F10", offsetof(CareerRecord, number), 2, -7},
  };
  for (const Case& c : cases) {
    const CareerRecord before = record(3);
    const CareerRecord after = edit(before, 3, c.keys);
    const auto diff = zavtest::differing(after, before);
    EXPECT_FALSE(diff.empty()) << c.keys;
    EXPECT_TRUE(zavtest::only_within(diff, c.offset, c.width)) << c.keys;
    long got = 0;
    std::memcpy(&got, reinterpret_cast<const std::uint8_t*>(&after) + c.offset, c.width);
    if (c.width == 4) got = long(std::int32_t(got));
    if (c.width == 2) got = long(std::int16_t(got));
    EXPECT_EQ(got, c.want) << c.keys;
  }

  // Panel fields: the block of the departure weather.
  const struct {
    const char* keys;
    std::size_t offset;
    long want;
  } panel[] = {
      {"\"29.92\" F10 F10", 2, 15744},
      {"Tab \"59\" F10 F10", 4, 15 * 256},
      {"Tab Tab Tab Tab \"3279\" F10 F10", 8, 999},
      {"Tab Tab Tab Tab Tab \"359\" F10 F10", 12, 65338},
      {"Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab \"9000\" F10 F10", 24, 2743},
  };
  for (const auto& c : panel) {
    CareerRecord before = record(5);
    before.departure_weather.temperature = 0x0A55;  // 10 C and a low byte the panel never shows
    const CareerRecord after = edit(before, 5, to_panel + c.keys);
    const auto diff = zavtest::differing(after, before);
    EXPECT_TRUE(zavtest::only_within(diff, dep + c.offset, 2)) << c.keys;
    std::uint16_t got;
    std::memcpy(&got, reinterpret_cast<const std::uint8_t*>(&after) + dep + c.offset, 2);
    EXPECT_EQ(long(got), c.want < 0 ? c.want + 65536 : c.want) << c.keys;
  }
}

// A choice the user makes is stored, also when it is the entry shown for a stored value outside
// the list; a choice field passed through untouched keeps its stored byte.
TEST_F(AssignmentEdits, AValueChosenIsStored) {
  const std::string to_panel = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter ";
  const std::size_t aircraft = offsetof(CareerRecord, aircraft);
  const std::size_t departure = offsetof(CareerRecord, departure);
  const std::size_t condition =
      offsetof(CareerRecord, departure_weather) + offsetof(WeatherBlock, condition);
  const struct {
    const char* what;
    std::size_t offset;
    int stored;  // put into the record before the edit
    std::string keys;
    int want;
  } cases[] = {
      // Aircraft 0 lies before the list and shows as its first entry, B737 (stored as 1).
      {"aircraft untouched", aircraft, 0, "Tab Tab F10", 0},
      {"aircraft Right Left", aircraft, 0, "Tab Tab Right Left F10", 1},
      {"aircraft Enter Home Enter", aircraft, 0, "Tab Tab Enter Home Enter F10", 1},
      {"aircraft typed", aircraft, 0, "Tab Tab \"B7\" F10", 1},
      {"aircraft in the list, chosen again", aircraft, 3, "Tab Tab Enter Enter F10", 3},
      // Departure 40 lies past the 26 airports and shows as the last.
      {"departure untouched", departure, 40, "F10", 40},
      {"departure Enter Enter", departure, 40, "Enter Enter F10", 25},
      {"departure Left Right", departure, 40, "Left Right F10", 25},
      // A condition past the list; then the first condition chosen from a stored third.
      {"condition untouched", condition, 9, to_panel + "Tab Tab F10 F10", 9},
      {"condition Enter Home Enter", condition, 9, to_panel + "Tab Tab Enter Home Enter F10 F10", 0},
      {"first condition chosen", condition, 2, to_panel + "Tab Tab Left Left F10 F10", 0},
      {"condition Right", condition, 9, to_panel + "Tab Tab Right F10 F10", 1},
  };
  for (const auto& c : cases) {
    CareerRecord before = record(4);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&before);
    if (c.offset == condition) {
      const std::int16_t v = std::int16_t(c.stored);
      std::memcpy(bytes + c.offset, &v, 2);
    } else {
      bytes[c.offset] = std::uint8_t(c.stored);
    }
    const CareerRecord after = edit(before, 4, c.keys);
    const auto diff = zavtest::differing(after, before);
    EXPECT_TRUE(zavtest::only_within(diff, c.offset, c.offset == condition ? 2 : 1)) << c.what;
    const auto* got = reinterpret_cast<const std::uint8_t*>(&after) + c.offset;
    const int value = c.offset == condition ? int(std::int16_t(got[0] | got[1] << 8)) : int(got[0]);
    EXPECT_EQ(value, c.want) << c.what;
  }
}

// The first wind layer's lower bound: "surface" for 0, else the stored bound, on show and
// editable; 0 typed makes it the surface again.
TEST_F(AssignmentEdits, WindLayerOneShowsAndTakesItsLowerBound) {
  const std::string to_panel = "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter ";
  const std::string to_lower = "Tab Tab Tab Tab Tab Tab Tab ";
  const std::size_t lower =
      offsetof(CareerRecord, departure_weather) + offsetof(WeatherBlock, wind) + 4;
  const struct {
    const char* what;
    std::uint16_t stored;
    std::string keys;
    std::uint16_t want;
    const char* shown;  // on the panel's first wind line
  } cases[] = {
      {"untouched", 3100, to_panel + "F10 F10", 3100, "10167"},
      {"typed", 3100, to_panel + to_lower + "\"13124\" F10 F10", 4001, "10167"},
      {"typed 0", 3100, to_panel + to_lower + "\"0\" F10 F10", 0, "10167"},
      {"surface", 0, to_panel + "F10 F10", 0, "surface"},
  };
  for (const auto& c : cases) {
    CareerRecord before = record(6);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&before);
    std::memcpy(bytes + lower, &c.stored, 2);
    std::string wind_line;
    backend.OnStep([&](const std::string& s) {
      const std::size_t at = s.find("Wind 1:");
      if (wind_line.empty() && at != std::string::npos)
        wind_line = s.substr(at, s.find('\n', at) - at);
    });
    const CareerRecord after = edit(before, 6, c.keys);
    backend.OnStep(nullptr);
    const auto diff = zavtest::differing(after, before);
    EXPECT_TRUE(zavtest::only_within(diff, lower, 2)) << c.what;
    std::uint16_t got;
    std::memcpy(&got, reinterpret_cast<const std::uint8_t*>(&after) + lower, 2);
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_NE(wind_line.find(c.shown), std::string::npos) << c.what << ": " << wind_line;
  }
}

}  // namespace
}  // namespace zav
