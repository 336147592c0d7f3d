// Forms: the buffer of every field type, editing and accepting, abandoning, checks that keep the
// cursor in its field, exit keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

#pragma pack(push, 1)
struct AllTypes {
  std::int8_t i8;
  std::uint8_t u8;
  std::int16_t i16;
  std::uint16_t u16;
  std::int32_t i32;
  std::uint32_t u32;
  float f32;
  char str[10];
  std::uint8_t yes;
  std::uint16_t date[3];
  std::uint16_t time[3];
  ChoiceCell choice;
  ChoiceCell list;
  std::uint32_t sub;
  std::uint16_t rows;
  struct {
    std::int16_t n;
    char s[6];
  } row[4];
};
struct Number {
  std::int16_t a, b;
};
struct Limits {
  float seconds;
  std::uint16_t any_year[3];
  std::uint16_t frequency;
  std::uint16_t date[3];
};
#pragma pack(pop)
static_assert(sizeof(AllTypes) == 135);
static_assert(offsetof(AllTypes, str) == 18 && offsetof(AllTypes, choice) == 41 &&
              offsetof(AllTypes, list) == 69 && offsetof(AllTypes, sub) == 97 &&
              offsetof(AllTypes, rows) == 101 && offsetof(AllTypes, row) == 103);

class Forms : public KitTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(Forms, EveryTypeRoundTripsByteForByte) {
  Form* f = FormLoad(lib, "alltypes");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FormDataSize(f), int(sizeof(AllTypes)));
  AllTypes in{};
  ASSERT_EQ(FormGet(f, in), 0);  // sets up the list cells and the sub-form handle
  EXPECT_NE(+in.choice.selected, 0u);
  EXPECT_EQ(FormFromHandle(in.sub), FieldSubForm(FormField(f, 13)));
  in.i8 = -5;
  in.u8 = 250;
  in.i16 = -32000;
  in.u16 = 65000;
  in.i32 = -2000000000;
  in.u32 = 4000000000u;
  in.f32 = 29.92f;
  std::memcpy(in.str, "EGLL\0junk", 10);
  in.yes = 1;
  in.date[0] = 1991, in.date[1] = 2, in.date[2] = 28;
  in.time[0] = 23, in.time[1] = 59, in.time[2] = 1;
  ListSelect(&in.choice.state.header);
  in.choice.selected = ListNth(2);
  in.rows = 2;
  in.row[0].n = 12;
  std::memcpy(in.row[1].s, "ABCDE", 6);
  in.row[3].n = 99;  // beyond the rows in use, carried as it is
  ASSERT_EQ(FormPut(f, in), 0);
  AllTypes out{};
  ASSERT_EQ(FormGet(f, out), 0);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  // The screen shows the values.
  FormDisplay(f);
  std::string s = Dump();
  for (const char* t : {"-32000", "4000000000", "29.92", "EGLL", "1991-02-28", "23:59:01",
                        "Charlie", "one", "ABCDE"})
    EXPECT_NE(s.find(t), std::string::npos) << t;
  // A short buffer is refused, nothing copied.
  char small[10] = {};
  EXPECT_EQ(FormPut(f, small, sizeof small), -1);
  EXPECT_EQ(FormGet(f, small, sizeof small), -1);
  FormFree(f);
}

TEST_F(Forms, EditAcceptAbandonAndExitKeys) {
  Form* f = FormLoad(lib, "number");
  ASSERT_NE(f, nullptr);
  Number n{5, 6};
  FormPut(f, n);
  struct {
    const char* keys;
    int completion;
    Number after;
  } cases[] = {
      {"\"42\" F10", kCompletionChanged, {42, 6}},
      {"F10", 0, {5, 6}},                                 // accepted, nothing changed
      {"Tab \"-3\" Enter", kCompletionChanged, {5, -3}},  // Enter on the last field accepts
      {"\"42\" Tab \"7\" Esc", kCompletionAbandoned, {5, 6}},
      {"\"4\" Backspace \"9\" PgDn", 2048 | kCompletionChanged, {9, 6}},
      {"\"1x2\" F10", kCompletionChanged, {12, 6}},  // a letter is not taken by a number
  };
  for (auto& c : cases) {
    FormPut(f, n);
    Script(c.keys);
    EXPECT_EQ(FormRun(f), c.completion) << c.keys;
    Number got{};
    FormGet(f, got);
    EXPECT_EQ(+got.a, c.after.a) << c.keys;
    EXPECT_EQ(+got.b, c.after.b) << c.keys;
  }
  EXPECT_EQ(WindowCurrent(), 0);
  FormFree(f);
}

TEST_F(Forms, ValueThatFailsItsCheckKeepsTheCursor) {
  Form* f = FormLoad(lib, "number");  // field 0 takes 1 to 96
  Number n{5, 6};
  FormPut(f, n);
  std::string notice;
  backend.OnStep([&](const std::string& s) {
    if (s.find("between 1 and 96") != std::string::npos) notice = s;
  });
  // 200 is refused on Tab; the key after the notice closes it, the next text goes to field 0.
  Script("\"200\" Tab Enter \"7\" Tab \"8\" F10");
  EXPECT_EQ(FormRun(f), kCompletionChanged);
  Number got{};
  FormGet(f, got);
  EXPECT_EQ(+got.a, 7);
  EXPECT_EQ(+got.b, 8);
  EXPECT_FALSE(notice.empty());
  // A stored value out of range is caught on accepting too.
  n.a = 0;
  FormPut(f, n);
  Script("Tab F10 Enter \"3\" F10");
  EXPECT_EQ(FormRun(f), kCompletionChanged);
  FormGet(f, got);
  EXPECT_EQ(+got.a, 3);
  FormFree(f);
}

// An editor asks before Escape (or the right button) drops its changes; without changes, and in
// a form that is no editor, Escape leaves at once. No goes on editing with the changes in place.
TEST_F(Forms, EscapeInAnEditorWithChangesAsksFirst) {
  const struct {
    const char* form;
    const char* keys;
    bool asked;
    int completion;
    Number after;
  } cases[] = {
      {"editor", "Esc", false, kCompletionAbandoned, {5, 6}},
      {"editor", "Tab Tab Esc", false, kCompletionAbandoned, {5, 6}},
      {"editor", "\"7\" Tab Esc \"n\" F10", true, kCompletionChanged, {7, 6}},
      {"editor", "\"7\" Tab Esc Enter \"8\" F10", true, kCompletionChanged, {7, 8}},
      {"editor", "\"7\" Esc Enter F10", true, kCompletionChanged, {7, 6}},  // typed, not left
      {"editor", "\"7\" Tab Esc \"y\"", true, kCompletionAbandoned, {5, 6}},
      {"editor", "\"7\" Tab mouse:2:1:1 \"y\"", true, kCompletionAbandoned, {5, 6}},
      {"number", "\"7\" Tab Esc", false, kCompletionAbandoned, {5, 6}},
  };
  for (const auto& c : cases) {
    Form* f = FormLoad(lib, c.form);
    ASSERT_NE(f, nullptr);
    FormPut(f, Number{5, 6});
    bool asked = false;
    backend.OnStep([&](const std::string& s) {
      if (s.find("Drop the changes?") != std::string::npos) asked = true;
    });
    Script(c.keys);
    EXPECT_EQ(FormRun(f), c.completion) << c.form << ": " << c.keys;
    Number got{};
    FormGet(f, got);
    EXPECT_EQ(+got.a, c.after.a) << c.form << ": " << c.keys;
    EXPECT_EQ(+got.b, c.after.b) << c.form << ": " << c.keys;
    EXPECT_EQ(asked, c.asked) << c.form << ": " << c.keys;
    backend.OnStep(nullptr);
    FormFree(f);
  }
}

// Limits that take what a record holds: decimal limits at the shown precision, 29 February in a
// date whose year is not kept, and a range that binds what is typed but not a value put in.
TEST_F(Forms, LimitsAtTheShownPrecisionForAnyYearAndForTypedValues) {
  Form* f = FormLoad(lib, "limits");
  ASSERT_EQ(FormDataSize(f), int(sizeof(Limits)));
  const Limits start{59.999f, {2023, 1, 1}, 18665, {2023, 1, 1}};
  struct Case {
    const char* keys;
    bool accepted;
  } cases[] = {
      {"F10", true},  // 59.999 as a float lies a hair above 59.999; 18665 was put in
      {"\"59.999\" F10", true},
      {"\"-59.999\" F10", true},
      {"\"60\" F10", false},
      {"Tab \"2023-02-29\" F10", true},
      {"Tab \"2023-02-30\" F10", false},
      {"Tab Tab Tab \"2023-02-29\" F10", false},
      {"Tab Tab Tab \"2024-02-29\" F10", true},
      {"Tab Tab \"17999\" F10", true},
      {"Tab Tab \"18000\" F10", false},
  };
  for (const Case& c : cases) {
    Limits v = start;
    FormPut(f, v);
    FormSetCurrentField(f, 0);
    Script(c.keys);  // a refusal keeps the form, and the script then runs out
    const int completion = FormRun(f);
    EXPECT_EQ(!(completion & kCompletionAbandoned), c.accepted) << c.keys;
  }
  FormFree(f);
}

// Typed values on both sides of each limit: the last value a field takes and the first it
// refuses. Dates follow the Gregorian leap rules (not every hundredth year, every 400th).
TEST_F(Forms, TypedValuesOnBothSidesOfTheirLimits) {
  const struct Case {
    const char* form;
    int field;
    int offset;  // of the value in the form's buffer
    const char* typed;
    std::vector<int> stored;  // the value's 16-bit words after accepting; empty: refused
  } cases[] = {
      {"number", 0, 0, "96", {96}},  // the field takes 1 to 96
      {"number", 0, 0, "97", {}},
      {"number", 0, 0, "1", {1}},
      {"number", 0, 0, "0", {}},
      {"limits", 3, 12, "2000-02-29", {2000, 2, 29}},
      {"limits", 3, 12, "1900-02-29", {}},
      {"limits", 3, 12, "2100-02-29", {}},
      {"limits", 3, 12, "2400-02-29", {2400, 2, 29}},
      {"limits", 3, 12, "1999-12-31", {1999, 12, 31}},
      {"limits", 3, 12, "2023-13-01", {}},
      {"limits", 3, 12, "2023-04-30", {2023, 4, 30}},
      {"limits", 3, 12, "2023-04-31", {}},
      {"limits", 3, 12, "2023-01-00", {}},
      {"alltypes", 10, 35, "23:59:59", {23, 59, 59}},
      {"alltypes", 10, 35, "24:00:00", {}},
      {"alltypes", 10, 35, "00:00:00", {0, 0, 0}},
      {"alltypes", 10, 35, "12:60:00", {}},
      {"alltypes", 10, 35, "12:59:60", {}},
  };
  for (const Case& c : cases) {
    Form* f = FormLoad(lib, c.form);
    ASSERT_NE(f, nullptr) << c.form;
    std::vector<std::uint8_t> buf(std::size_t(FormDataSize(f)));
    FormGet(f, buf.data(), buf.size());
    const std::vector<std::uint8_t> before = buf;
    FormSetCurrentField(f, c.field);
    // A refusal keeps the form running; the script then runs out and the form is left.
    Script('"' + std::string(c.typed) + "\" F10");
    const int completion = FormRun(f);
    EXPECT_EQ(!(completion & kCompletionAbandoned), !c.stored.empty()) << c.typed;
    FormGet(f, buf.data(), buf.size());
    if (c.stored.empty()) {
      EXPECT_EQ(buf, before) << c.typed << " is refused and changes nothing";
    } else {
      std::vector<int> got;
      for (std::size_t i = 0; i < c.stored.size(); ++i) {
        const std::uint8_t* w = buf.data() + c.offset + 2 * i;  // little-endian 16-bit words
        got.push_back(w[0] | w[1] << 8);
      }
      EXPECT_EQ(got, c.stored) << c.typed;
    }
    FormFree(f);
  }
}

// A string field holds its width less the terminator: typing past that room is ignored on the
// screen as in the buffer, and the byte after the field stays.
TEST_F(Forms, AStringTypedPastItsRoomIsCutToIt) {
  for (const char* typed : {"ABCDEFGHI", "ABCDEFGHIJKL"}) {
    Form* f = FormLoad(lib, "alltypes");
    AllTypes v{};
    FormGet(f, v);
    v.yes = 1;
    FormPut(f, v);
    FormSetCurrentField(f, 7);  // 10 bytes: 9 characters and the terminator
    bool overlong = false;
    backend.OnStep(
        [&](const std::string& s) { overlong = overlong || s.find("ABCDEFGHIJ") != s.npos; });
    Script('"' + std::string(typed) + "\" F10");
    EXPECT_EQ(FormRun(f), kCompletionChanged) << typed;
    backend.OnStep(nullptr);
    EXPECT_FALSE(overlong) << typed << ": the tenth character was shown";
    AllTypes out{};
    FormGet(f, out);
    EXPECT_EQ(std::string(out.str, sizeof out.str), std::string("ABCDEFGHI\0", 10)) << typed;
    EXPECT_EQ(+out.yes, 1) << typed;
    FormFree(f);
  }
}

TEST_F(Forms, DateTimeYesNoAndFloatEditing) {
  Form* f = FormLoad(lib, "alltypes");
  AllTypes v{};
  FormGet(f, v);
  v.date[0] = 2000, v.date[1] = 1, v.date[2] = 1;
  FormPut(f, v);
  FormSetCurrentField(f, 6);  // f32, then string, yes/no, date, time
  Script(
      "\"30,5\" Tab \"LFPG\" Tab \" \" Tab \"1999-02-29\" Tab Enter \"1996-02-29\" Tab "
      "\"25:00\" Tab Enter \"07:45:30\" F10");
  EXPECT_EQ(FormRun(f), kCompletionChanged);
  AllTypes out{};
  FormGet(f, out);
  EXPECT_FLOAT_EQ(+out.f32, 30.5f);
  EXPECT_STREQ(out.str, "LFPG");
  EXPECT_EQ(+out.yes, 1);
  EXPECT_EQ(+out.date[0], 1996);
  EXPECT_EQ(+out.date[2], 29);
  EXPECT_EQ(+out.time[0], 7);
  EXPECT_EQ(+out.time[2], 30);
  FormFree(f);
}

TEST_F(Forms, DatesAndTimesKeepTheirSeparatorsWhileTyped) {
  const struct {
    int field;          // 9 the date, 10 the time (hh:mm:ss)
    const char* typed;  // what is typed over the value
    const char* shown;  // the field while typing
    const char* rest;   // then typed to finish
    std::uint16_t want[3];
  } cases[] = {
      {9, "\"2026\"", "2026-  -  ", "\"1224\"", {2026, 12, 24}},
      {9, "\"2026-1-5\"", "2026-01-5 ", "", {2026, 1, 5}},
      {9, "\"20261224\" Backspace Backspace", "2026-12-  ", "\"31\"", {2026, 12, 31}},
      {9, "\"2026/12.24\"", "2026-12-24", "", {2026, 12, 24}},
      {10, "\"8:15\"", "08:15:  ", "", {8, 15, 0}},
      {10, "\"0745\" Left Left Left \"9\"", "09:45:", "", {9, 45, 0}},
  };
  for (const auto& c : cases) {
    Form* f = FormLoad(lib, "alltypes");
    AllTypes v{};
    FormGet(f, v);
    v.date[0] = 2000, v.date[1] = 1, v.date[2] = 1;
    v.time[0] = 12, v.time[1] = 30, v.time[2] = 10;
    FormPut(f, v);
    FormSetCurrentField(f, c.field);
    std::vector<std::string> screens;
    backend.OnStep([&](const std::string& s) { screens.push_back(s); });
    Script(std::string(c.typed) + " " + c.rest + " F10");
    EXPECT_EQ(FormRun(f), kCompletionChanged) << c.typed;
    backend.OnStep(nullptr);
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const std::string& s) {
      return s.find(c.shown) != s.npos;
    })) << c.typed;
    AllTypes out{};
    FormGet(f, out);
    std::uint16_t got[3];  // copied out: the packed record's members may be misaligned
    std::memcpy(got, c.field == 9 ? out.date : out.time, sizeof got);
    EXPECT_EQ(std::vector<int>(got, got + 3), std::vector<int>(c.want, c.want + 3)) << c.typed;
    FormFree(f);
  }
}

// A time field of hours and minutes edits those two words; the third (seconds) stays as stored.
TEST_F(Forms, AnHourAndMinuteFieldKeepsTheTimesThirdWord) {
  Form* f = FormLoad(lib, "clock");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(FormDataSize(f), 6);
  const struct {
    const char* keys;
    int completion;
    std::uint16_t after[3];
  } cases[] = {
      {"F10", 0, {10, 20, 33}},
      {"\"11:45\" F10", kCompletionChanged, {11, 45, 33}},
      {"\"0905\" F10", kCompletionChanged, {9, 5, 33}},
      {"\"10:20\" F10", 0, {10, 20, 33}},
  };
  for (const auto& c : cases) {
    const std::uint16_t stored[3] = {10, 20, 33};
    FormPut(f, stored, sizeof stored);
    Script(c.keys);
    EXPECT_EQ(FormRun(f), c.completion) << c.keys;
    std::uint16_t got[3] = {};
    FormGet(f, got, sizeof got);
    EXPECT_EQ(std::vector<int>(got, got + 3), std::vector<int>(c.after, c.after + 3)) << c.keys;
  }
  FormFree(f);
}

// Enter on the last field accepts the form as F10 does, and like F10 it first refuses a value
// of an earlier field that fails its check, with the same notice, the cursor back in that field.
TEST_F(Forms, EnterOnTheLastFieldRefusesAnEarlierBadValueAsF10Does) {
  Form* f = FormLoad(lib, "number");  // field 0 takes 1 to 96
  for (const std::string accept : {"F10", "Enter"}) {
    Number n{0, 6};
    FormPut(f, n);
    int notices = 0;
    backend.OnStep([&](const std::string& s) {
      if (s.find("between 1 and 96") != std::string::npos) ++notices;
    });
    // The run starts in the last field: refused; the notice closed, 3 typed into field 0, accepted.
    FormSetCurrentField(f, 1);
    Script(accept + " Enter \"3\" Tab " + accept);
    EXPECT_EQ(FormRun(f), kCompletionChanged) << accept;
    backend.OnStep(nullptr);
    Number got{};
    FormGet(f, got);
    EXPECT_EQ(+got.a, 3) << accept;
    EXPECT_EQ(+got.b, 6) << accept;
    EXPECT_GT(notices, 0) << accept;
  }
  FormFree(f);
}

// The drop-down of a choice longer than its eight rows opens with the selected entry in view
// and keeps it in view as the selection moves past the window's edge.
TEST_F(Forms, TheSelectedEntryOfALongDropDownStaysInView) {
  Form* f = FormLoad(lib, "longchoice");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> screens;
  backend.OnStep([&](const std::string& s) { screens.push_back(s); });
  // Entry 11 selected in the field, the drop-down opened, Down to Entry 12, up to Entry 01.
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += "Right ";
  keys += "Enter Down";
  for (int i = 0; i < 11; ++i) keys += " Up";
  Script(keys + " Enter F10");
  FormRun(f);
  backend.OnStep(nullptr);
  ASSERT_EQ(screens.size(), 10u + 2 + 11 + 2);  // the screen before each key
  const auto count = [](const std::string& s, const std::string& text) {
    int n = 0;
    for (std::size_t at = s.find(text); at != s.npos; at = s.find(text, at + 1)) ++n;
    return n;
  };
  // The field shows Entry 11 until a choice is made; the drop-down shows eight entries, among
  // them the one it has selected (11 when it opens, 12 after Down, 1 after the Ups).
  const struct {
    std::size_t screen;
    int first, last;  // the entries the drop-down shows
  } cases[] = {{11, 4, 11}, {12, 5, 12}, {23, 1, 8}};
  for (const auto& c : cases) {
    const std::string& s = screens[c.screen];
    for (int e = 1; e <= 12; ++e) {
      char text[16];
      std::snprintf(text, sizeof text, "Entry %02d", e);
      const bool listed = e >= c.first && e <= c.last;
      EXPECT_EQ(count(s, text), int(listed) + int(e == 11))
          << c.screen << ": " << text << "\n" << s;
    }
  }
  EXPECT_EQ(count(screens.back(), "Entry 01"), 1) << "chosen, the drop-down closed";
  FormFree(f);
}

TEST_F(Forms, NoWindowAndNoFields) {
  KitEnd();
  ResourceLibrary lib2;
  std::string err;
  ASSERT_TRUE(LoadLibraryText(lib2,
                              "[form.big]\nrows = 30\n[[form.big.field]]\n"
                              "[form.empty]\nrows = 3\n",
                              "t.toml", &err))
      << err;
  Start();
  lib->forms["big"] = lib2.forms["big"];
  lib->forms["empty"] = lib2.forms["empty"];
  Form* big = FormLoad(lib, "big");
  Form* empty = FormLoad(lib, "empty");
  EXPECT_EQ(FormRun(big), kCompletionNoWindow);
  EXPECT_EQ(FormRun(empty), kCompletionNoFields);
  FormFree(big);
  FormFree(empty);
}

}  // namespace
}  // namespace zav::kit::test
