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

}  // namespace
}  // namespace zav
