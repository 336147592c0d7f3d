// Lists: the handle in a list cell, ListIndexOf after a new selection, ListNth past the end,
// ListDeleteAsk, the push/pop context, ordered insertion.
#include <gtest/gtest.h>

#include <cstring>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

class Lists : public KitTest {
 protected:
  void SetUp() override { Start(); }
};

// The choice field of "alltypes" is field 11 at offset 41; its list field is field 12 at 69.
ChoiceCell CellAt(Form* f, int offset) {
  std::vector<std::uint8_t> buf(std::size_t(FormDataSize(f)));
  FormGet(f, buf.data(), buf.size());
  ChoiceCell c;
  std::memcpy(&c, buf.data() + offset, sizeof c);
  return c;
}

TEST_F(Lists, ListCellHoldsTheSelectedHandle) {
  Form* f = FormLoad(lib, "alltypes");
  ChoiceCell c = CellAt(f, 41);
  ListPush();
  ASSERT_EQ(ListSelect(&c.state.header), 0);
  EXPECT_EQ(ListCount(), 3);
  EXPECT_EQ(c.selected, ListFirst());
  EXPECT_STREQ(ListNodeText(ListNth(1)), "Bravo");
  EXPECT_EQ(ListNth(3), 0u);  // past the end
  EXPECT_EQ(ListNth(-1), 0u);
  ListPop();
  // Right selects the next entry; "C" types ahead to Charlie; Left steps back.
  FormSetCurrentField(f, 11);
  struct {
    const char* keys;
    int index;
  } cases[] = {
      {"Right F10", 1}, {"\"c\" F10", 2}, {"Left F10", 1}, {"Enter Down Down Enter F10", 2}};
  for (auto& k : cases) {
    Script(k.keys);
    FormRun(f);
    c = CellAt(f, 41);
    ListPush();
    ListSelect(&c.state.header);
    EXPECT_EQ(ListIndexOf(c.selected), k.index) << k.keys;
    ListPop();
  }
  FormFree(f);
}

TEST_F(Lists, ProgramListsInCellsAndContextStack) {
  ListHeader h{};  // a zero header makes a new list
  ListPush();
  ASSERT_EQ(ListSelect(&h), 0);
  EXPECT_NE(h.list, 0u);
  for (const char* t : {"EGLL", "LFPG", "EDDF"}) ListAppend(t);
  ListNode mid = ListNth(1);
  ListInsert(mid, "KJFK", "John F Kennedy");
  EXPECT_EQ(ListIndexOf(mid), 2);
  EXPECT_EQ(ListNodeData(ListNth(1)), "John F Kennedy");
  ListSave(&h);
  EXPECT_EQ(h.count, 4u);
  // Another list becomes current inside; the pop brings the first back.
  ListHeader other{};
  ListPush();
  ListSelect(&other);
  EXPECT_EQ(ListCount(), 0);
  EXPECT_EQ(ListIndexOf(mid), -1);  // not an element of this list
  ListPop();
  EXPECT_EQ(ListCount(), 4);
  ListPop();
  // A copy of the header names the same list.
  ListHeader copy = h;
  ListSelect(&copy);
  EXPECT_EQ(copy.list, h.list);
  EXPECT_EQ(ListIndexOf(mid), 2);
  // Stray bytes are not taken for a list.
  ListHeader junk{h.list, 4, 12345};
  ListSelect(&junk);
  EXPECT_NE(junk.list, h.list);
  // Ordered insertion by text.
  const UserProcedure cmp{"compare_text", Routine{&compare_text}};
  ListSelect(&h);
  ListFreeAll();
  ListSetCompare(&cmp);
  for (const char* t : {"LFPG", "EDDF", "KJFK", "EGLL"}) ListInsert(0, t);
  std::string order;
  for (ListNode n = ListFirst(); n; n = ListNext(n)) order += std::string(ListNodeText(n)) + " ";
  EXPECT_EQ(order, "EDDF EGLL KJFK LFPG ");
}

// ListNth counts from 0 and gives no element one past the last, also where a deleted last
// entry leaves its handle behind in the list's storage.
TEST_F(Lists, ListNthStopsAtTheLastEntry) {
  ListHeader h{};
  ListSelect(&h);
  for (const char* t : {"09L", "09R", "27L", "27R"}) ListAppend(t);
  EXPECT_STREQ(ListNodeText(ListNth(3)), "27R");
  EXPECT_EQ(ListNth(4), 0u);
  ListDelete(ListNth(3));
  EXPECT_STREQ(ListNodeText(ListNth(2)), "27L");
  EXPECT_EQ(ListNth(3), 0u);
}

// An entry goes after every entry that does not compare greater: equal texts keep the order in
// which they came, and compare_null keeps the order of insertion throughout.
TEST_F(Lists, OrderedInsertionKeepsEqualTextsInTheirOrder) {
  const UserProcedure by_text{"compare_text", Routine{&compare_text}};
  const UserProcedure none{"compare_null", Routine{&compare_null}};
  const struct {
    const UserProcedure* compare;
    const char* order;
  } cases[] = {
      {&by_text, "EDDF/4 EGLL/1 EGLL/3 EGLL/5 LFPG/2 "},
      {&none, "EGLL/1 LFPG/2 EGLL/3 EDDF/4 EGLL/5 "},
  };
  for (const auto& c : cases) {
    ListHeader h{};
    ListSelect(&h);
    ListSetCompare(c.compare);
    int n = 0;
    for (const char* t : {"EGLL", "LFPG", "EGLL", "EDDF", "EGLL"})
      ListInsert(0, t, std::to_string(++n));
    std::string order;
    for (ListNode e = ListFirst(); e; e = ListNext(e))
      order += std::string(ListNodeText(e)) + "/" + std::string(ListNodeData(e)) + " ";
    EXPECT_EQ(order, c.order) << c.compare->name;
  }
}

TEST_F(Lists, DeleteAskRemovesMarkedEntriesOnYes) {
  ListHeader h{};
  ListSelect(&h);
  for (const char* t : {"09L", "09R", "27L", "27R"}) ListAppend(t);
  ListNodeMark(ListNth(1), true);
  ListNodeMark(ListNth(3), true);
  std::string asked;
  backend.OnStep([&](const std::string& s) {
    if (s.find("Delete 2 entries?") != std::string::npos) asked = s;
  });
  Script("\"n\"");
  EXPECT_EQ(ListDeleteAsk(1, 6), 0);
  EXPECT_EQ(ListCount(), 4);
  EXPECT_FALSE(asked.empty());
  Script("\"y\"");
  EXPECT_EQ(ListDeleteAsk(1, 6), 2);
  ASSERT_EQ(ListCount(), 2);
  EXPECT_STREQ(ListNodeText(ListNth(1)), "27L");
  // Nothing marked: the current entry, asked with the message for one.
  Script("\"y\"");
  EXPECT_EQ(ListDeleteAsk(1, 6, ListFirst()), 1);
  EXPECT_STREQ(ListNodeText(ListFirst()), "27L");
}

// The list procedure of a list field handles add and delete; marks come from the user.
struct ListLog {
  std::vector<int> actions;
};
ListLog g_list;
int RunwayList(void*, int action, ListNode* node, void*) {
  g_list.actions.push_back(action);
  if (action == kListAdd) {
    ListInsert(*node, "NEW");
    return -1;
  }
  if (action == kListDelete) {
    ListDeleteAsk(1, 6, *node);
    return -1;
  }
  return 0;
}

TEST_F(Lists, ListFieldCallsItsProcedure) {
  KitEnd();
  const UserProcedure procs[] = {{"runways", Routine{&RunwayList}}, {"zzzzz", Routine{}}};
  Start(procs);
  lib->forms["alltypes"].fields[12].list_proc = "runways";
  Form* f = FormLoad(lib, "alltypes");
  FormSetCurrentField(f, 12);
  g_list = {};
  // Down selects "two"; Ins adds NEW before it; F9 marks NEW, Down, F9 marks "two"; F8 asks.
  Script("Down Ins Up F9 Down F9 F8 \"y\" F10");
  FormRun(f);
  ChoiceCell c = CellAt(f, 69);
  ListSelect(&c.state.header);
  std::string order;
  for (ListNode n = ListFirst(); n; n = ListNext(n)) order += std::string(ListNodeText(n)) + " ";
  EXPECT_EQ(order, "one three four ");
  EXPECT_EQ(g_list.actions,
            (std::vector<int>{kListSelect, kListAdd, kListSelect, kListSelect, kListDelete}));
  FormFree(f);
}

}  // namespace
}  // namespace zav::kit::test
