// Table fields: scrolling, rows inserted and deleted through the program's procedures, cell
// attributes set by the program, row marks set by the user, ListFieldMouse on a copy, and a
// sub-form opened from a cell with its procedures called for the right row.
#include <gtest/gtest.h>

#include <cstring>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

#pragma pack(push, 1)
struct Row {
  char name[6];
  std::int16_t value;
  ChoiceCell dir;
  std::uint32_t sub;
};
struct TableData {
  std::uint16_t rows;
  Row row[500];
};
#pragma pack(pop)
static_assert(sizeof(Row) == 40 && offsetof(Row, dir) == 8 && offsetof(Row, sub) == 36);

Calls g;

int InsRow(void*, Field* t, int row) {
  g.log.push_back("ins " + std::to_string(row));
  ListFieldInsertRow(t, row);
  TableCell c = ListFieldCell(t, row, 0);
  std::memcpy(c.value, "NEW", 4);
  return row;
}
int DelRow(void*, Field* t, int row) {
  g.log.push_back("del " + std::to_string(row));
  ListFieldDeleteRow(t, row);
  return row;
}
int EnterCell(void*, Field* t, void*, int) {
  g.table = t;
  g.log.push_back("cell " + std::to_string(ListFieldState(t)->current));
  return 0;
}
int EnterSub(void*, Form* sub, int completion, void*) {
  g.log.push_back("enter_sub " + std::to_string(ListFieldState(g.table)->current));
  std::int16_t v = std::int16_t(100 + ListFieldState(g.table)->current);
  FormPut(sub, v);
  return completion;
}
int ExitSub(void*, Form* sub, int completion, void*) {
  std::int16_t v = 0;
  FormGet(sub, v);
  g.log.push_back("exit_sub " + std::to_string(ListFieldState(g.table)->current) + " " +
                  std::to_string(completion) + " " + std::to_string(v));
  return completion;
}

const UserProcedure kProcs[] = {
    {"del_row", Routine{&DelRow}},     {"enter_cell", Routine{&EnterCell}},
    {"enter_sub", Routine{&EnterSub}}, {"exit_sub", Routine{&ExitSub}},
    {"ins_row", Routine{&InsRow}},     {"zzzzz", Routine{}}};

class Tables : public KitTest {
 protected:
  void SetUp() override {
    Start(kProcs);
    g = {};
    form = FormLoad(lib, "table");
    ASSERT_NE(form, nullptr);
    data = std::make_unique<TableData>();
    FormGet(form, *data);
    data->rows = 30;
    for (int i = 0; i < 30; ++i) {
      std::snprintf(data->row[i].name, 6, "N%02d", i);
      data->row[i].value = std::int16_t(i * 10);
    }
    FormPut(form, *data);
    table = FormField(form, 0);
  }
  void TearDown() override {
    backend.OnStep(nullptr);
    FormFree(form);
    KitTest::TearDown();
  }
  Form* form = nullptr;
  Field* table = nullptr;
  std::unique_ptr<TableData> data;
};

TEST_F(Tables, ScrollsWithTheCurrentRow) {
  std::vector<std::string> shown;
  backend.OnStep([&](const std::string& s) { shown.push_back(s); });
  Script("PgDn PgDn Down Esc");
  FormRun(form);
  TableState* s = ListFieldState(table);
  EXPECT_EQ(s->current, 21);
  EXPECT_EQ(s->top, 12);        // 10 rows shown, the current one the last of them
  ASSERT_GE(shown.size(), 4u);  // the screen before each key, then after the last
  EXPECT_NE(shown[3].find("N21"), std::string::npos);
  EXPECT_EQ(shown[3].find("N11"), std::string::npos);
  Script("End Esc");
  FormRun(form);
  EXPECT_EQ(s->current, 30);  // the empty row below the last, for a new row
}

TEST_F(Tables, InsertAndDeleteGoThroughTheProgram) {
  Script("Down Down Ins F10");
  EXPECT_EQ(FormRun(form), kCompletionChanged);
  FormGet(form, *data);
  EXPECT_EQ(+data->rows, 31);
  EXPECT_STREQ(data->row[2].name, "NEW");
  EXPECT_STREQ(data->row[3].name, "N02");
  ListFieldState(table)->current = 0;  // the table keeps its row between runs
  Script("Down F8 F8 F10");
  FormRun(form);
  FormGet(form, *data);
  EXPECT_EQ(+data->rows, 29);
  EXPECT_STREQ(data->row[1].name, "N02");  // N01 and the new row went
  EXPECT_EQ(g.log, (std::vector<std::string>{"ins 2", "del 1", "del 1"}));
  // Typing into the empty row below the last adds a row.
  Script("End \"ZZ\" F10");
  FormRun(form);
  FormGet(form, *data);
  EXPECT_EQ(+data->rows, 30);
  EXPECT_STREQ(data->row[29].name, "ZZ");
  // A full table refuses a row.
  data->rows = 500;
  FormPut(form, *data);
  EXPECT_EQ(ListFieldInsertRow(table, 0), -1);
}

// The table's last row (500 of 500) is taken like any other; past it neither Ins, nor the row
// below the last, nor the program's own insert adds one.
TEST_F(Tables, AFullTableTakesItsLastRowAndRefusesTheNext) {
  data->rows = 499;
  for (int i = 0; i < 499; ++i) std::snprintf(data->row[i].name, 6, "R%03d", i);
  FormPut(form, *data);
  Script("Ins F10");
  EXPECT_EQ(FormRun(form), kCompletionChanged);
  FormGet(form, *data);
  ASSERT_EQ(+data->rows, 500);
  EXPECT_STREQ(data->row[0].name, "NEW");
  EXPECT_STREQ(data->row[499].name, "R498");

  ListFieldState(table)->current = 0;
  Script("Ins End \"ZZ\" F10");  // End stops on the last row: there is no empty row below it
  FormRun(form);
  FormGet(form, *data);
  EXPECT_EQ(+data->rows, 500);
  EXPECT_STREQ(data->row[0].name, "NEW");
  EXPECT_STREQ(data->row[498].name, "R497");
  EXPECT_STREQ(data->row[499].name, "ZZ");
  EXPECT_EQ(ListFieldInsertRow(table, 500), -1);
  EXPECT_EQ(ListFieldState(table)->rows, 500);
}

TEST_F(Tables, CellAttributesAndRowMarks) {
  // The program blanks a cell; the user marks row 1's first cell and row 2's value.
  TableCell c = ListFieldCell(table, 0, 1);
  ASSERT_NE(c.value, nullptr);
  EXPECT_EQ(ListFieldCellStyle(c, kCellBlank), 0);
  FormDisplay(form);
  std::string s = Dump();
  EXPECT_EQ(s.find("     0 "), std::string::npos);  // row 0's value 0 is not drawn
  EXPECT_NE(s.find("    10"), std::string::npos);
  Script("Down F9 Down Tab F9 F10");
  FormRun(form);
  EXPECT_EQ(*ListFieldCell(table, 1, 0).attr & kCellMarked, kCellMarked);
  EXPECT_EQ(*ListFieldCell(table, 2, 1).attr & kCellMarked, kCellMarked);
  EXPECT_EQ(*ListFieldCell(table, 2, 0).attr & kCellMarked, 0);
  EXPECT_EQ(*ListFieldCell(table, 0, 1).attr, kCellBlank);
  // Attributes move with their rows.
  ListFieldDeleteRow(table, 0);
  EXPECT_EQ(*ListFieldCell(table, 0, 0).attr & kCellMarked, kCellMarked);
  EXPECT_EQ(ListFieldCell(table, 0, 9).value, nullptr);  // no such column
  WindowClose(FormWindow(form));
}

TEST_F(Tables, RowTagsMoveWithTheirRows) {
  const int rows = ListFieldState(table)->rows;
  ASSERT_GE(rows, 3);
  for (int r = 0; r < rows; ++r) *ListFieldRowTag(table, r) = std::uint32_t(100 + r);
  // Row 1 deleted and a row inserted at the top by the user: the new row has no tag.
  Script("Down F8 Home Ins F10");
  FormRun(form);
  EXPECT_EQ(*ListFieldRowTag(table, 0), 0u);
  EXPECT_EQ(*ListFieldRowTag(table, 1), 100u);
  EXPECT_EQ(*ListFieldRowTag(table, 2), 102u);
  EXPECT_EQ(ListFieldRowTag(table, -1), nullptr);
  EXPECT_EQ(ListFieldRowTag(table, ListFieldState(table)->max_rows), nullptr);
  WindowClose(FormWindow(form));
}

TEST_F(Tables, MouseOnACopyOfTheState) {
  FormDisplay(form);
  Rect r = FieldRect(table);
  TableState copy = *ListFieldState(table);
  Event ev{kEventMouse, 0, 1, r.row + 4, r.col + 2};
  EXPECT_EQ(ListFieldMouse(table, copy, ev), 4);
  EXPECT_EQ(copy.current, 4);
  EXPECT_EQ(ListFieldState(table)->current, 0);  // the table's own state is untouched
  Event outside{kEventMouse, 0, 1, r.row + 20, r.col};
  EXPECT_EQ(ListFieldMouse(table, copy, outside), -1);
  // A click inside a running form moves the current row.
  Script("mouse:1:" + std::to_string(r.row + 6) + ":" + std::to_string(r.col + 1) + " Esc");
  FormRun(form);
  EXPECT_EQ(ListFieldState(table)->current, 6);
  WindowClose(FormWindow(form));
}

TEST_F(Tables, SubFormOfARowRunsWithThatRow) {
  // Row 3, column 3 (the sub-form), Enter runs it: 7 typed and accepted; Esc leaves the table.
  Script("Down Down Down Tab Tab Tab Enter \"7\" F10 Esc");
  int done = FormRun(form);
  EXPECT_EQ(done, kCompletionAbandoned);
  EXPECT_EQ(g.log, (std::vector<std::string>{"cell 3", "enter_sub 3", "exit_sub 3 128 7"}));
  // Each row has its own sub-form, named by the cell's handle.
  FormGet(form, *data);
  Form* s3 = FormFromHandle(data->row[3].sub);
  Form* s4 = FormFromHandle(data->row[4].sub);
  ASSERT_NE(s3, nullptr);
  ASSERT_NE(s4, nullptr);
  EXPECT_NE(s3, s4);
  std::int16_t v = 0;
  FormGet(s3, v);
  EXPECT_EQ(v, 7);
  // The handle survives a FormPut of program bytes over it.
  data->row[3].sub = 0xDEADBEEF;
  FormPut(form, *data);
  FormGet(form, *data);
  EXPECT_EQ(FormFromHandle(data->row[3].sub), s3);
}

TEST_F(Tables, ChoiceCellInARow) {
  // Row 0, column 2: Right picks "South".
  Script("Tab Tab Right F10");
  FormRun(form);
  FormGet(form, *data);
  ListPush();
  ListSelect(&data->row[0].dir.state.header);
  EXPECT_EQ(ListIndexOf(data->row[0].dir.selected), 1);
  EXPECT_EQ(ListIndexOf(data->row[1].dir.selected), 0);
  ListPop();
}

}  // namespace
}  // namespace zav::kit::test
