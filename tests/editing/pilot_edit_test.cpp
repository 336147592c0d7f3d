// The log and results editors on the demo pilot and on stored extremes: one typed cell changes
// only its own bytes; counts shown capped, flag bits not shown and texts longer than their column
// stay as stored.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "careers/pilot_records.hpp"
#include "careers/pilot_screens.hpp"
#include "editing_fixture.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

class PilotEdits : public zavtest::EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // Binding comes before StartKit, which is handed the table of user procedures the screens
    // need.
    bind_result_procedures();
    StartKit(user_procedures());
  }
};

TEST_F(PilotEdits, OneTypedResultChangesOnlyThatResult) {
  std::vector<CareerSummary> summaries;
  CareerSummary demo_summary;
  const auto car = Bytes("DEMO.CAR");
  ASSERT_EQ(car.size(), sizeof demo_summary);
  std::memcpy(&demo_summary, car.data(), sizeof demo_summary);
  summaries.push_back(demo_summary);
  // The four patterns also run the flags byte through 0x00, 0x7F, 0x80 and 0xFF, so a flag bit
  // lost on storing shows up as a difference.
  for (CareerSummary s : zavtest::patterned_records<CareerSummary>()) {
    s.current_assignment = 0x7F7F;  // more than the form's 96 rows
    summaries.push_back(s);
  }
  for (const CareerSummary& before : summaries) {
    CareerSummary s = before;
    // Row 2, column A.
    const int typed = before.results[1].a == 9 ? 8 : 9;
    // Down and two Tabs reach the cell, and the last Down leaves it before F10 accepts. The typed
    // digit is 9, or 8 where 9 is already stored, so the edit is always a real change.
    Keys("Down Tab Tab \"" + std::to_string(typed) + "\" Down F10");
    ASSERT_EQ(edit_results("demo", s), kit::kCompletionChanged);
    const auto diff = zavtest::differing(s, before);
    // A result takes three bytes with a first, so row 2, index 1, has its a at offset 3 of the
    // array.
    EXPECT_TRUE(zavtest::only_within(diff, offsetof(CareerSummary, results) + 3, 1))
        << "first offset " << (diff.empty() ? 0 : diff[0]) << ", flags " << int(before.flags);
    EXPECT_EQ(+s.results[1].a, typed);
  }
}

TEST_F(PilotEdits, OneTypedLogTextChangesOnlyThatText) {
  const auto log = Bytes("DEMO.LOG");
  // A remainder would mean a partial entry, which the copy below would write past the end of the
  // vector.
  ASSERT_EQ(log.size() % sizeof(LogEntry), 0u);
  std::vector<std::vector<LogEntry>> logs(1, std::vector<LogEntry>(log.size() / sizeof(LogEntry)));
  std::memcpy(logs[0].data(), log.data(), log.size());
  // The second log holds the four patterned entries, so its row 2 is the one filled with 0x7F,
  // whose texts have no terminating zero.
  logs.push_back({});
  for (const LogEntry& e : zavtest::patterned_records<LogEntry>()) logs.back().push_back(e);
  for (const auto& entries : logs) {
    // All 500 slots are compared afterwards, so the unused ones beyond count must stay untouched
    // as well.
    std::vector<LogEntry> image(500), before(500);
    std::copy(entries.begin(), entries.end(), image.begin());
    before = image;
    std::int16_t count = std::int16_t(entries.size());
    // Row 2, the time column.
    Keys("Down Tab Tab Tab \"8:15\" F10");
    ASSERT_EQ(edit_flights("demo", image, count), kit::kCompletionChanged);
    EXPECT_EQ(count, std::int16_t(entries.size()));
    for (std::size_t i = 0; i < image.size(); ++i) {
      const auto diff = zavtest::differing(image[i], before[i]);
      if (i != 1) {
        EXPECT_TRUE(diff.empty()) << "entry " << i << ", first offset " << diff[0];
        continue;
      }
      // The whole width of text2 may differ, since "8:15" and its terminator can be shorter than
      // the text they replace.
      EXPECT_TRUE(zavtest::only_within(diff, offsetof(LogEntry, text2), sizeof image[i].text2));
      EXPECT_STREQ(image[1].text2, "8:15");
    }
  }
}

}  // namespace
}  // namespace zav
