// The procedure table: the kit's collating sequence, the refusal of a table out of order,
// binding by name without regard to case.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

int Dummy(void*, Field*, void*, int mode) {
  return mode;
}

TEST(Procedures, TheProgramsFullOrderIsAccepted) {
  const char* names[] = {
      "calc_result",        "calc1_result",      "compare_null",      "compare_text",
      "default_entry_proc", "del_result",        "editgx7long",       "editgx7short",
      "enter_atcrunway",    "enter_depweather",  "enter_destweather", "enter_menu",
      "enter_routeweather", "enter_sub",         "enter_sub0",        "enter_sub1",
      "enter_sub2",         "enter_sub3",        "enter_sub4",        "enter_sub5",
      "enter_sub6",         "enter_sub7",        "enter_sub8",        "enter_sub9",
      "enterareagx7",       "enterareagx7y",     "enterlonggx7",      "enterlonggx7y",
      "entershortgx7",      "entershortgx7y",    "exit_atcrunway",    "exit_depweather",
      "exit_destweather",   "exit_routeweather", "exit_sub",          "exit_sub0",
      "exit_sub1",          "exit_sub2",         "exit_sub3",         "exit_sub4",
      "exit_sub5",          "exit_sub6",         "exit_sub7",         "exit_sub8",
      "exit_sub9",          "exitrunwaylist",    "ins_edroute",       "ins_result",
      "listairports",       "listrunways",       "lotus_entry_proc",  "zzzzz"};
  std::vector<UserProcedure> table;
  for (auto n : names) table.push_back({n, Routine{&Dummy}});
  std::string err;
  EXPECT_EQ(ProcTableCheck(table.data(), &err), 51) << err;
  // Found without regard to case; a name not in the table is none.
  const UserProcedure* p = ProcFind(table.data(), 51, "ENTER_SUB7");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "enter_sub7");
  EXPECT_EQ(ProcFind(table.data(), 51, "Calc1_Result")->name, std::string("calc1_result"));
  EXPECT_EQ(ProcFind(table.data(), 51, "enter sub7"), nullptr);
  EXPECT_EQ(ProcFind(table.data(), 51, "missing"), nullptr);
}

TEST(Procedures, CollatingSequence) {
  EXPECT_LT(ProcNameCompare("calc_result", "calc1_result"), 0);  // "_" is a blank
  EXPECT_LT(ProcNameCompare("enter_sub9", "enterareagx7"), 0);
  EXPECT_EQ(ProcNameCompare("Enter_Menu", "enter_menu"), 0);
  EXPECT_GT(ProcNameCompare("zzzzz", "lotus_entry_proc"), 0);
}

class ProcTableKit : public KitTest {};

TEST_F(ProcTableKit, OutOfOrderTableIsRefused) {
  const UserProcedure bad[] = {
      {"calc1_result", Routine{&Dummy}}, {"calc_result", Routine{&Dummy}}, {"zzzzz", Routine{}}};
  std::string err;
  EXPECT_EQ(ProcTableCheck(bad, &err), -1);
  EXPECT_NE(err.find("calc1_result"), std::string::npos);
  KitOptions o;
  o.folder = ResourceDir();
  o.backend = &backend;
  o.procedures = bad;
  EXPECT_EQ(KitStart(o), nullptr);
  const UserProcedure unended[] = {{"a", Routine{&Dummy}}, {nullptr, Routine{}}};
  EXPECT_EQ(ProcTableCheck(unended, &err), -1);
}

// A form naming its procedures in another case binds them; one the program lacks is skipped.
int g_entered = 0;
int EnterSub(void*, Form*, int completion, void*) {
  ++g_entered;
  return completion;
}

TEST_F(ProcTableKit, FormBindsByNameIgnoringCase) {
  const UserProcedure procs[] = {{"ENTER_SUB", Routine{&EnterSub}}, {"zzzzz", Routine{}}};
  Start(procs);
  Form* f = FormLoad(lib, "rowsub");  // names "enter_sub" and "exit_sub" (absent)
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->entry, nullptr);
  EXPECT_EQ(f->exit, nullptr);
  Script("Esc");
  g_entered = 0;
  EXPECT_EQ(FormRun(f), kCompletionAbandoned);
  EXPECT_EQ(g_entered, 1);
  FormFree(f);
}

// An exit procedure answering -1 runs the form again; its other answers become the completion.
int g_exits = 0;
int ExitSub(void*, Form*, int completion, void*) {
  ++g_exits;
  return g_exits == 1 ? -1 : completion | 4096;
}

TEST_F(ProcTableKit, ExitProcedureRunsTheFormAgain) {
  const UserProcedure procs[] = {
      {"enter_sub", Routine{&EnterSub}}, {"exit_sub", Routine{&ExitSub}}, {"zzzzz", Routine{}}};
  Start(procs);
  Form* f = FormLoad(lib, "rowsub");
  g_entered = g_exits = 0;
  Script("Esc \"9\" F10");  // abandoned first, run again, then accepted
  EXPECT_EQ(FormRun(f), kCompletionChanged | 4096);
  EXPECT_EQ(g_exits, 2);
  EXPECT_EQ(g_entered, 1);  // the entry procedure runs once per FormRun
  std::int16_t v = 0;
  FormGet(f, v);
  EXPECT_EQ(v, 9);
  FormFree(f);
}

}  // namespace
}  // namespace zav::kit::test
