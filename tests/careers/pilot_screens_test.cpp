// The pilot's log and results screens on the headless backend, and the conversions and averages
// behind them.
#include "careers/pilot_screens.hpp"

#include <gtest/gtest.h>

#include "support/headless_kit.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "careers/pilot_form_data.hpp"
#include "careers/pilot_records.hpp"
#include "screen/browse.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

const std::string kResources = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

LogEntry entry(int i) {
  LogEntry e{};
  set_log_text(e.text1, '0' + std::to_string(i % 10) + ".03.94");
  set_log_text(e.text2, "12:" + std::to_string(10 + i));
  set_log_text(e.text3, "EGL");
  set_log_text(e.text4, "LFP");
  set_log_text(e.text5, std::to_string(i % 10));
  set_log_text(e.text6, "flight " + std::to_string(i));
  return e;
}

// Results (a, b, c) for assignments 1 .. n - 1; -1 in A where `missing` says so.
CareerSummary summary_with(int current, std::vector<int> a_values) {
  CareerSummary s = empty_summary();
  s.current_assignment = std::int16_t(current);
  for (std::size_t i = 0; i < a_values.size(); ++i)
    s.results[i] = {std::int8_t(a_values[i]), std::int8_t(2 * i), std::int8_t(i + 100)};
  return s;
}

TEST(PilotForms, SummaryToFormAndBack) {
  CareerSummary s = summary_with(4, {-1, 5, 7});
  s.additional_count = 2;
  s.additional[0] = {10, 20, 30};
  s.additional[1] = {-3, -4, -5};
  s.value4 = -123456;
  s.value8 = 77;
  s.flags = 0xF5;
  s.value12 = -300;
  s.value14 = -5;
  s.kept15[0] = 0xAB;
  s.kept310[35] = 0xCD;
  auto f = std::make_unique<ResultsFormData>();
  summary_to_form(s, *f);
  EXPECT_EQ(+f->assignment_rows, 3);
  EXPECT_EQ(+f->assignment[1].number, 2);
  EXPECT_EQ(+f->assignment[1].c, 101);
  EXPECT_EQ(+f->assignment[1].a, 5);
  EXPECT_EQ(+f->assignment[1].b, 2);
  EXPECT_EQ(+f->assignment[95].number, 96);  // unused rows carry only their number
  EXPECT_EQ(+f->assignment[95].a, 0);
  EXPECT_EQ(+f->additional_rows, 2);
  EXPECT_EQ(+f->additional[1].a, -3);
  EXPECT_EQ(+f->additional[32].number, 33);
  EXPECT_EQ(+f->all.a, 6);  // -1 is no result: (5 + 7) / 2
  EXPECT_EQ(+f->all.c, 101);
  EXPECT_EQ(+f->additional_average.a, 3);  // (10 - 3) / 2 truncates
  EXPECT_EQ(+f->additional_average.c, 12);
  EXPECT_EQ(+f->recent.a, (5 + 7 + 10 - 3) / 4);
  const std::uint8_t flags[4] = {1, 0, 4, 0};
  EXPECT_EQ(std::memcmp(f->flag, flags, 4), 0);
  EXPECT_EQ(+f->value4, -123456);
  EXPECT_EQ(+f->value14, -5);

  CareerSummary back = s;
  form_to_summary(*f, back);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0)
      << "an unchanged form writes the summary back, flag bits 4-7 included";

  // Edited rows and values; the rows no longer in use keep their triples.
  f->assignment_rows = 2;
  f->assignment[0] = {9, -7, 3, 8};
  f->flag[1] = 1;
  f->value14 = -128;
  form_to_summary(*f, back);
  EXPECT_EQ(+back.current_assignment, 3);
  EXPECT_EQ(+back.results[0].a, 3);
  EXPECT_EQ(+back.results[0].b, 8);
  EXPECT_EQ(+back.results[0].c, -7);
  EXPECT_EQ(+back.results[2].a, 7);
  EXPECT_EQ(+back.flags, 0x07);  // a changed flag writes bits 4-7 as 0
  EXPECT_EQ(+back.value14, -128);
}

TEST(PilotForms, EmptyAndOutOfFormatSummaries) {
  struct Case {
    int current, additional, rows, additional_rows;
  } cases[] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {97, 33, 96, 33}, {300, 40, 96, 33}};
  for (const Case& c : cases) {
    CareerSummary s = empty_summary();
    s.current_assignment = std::int16_t(c.current);
    s.additional_count = std::int16_t(c.additional);
    auto f = std::make_unique<ResultsFormData>();
    summary_to_form(s, *f);
    EXPECT_EQ(+f->assignment_rows, c.rows) << c.current;
    EXPECT_EQ(+f->additional_rows, c.additional_rows) << c.additional;
    EXPECT_EQ(+f->all.a, 0);  // no results: 0, not a division by zero
    form_to_summary(*f, s);
    EXPECT_EQ(+s.current_assignment, c.current) << "counts shown capped stay as stored";
    EXPECT_EQ(+s.additional_count, c.additional);
    f->assignment_rows = std::uint16_t(c.rows == 0 ? 1 : c.rows - 1);  // a row inserted or deleted
    form_to_summary(*f, s);
    EXPECT_EQ(+s.current_assignment, f->assignment_rows + 1);
  }
}

TEST(PilotForms, RecentAverageTakesTheLastTenResults) {
  // 14 results: assignments 7 and 12 have none, so the ten are 14 .. 3 without 12 and 7.
  std::vector<int> a;
  for (int i = 1; i <= 14; ++i) a.push_back(i == 7 || i == 12 ? -1 : i * 5);
  CareerSummary s = summary_with(15, a);
  s.additional_count = 1;
  s.additional[0] = {-100, 0, 0};
  auto f = std::make_unique<ResultsFormData>();
  summary_to_form(s, *f);
  const int ten = 70 + 65 + 55 + 50 + 45 + 40 + 30 + 25 + 20 + 15;
  EXPECT_EQ(+f->recent.a, (ten - 100) / 11);
  EXPECT_EQ(+f->all.a, (ten + 10 + 5) / 12);
  // Marks: only marked rows count.
  bool marks[96] = {};
  marks[0] = marks[13] = true;
  bool extra[33] = {};
  set_result_averages(*f, marks, extra);
  EXPECT_EQ(+f->all.a, (5 + 70) / 2);
  EXPECT_EQ(+f->recent.a, (5 + 70) / 2);
  EXPECT_EQ(+f->additional_average.a, 0);
}

// A log file's entries: whole 63-byte entries, at most 500.
TEST(PilotRecords, ALogFileGivesAtMost500WholeEntries) {
  const struct {
    std::size_t bytes, entries;
  } cases[] = {{100, 1}, {500 * 63, 500}, {500 * 63 - 1, 499}, {501 * 63, 500}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> file(c.bytes);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::uint8_t(i / 63);
    const auto entries = parse_log(file);
    ASSERT_EQ(entries.size(), c.entries) << c.bytes;
    const std::vector<std::uint8_t> whole(file.begin(), file.begin() + long(c.entries) * 63);
    EXPECT_EQ(log_file_image(entries), whole) << c.bytes;
  }
}

TEST(PilotForms, LogToFormAndBack) {
  std::vector<LogEntry> image(500);
  image[0] = entry(0);
  image[1] = entry(1);
  set_log_text(image[1].text2, "1234567890");  // longer than its column of 5
  set_log_text(image[1].text6, std::string(30, 'x'));
  auto f = std::make_unique<FlightFormData>();
  log_to_form(std::span(image).first(2), *f);
  EXPECT_EQ(+f->rows, 2);
  EXPECT_STREQ(f->row[0].col1, "00.03.94");
  EXPECT_STREQ(f->row[0].col2, "EGL");
  EXPECT_STREQ(f->row[0].col3, "LFP");
  EXPECT_STREQ(f->row[0].col4, "12:10");
  EXPECT_STREQ(f->row[0].col5, "0");
  EXPECT_STREQ(f->row[1].col4, "12345");
  EXPECT_EQ(std::string(f->row[1].col6), std::string(27, 'x'));

  // Untouched rows keep their long texts; an edited column is written with its terminator and
  // the bytes after it stay.
  std::vector<LogEntry> before = image;
  std::strcpy(f->row[0].col4, "9:3");
  f->rows = 3;
  std::strcpy(f->row[2].col1, "NEW");
  std::int16_t count = 2;
  form_to_log(*f, image, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::memcmp(&image[1], &before[1], sizeof(LogEntry)), 0);
  EXPECT_STREQ(image[0].text2, "9:3");
  EXPECT_EQ(image[0].text2[4], '0');  // "12:10" had a 0 there
  EXPECT_STREQ(image[2].text1, "NEW");
  // A long text edited in its column is cut to the column.
  std::strcpy(f->row[1].col4, "ABCDE");
  form_to_log(*f, image, count);
  EXPECT_STREQ(image[1].text2, "ABCDE");
}

// A column changed to a shorter text, to nothing or to a longer one is stored as typed; only a
// column that still shows what was filled in keeps the entry's own longer text.
TEST(PilotForms, AnyChangeToAColumnIsStored) {
  const struct {
    const char* what;
    const char* stored;  // text 6 of the entry (31 bytes; its column shows 27)
    const char* typed;   // column 6 as the user left it
    const char* after;
  } cases[] = {
      {"shortened", "flight 12", "flight 1", "flight 1"},
      {"cleared", "flight 12", "", ""},
      {"lengthened", "flight 1", "flight 12", "flight 12"},
      {"one letter changed", "flight 12", "flight 13", "flight 13"},
      {"untouched long text", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0",
       "abcdefghijklmnopqrstuvwxyz0123"},
      {"long text cut shorter", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz",
       "abcdefghijklmnopqrstuvwxyz"},
  };
  for (const auto& c : cases) {
    std::vector<LogEntry> image(500);
    image[0] = entry(0);
    set_log_text(image[0].text6, c.stored);
    auto f = std::make_unique<FlightFormData>();
    log_to_form(std::span(image).first(1), *f);
    std::memset(f->row[0].col6, 0, sizeof f->row[0].col6);
    std::memcpy(f->row[0].col6, c.typed, std::strlen(c.typed));
    std::int16_t count = 1;
    form_to_log(*f, image, count);
    EXPECT_EQ(count, 1) << c.what;
    EXPECT_EQ(log_text(image[0].text6), c.after) << c.what;
    EXPECT_STREQ(image[0].text1, "00.03.94") << c.what << ": the other columns stay";
  }
}

TEST(PilotForms, BrowsingKeepsTheGroupOnScreen) {
  struct Case {
    int top, rows, visible, action, next;
  } cases[] = {
      {0, 10, 18, 21, 0},  // page down on a group shorter than the screen
      {0, 100, 18, 21, 18},  {80, 100, 18, 21, 82}, {82, 100, 18, 21, 82}, {82, 100, 18, 13, 82},
      {81, 100, 18, 13, 82}, {0, 100, 18, 12, 0},   {5, 100, 18, 12, 4},   {5, 100, 18, 20, 0},
      {40, 100, 18, 20, 22}, {7, 100, 18, 11, 7},   {0, 0, 18, 13, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(browse_top(c.top, c.rows, c.visible, c.action), c.next)
        << c.top << " " << c.rows << " " << c.action;
}

// The screens themselves, with the program's resources and procedure table.
class PilotScreens : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    bind_result_procedures();
    StartKit(user_procedures());
    image.resize(500);
  }
  void fill_log(int n) {
    for (int i = 0; i < n; ++i) image[std::size_t(i)] = entry(i);
    count = std::int16_t(n);
  }

  std::vector<LogEntry> image;
  std::int16_t count = 0;
};

TEST_F(PilotScreens, FormsHaveTheLayoutsOfTheirRecords) {
  for (auto [name, size, rows] : {std::tuple{"flight", sizeof(FlightFormData), 500},
                                  std::tuple{"results", sizeof(ResultsFormData), 96}}) {
    kit::Form* f = kit::FormLoad(kit::KitLibrary(), name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(kit::FormDataSize(f), int(size)) << name;
    EXPECT_EQ(kit::ListFieldState(kit::FormField(f, 0))->max_rows, rows) << name;
    kit::FormFree(f);
  }
}

TEST_F(PilotScreens, BrowsingTheLogScrollsAndChangesNothing) {
  fill_log(40);
  std::vector<LogEntry> before = image;
  Script("PgDn Down Esc");
  EXPECT_EQ(browse_flights("anna", std::span(image).first(40)), 0);
  ASSERT_EQ(screens.size(), 3u);  // the screen before each key
  EXPECT_NE(screens[0].find("Log anna"), std::string::npos);
  EXPECT_NE(screens[0].find("flight 0 "), std::string::npos);
  EXPECT_EQ(screens[1].find("flight 0 "), std::string::npos);
  EXPECT_NE(screens[1].find("flight 18 "), std::string::npos);  // a page of 18 rows
  EXPECT_NE(screens[2].find("flight 19 "), std::string::npos);
  EXPECT_EQ(screens[2].find("flight 18 "), std::string::npos);
  EXPECT_EQ(std::memcmp(image.data(), before.data(), 500 * sizeof(LogEntry)), 0);
}

TEST_F(PilotScreens, AnAcceptedLogEditChangesTheImageAndAnAbandonedOneDoesNot) {
  fill_log(3);
  std::vector<LogEntry> before = image;
  // Row 1, column 4: the time; Esc abandons.
  Script("Down Tab Tab Tab \"8:15\" Esc");
  EXPECT_EQ(edit_flights("anna", image, count), kit::kCompletionAbandoned);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::memcmp(image.data(), before.data(), 500 * sizeof(LogEntry)), 0);
  // The same edit accepted, and a new row typed below the last one.
  Script("Down Tab Tab Tab \"8:15\" Down Down \"NEW\" F10");
  EXPECT_EQ(edit_flights("anna", image, count), kit::kCompletionChanged);
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(image[1].text2, "8:15");
  EXPECT_STREQ(image[3].text2, "NEW");
  EXPECT_EQ(std::memcmp(&image[0], &before[0], sizeof(LogEntry)), 0);
  // Deleting a row.
  Script("F8 F10");
  EXPECT_EQ(edit_flights("", image, count), kit::kCompletionChanged);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(image[0].text2, "8:15");
}

// Rows carry their own entries: inserting or deleting rows never moves a long remark, a time or
// the bytes after a text's terminator from one flight to another.
TEST_F(PilotScreens, LogRowsKeepTheirOwnEntriesAcrossInsertAndDelete) {
  fill_log(4);
  for (int i = 0; i < 4; ++i) {
    LogEntry& e = image[std::size_t(i)];
    std::memset(&e, 'a' + i, sizeof e);  // each entry's own bytes after its terminators
    set_log_text(e.text1, '0' + std::to_string(i) + ".03.94");
    e.text2[5] = '\0';
    std::memcpy(e.text2, "12:1", 4);
    e.text2[4] = char('0' + i);
    e.text6[30] = '\0';
    std::memset(e.text6, 'p' + i, 30);  // a remark longer than its column
  }
  const std::vector<LogEntry> before = image;
  struct Case {
    const char* what;
    const char* keys;
    std::vector<int> rows;  // the entry each saved row must be, byte for byte; -1 a new row
  } cases[] = {
      {"first row deleted", "F8 F10", {1, 2, 3}},
      {"middle row deleted", "Down F8 F10", {0, 2, 3}},
      {"two deleted", "F8 Down F8 F10", {1, 3}},
      {"row inserted at the top", "Ins \"X\" F10", {-1, 0, 1, 2, 3}},
      {"inserted, then one deleted", "Down Ins Down Down F8 F10", {0, 1, 3}},  // left empty: dropped
  };
  for (const auto& c : cases) {
    image = before;
    count = 4;
    Script(c.keys);
    edit_flights("anna", image, count);
    ASSERT_EQ(count, int(c.rows.size())) << c.what;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      if (c.rows[r] < 0) {
        LogEntry fresh{};
        if (std::string_view(c.keys).find('X') != std::string_view::npos) set_log_text(fresh.text1, "X");
        EXPECT_EQ(std::memcmp(&image[r], &fresh, sizeof fresh), 0) << c.what << ": a new row is its own";
      } else {
        EXPECT_EQ(std::memcmp(&image[r], &before[std::size_t(c.rows[r])], sizeof(LogEntry)), 0)
            << c.what << ": row " << r << " should be entry " << c.rows[r];
      }
    }
  }
}

// The last of 500 flights is as much its own entry as the first: edited, it keeps its own bytes
// after each terminator and its remark longer than the column.
TEST_F(PilotScreens, EditingTheLastOf500FlightsKeepsItsOwnBytes) {
  fill_log(500);
  for (std::size_t i : {std::size_t(0), std::size_t(499)}) {
    LogEntry& e = image[i];
    std::memset(&e, 'k', sizeof e);
    set_log_text(e.text1, "01.03.94");
    e.text2[5] = '\0';
    std::memcpy(e.text2, "12:10", 5);
    e.text6[30] = '\0';
    std::memset(e.text6, 'r', 30);
  }
  const std::vector<LogEntry> before = image;
  for (const std::size_t i : {std::size_t(0), std::size_t(499)}) {
    image = before;
    count = 500;
    Script(std::string(i == 0 ? "" : "End ") + "Tab Tab Tab \"9:30\" F10");
    EXPECT_EQ(edit_flights("anna", image, count), kit::kCompletionChanged) << i;
    EXPECT_EQ(count, 500);
    LogEntry want = before[i];
    std::memcpy(want.text2, "9:30", 5);  // the time and its terminator; the bytes after stay
    EXPECT_EQ(std::memcmp(&image[i], &want, sizeof want), 0) << i;
    EXPECT_EQ(std::memcmp(&image[499 - i], &before[499 - i], sizeof want), 0) << i;
  }
}

// A row deleted leaves the row below the last empty: a flight typed there has only what was typed.
TEST_F(PilotScreens, AFlightTypedBelowTheLastRowAfterADeleteStartsEmpty) {
  fill_log(3);
  const std::vector<LogEntry> before = image;
  Script("F8 End \"NEW\" F10");
  EXPECT_EQ(edit_flights("anna", image, count), kit::kCompletionChanged);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::memcmp(&image[0], &before[1], sizeof(LogEntry)), 0);
  EXPECT_EQ(std::memcmp(&image[1], &before[2], sizeof(LogEntry)), 0);
  LogEntry fresh{};
  set_log_text(fresh.text1, "NEW");
  EXPECT_EQ(std::memcmp(&image[2], &fresh, sizeof fresh), 0)
      << "got \"" << log_text(image[2].text6) << "\" as its remark";
}

TEST_F(PilotScreens, TheLogHoldsAtMost500Flights) {
  fill_log(500);
  Script("Ins End \"X\" F10");
  const int code = edit_flights("anna", image, count);
  EXPECT_FALSE(code & kit::kCompletionAbandoned);
  EXPECT_EQ(count, 500);
  EXPECT_STREQ(image[0].text6, "flight 0");
  EXPECT_STREQ(image[499].text6, "flight 499");
}

TEST_F(PilotScreens, BrowsingResultsSwitchesGroups) {
  std::vector<int> a(40, 3);
  CareerSummary s = summary_with(41, a);
  s.additional_count = 20;
  for (int j = 0; j < 20; ++j) s.additional[j] = {std::int8_t(50 + j), 0, 0};
  CareerSummary before = s;
  Script("PgDn Tab PgDn Esc");
  EXPECT_EQ(browse_results("anna", s), 0);
  ASSERT_GE(screens.size(), 4u);
  EXPECT_NE(screens[0].find("Results anna"), std::string::npos);
  EXPECT_NE(screens[0].find("║   1   100     3     0     1     0    50"), std::string::npos);
  EXPECT_NE(screens[1].find("║  17   116     3    32     1     0    50"), std::string::npos);
  // Tab switched to the additional results: 20 rows, 16 shown, a page down shows 5 to 20.
  EXPECT_NE(screens[3].find("║  17   116     3    32     5     0    54"), std::string::npos);
  EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
}

TEST_F(PilotScreens, ResultsEditorAcceptsAndAbandons) {
  CareerSummary s = summary_with(4, {-1, 5, 7});
  const CareerSummary before = s;
  // Row 2, column A: 9; Esc abandons.
  Script("Down Tab Tab \"9\" Esc");
  EXPECT_EQ(edit_results("anna", s), kit::kCompletionAbandoned);
  EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
  Script("Down Tab Tab \"9\" Down F10");
  screens.clear();
  EXPECT_EQ(edit_results("anna", s), kit::kCompletionChanged);
  EXPECT_EQ(+s.results[1].a, 9);
  EXPECT_EQ(+s.current_assignment, 4);
  // The live averages followed the edit: A over 9 and 7 once the cell was left.
  ASSERT_GE(screens.size(), 6u);
  EXPECT_NE(screens[4].find("All          101     6     3"), std::string::npos);
  EXPECT_NE(screens[5].find("All          101     8     3"), std::string::npos);
  // Inserting a row through the table's procedure, typing into it, deleting another.
  Script("Ins Tab \"1\" Tab \"2\" Tab \"3\" Down Down F8 F10");
  EXPECT_EQ(edit_results("anna", s), kit::kCompletionChanged);
  EXPECT_EQ(+s.current_assignment, 4);
  EXPECT_EQ(+s.results[0].a, 2);
  EXPECT_EQ(+s.results[0].b, 3);
  EXPECT_EQ(+s.results[0].c, 1);
  EXPECT_EQ(+s.results[1].a, -1);  // old row 1; old row 2 (A 9) deleted
  EXPECT_EQ(+s.results[2].a, 7);
}

// F9 takes a row out of the averages or puts it back, from any of its cells, and the averages
// follow at once; leaving a result cell afterwards keeps the row as F9 left it.
TEST_F(PilotScreens, F9TakesARowOutOfTheAveragesAndBack) {
  CareerSummary s = summary_with(4, {-1, 5, 7});
  const CareerSummary before = s;
  // Row 2 (A 5) out with F9 on its number, through its cells, back in with F9 on its A cell.
  Script("Down F9 Tab Tab F9 Tab F10");
  screens.clear();
  EXPECT_EQ(edit_results("anna", s), 0) << "accepted, nothing changed";
  ASSERT_EQ(screens.size(), 7u);
  const char* all_in = "All          101     6     3";
  const char* row2_out = "All          102     7     4";
  const std::pair<int, const char*> expected[] = {{0, all_in}, {2, row2_out}, {3, row2_out},
                                                  {4, row2_out}, {5, all_in}, {6, all_in}};
  for (auto [k, text] : expected) EXPECT_NE(screens[std::size_t(k)].find(text), std::string::npos) << k;
  EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "marks are not data";
}

// A row in the averages shows a sign before its number as well as its colour, so a terminal
// without colour shows it too; F9 takes the sign away with the mark. The cursor's row shows the
// bar instead.
TEST_F(PilotScreens, MarkedResultRowsShowASignAsWellAsAColour) {
  CareerSummary s = summary_with(4, {-1, 5, 7});
  Script("Down Down F9 Up Esc");
  screens.clear();
  edit_results("anna", s);
  ASSERT_GE(screens.size(), 5u);
  const auto sign = [&](std::size_t k, const char* row) {
    return screens[k].find(std::string("\u25ba ") + row) != std::string::npos;
  };
  EXPECT_FALSE(sign(0, "1")) << screens[0];  // the cursor's row
  EXPECT_TRUE(sign(0, "2")) << screens[0];
  EXPECT_TRUE(sign(0, "3")) << screens[0];
  // Row 3 unmarked by F9, the cursor back on row 2.
  EXPECT_TRUE(sign(4, "1")) << screens[4];
  EXPECT_FALSE(sign(4, "3")) << screens[4];
}

// The procedures on a loaded form, outside a run: averages over the marked rows, rows
// renumbered, inserts and deletes within the 96 and 33 rows.
TEST_F(PilotScreens, ResultProceduresKeepTheAveragesAndNumbers) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "results");
  ASSERT_NE(form, nullptr);
  auto d = std::make_unique<ResultsFormData>();
  kit::FormGet(form, *d);
  summary_to_form(summary_with(4, {-1, 5, 7}), *d);
  d->additional_rows = 1;
  d->additional[0] = {1, 4, 40, 0};
  kit::FormPut(form, *d);
  kit::Field* assignments = kit::FormField(form, 0);
  kit::Field* additional = kit::FormField(form, 1);
  kit::FormSetCurrent(form);
  for (int r = 0; r < 3; ++r) *kit::ListFieldCell(assignments, r, 0).attr = kit::kCellMarked;
  *kit::ListFieldCell(additional, 0, 2).attr = kit::kCellMarked;  // F9 on a value cell: the row

  EXPECT_EQ(calc1_result(nullptr, form, 128, nullptr), 128);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->all.a, 6);
  EXPECT_EQ(+d->additional_average.a, 40) << "counted at once";
  EXPECT_EQ(+d->recent.a, (5 + 7 + 40) / 3);
  EXPECT_EQ(*kit::ListFieldCell(additional, 0, 0).attr, kit::kCellMarked);
  EXPECT_EQ(*kit::ListFieldCell(additional, 0, 2).attr, 0);
  calc1_result(nullptr, form, 0, nullptr);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->additional_average.a, 40) << "a recomputation alone changes no mark";

  // Row 1 unmarked no longer counts.
  *kit::ListFieldCell(assignments, 1, 0).attr = 0;
  EXPECT_EQ(calc_result(nullptr, additional, nullptr, 13), 13);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->all.a, 7);

  EXPECT_EQ(ins_result(nullptr, assignments, 0), 0);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->assignment_rows, 4);
  EXPECT_EQ(+d->assignment[0].a, 0);
  EXPECT_EQ(+d->assignment[3].a, 7);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(+d->assignment[i].number, i + 1);
  EXPECT_EQ(+d->all.a, (0 + 7) / 2) << "a new row counts like the others";
  EXPECT_EQ(*kit::ListFieldCell(assignments, 2, 0).attr, 0) << "the unmarked row moved with its data";
  EXPECT_EQ(del_result(nullptr, assignments, 3), 3);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->assignment_rows, 3);
  EXPECT_EQ(+d->all.a, 0);  // the new row's 0 is the only marked result left

  // The additional group holds 33 rows and no more.
  d->additional_rows = 33;
  kit::FormPut(form, *d);
  EXPECT_EQ(kit::ListFieldInsertRow(additional, 0), -1);
  ins_result(nullptr, additional, 5);
  kit::FormGet(form, *d);
  EXPECT_EQ(+d->additional_rows, 33);
  kit::FormFree(form);
}

}  // namespace
}  // namespace zav
