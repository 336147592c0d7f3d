// The screen: windows restore what they covered; a redraw that changes nothing sends nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

// Counts what reaches the terminal.
class Recorder : public Backend {
 public:
  void Draw(int, int, const Cell*, int count) override {
    ++runs;
    cells += count;
  }
  void Flush() override { ++flushes; }
  RawInput Read() override {
    RawInput in;
    in.kind = RawInput::End;
    return in;
  }
  int runs = 0, cells = 0, flushes = 0;
};

TEST(Screen, ClosingAWindowRestoresWhatItCovered) {
  Screen s;
  s.Fill(0, 0, 0, kRows, kCols, 0xB0, Role::Normal);
  std::string before = s.Dump();
  int a = s.Open(5, 10, 6, 30, 1);
  int b = s.Open(7, 20, 6, 30, 1);
  s.FrameBox(a, "A");
  s.FrameBox(b, "B");
  EXPECT_NE(s.Dump(), before);
  EXPECT_EQ(s.Close(a), 1);  // the lower window first: the upper one stays whole
  EXPECT_NE(s.Dump().find("B"), std::string::npos);
  s.Close(b);
  EXPECT_EQ(s.Dump(), before);
  EXPECT_EQ(s.Open(20, 0, 6, 10, 1), 0);                // does not fit
  EXPECT_NE(before.find("\u2591"), std::string::npos);  // CP437 0xB0 dumped as Unicode
}

TEST(Screen, RedrawThatChangesNothingWritesNothing) {
  Recorder rec;
  KitOptions o;
  o.folder = FixtureDir();
  o.extra_files = {ResourceDir() + "/kit.toml"};
  o.backend = &rec;
  ResourceLibrary* lib = KitStart(o);
  ASSERT_NE(lib, nullptr);
  ScreenStylePush(6);
  ScreenFill(0, 0, kRows, kCols, 0xB0, 0);
  ScreenStylePop();
  Form* f = FormLoad(lib, "table");
  ASSERT_NE(f, nullptr);
  FormDisplay(f);
  FormSetCurrent(f);
  FormRedraw();
  EXPECT_EQ(rec.cells, kRows * kCols);
  int runs = rec.runs, flushes = rec.flushes;
  FormRedraw();
  FormRedraw();
  EXPECT_EQ(rec.runs, runs);
  EXPECT_EQ(rec.flushes, flushes);
  // One changed value sends only its cells.
  TableCell c = ListFieldCell(FormField(f, 0), 0, 1);
  c.value[0] = 7;
  std::uint16_t one = 1;
  std::memcpy(f->data.data(), &one, 2);
  int cells = rec.cells;
  FormRedraw();
  EXPECT_GT(rec.cells, cells);
  EXPECT_LT(rec.cells - cells, 20);
  FormFree(f);
  KitEnd();
}

}  // namespace
}  // namespace zav::kit::test
