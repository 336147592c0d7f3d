// The program's UserProcedure table.
#include "screen/procedures.hpp"

#include <gtest/gtest.h>

using namespace zav;

TEST(UserProcedures, TheTableIsCompleteSortedAndEnded) {
  std::string error;
  EXPECT_EQ(kit::ProcTableCheck(user_procedures(), &error), 51) << error;
  EXPECT_EQ(user_procedure_count(), 51);
  // "_" collates as a blank, so the plain name comes before the one with a digit.
  EXPECT_LT(kit::ProcNameCompare("calc_result", "calc1_result"), 0);
  // Upper case on purpose: the lookup ignores case. The count 51 is written out three times in
  // this test, so a new procedure means changing each of them.
  const auto* found = kit::ProcFind(user_procedures(), 51, "COMPARE_TEXT");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(std::holds_alternative<kit::CompareProc>(found->routine));
}

TEST(UserProcedures, BindingByNameIgnoresCaseAndRefusesUnknownNames) {
  // Static, so that the lambda can use it without a capture.
  static int called = 0;
  kit::MenuProc proc = [](void*, kit::Menu*, std::span<const std::int32_t>) { return ++called; };
  int context = 0;
  EXPECT_TRUE(bind_user_procedure("Enter_Menu", proc, &context));
  // One letter longer than a real name, so a match on the beginning alone would wrongly succeed.
  EXPECT_FALSE(bind_user_procedure("enter_menus", proc));
  const auto* found = kit::ProcFind(user_procedures(), user_procedure_count(), "enter_menu");
  ASSERT_NE(found, nullptr);
  // The context given when binding is kept in the entry next to the routine.
  EXPECT_EQ(found->context, &context);
  ASSERT_TRUE(std::holds_alternative<kit::MenuProc>(found->routine));
}
