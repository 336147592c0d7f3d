// The scenery walker on small programs, and the lookup over a scenery directory.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/le.hpp"
#include "common/sysio.hpp"
#include "simdata/scenery.hpp"
#include "simdata/scenery_writer.hpp"
#include "support/tempdir.hpp"

using namespace zav;

namespace {

// The ranges in the position tests below are tested on these variable numbers: 658 follows the
// walk's east position and 15152 its north position. The cases with 999 pin down what the walker
// does with a variable it has no position for.
constexpr int east_var = 658, north_var = 15152, unknown_var = 999;

// Wraps the instructions in a scenery file image and scans it with a fresh state, so nothing
// carries over from one call to the next. Positions are given relative to grid point 16384, so
// east -200 reaches the scanner as 16184. The error code is stored only when the caller passes a
// pointer for it.
std::int16_t walk(const SceneryProgram& prog, int east, int north, std::string_view station = {},
                  int* error = nullptr, const SceneryHeader& header = {},
                  const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& blocks = {}) {
  SceneryScanState state;
  const auto file = make_scenery_file(prog.bytes, header, blocks);
  const std::int16_t v = scan_scenery_image(file, east + 16384, north + 16384, station, state);
  if (error) *error = state.error;
  return v;
}

SceneryProgram setter_program(std::int16_t a) {
  SceneryProgram p;
  p.variation_a(a);
  p.end();
  return p;
}

}  // namespace

TEST(SceneryWalker, StepsOverEveryInstructionByItsLength) {
  // Zero operands throughout: a wrong length lands on a zero byte or in the middle of the next
  // instruction and the setter at the end is missed or misread.
  const std::pair<std::vector<int>, int> skips[] = {
      {{0x07, 0x0D, 0x11, 0x19, 0x1B, 0x1C, 0x29, 0x2D, 0x2F, 0x30, 0x36, 0x3F}, 1},
      {{0x12, 0x32, 0x33, 0x34, 0x35}, 2},
      {{0x0C, 0x0E, 0x18, 0x2E, 0x59, 0x5B}, 3},
      {{0x3C}, 4},
      {{0x1A, 0x26, 0x39, 0x3B, 0x40, 0x41, 0x54, 0x55}, 5},
      {{0x03, 0x37, 0x57}, 6},
      {{0x00, 0x01, 0x02, 0x23, 0x58}, 7},
      {{0x27, 0x28, 0x2C, 0x31, 0x38}, 8},
      {{0x16}, 9},
      {{0x13, 0x14}, 10},
      {{0x05, 0x1D, 0x42}, 11},
      {{0x24, 0x2A, 0x2B}, 14},
      {{0x44}, 15},
      {{0x3A}, 17},
      {{0x51}, 18},
      {{0x3D}, 19},
      {{0x43, 0x52}, 29},
      {{0x56, 0x5A}, 32},
  };
  for (const auto& [ops, len] : skips) {
    for (int op : ops) {
      SceneryProgram p;
      // skip() gives the position of the opcode byte, so the fill below starts one byte after it
      // and leaves the opcode alone. For a length of 1 there is no operand and the fill covers
      // nothing.
      const std::size_t at = p.skip(std::uint8_t(op), std::size_t(len));
      // With operands of 0x79, a length taken too short stops the walk before the setter and no
      // value comes out. A length taken too long eats into the setter, so -11 is lost in that case
      // too.
      std::fill(p.bytes.begin() + long(at) + 1, p.bytes.end(), 0x79);  // would end the walk if run
      p.variation_a(11);
      p.end();
      // Starting from -1 shows that the 0 checked below was written by the walk.
      int err = -1;
      EXPECT_EQ(walk(p, 0, 0, {}, &err), -11) << "opcode " << op;
      EXPECT_EQ(err, 0) << "opcode " << op;
    }
  }
  SceneryProgram p;
  // Three instructions back to back: 0x04 with its text up to 0x83 (4 bytes), 0x53 followed by
  // 0x10 (6 bytes) and 0x53 followed by 0xE0 (8 bytes). The byte after 0x53 decides its length,
  // and one wrong step among these 18 bytes would miss the setter.
  p.bytes = {0x04, 0x01, 0x02, 0x83, 0x53, 0x10, 0, 0, 0, 0, 0x53, 0xE0, 0, 0, 0, 0, 0, 0};
  p.variation_a(12);
  p.end();
  EXPECT_EQ(walk(p, 0, 0), -12) << "0x04 runs to a byte with bit 7; 0x53 is 6 or 8 bytes";
}

TEST(SceneryWalker, StationRecordsAndAreaSetters) {
  SceneryProgram p;
  // The two parts of the area variation are added before the sign is turned: 500 + 4 gives -504.
  // The station record stands after them, so the three walks below differ only in the station they
  // ask for.
  p.variation_a(500);
  p.variation_b(4);
  p.station("ABC", 910);
  p.end();
  EXPECT_EQ(walk(p, 0, 0), -504) << "without a station the record is skipped";
  EXPECT_EQ(walk(p, 0, 0, "ABC  "), -910) << "the station's own record wins";
  EXPECT_EQ(walk(p, 0, 0, "XYZ  "), scenery_no_value) << "area setters do not count for a station";

  SceneryProgram q;
  // Variables 754 and 756 act as the two parts of the variation, 100 + 82 = 182. Setting 700 must
  // leave the sum alone, otherwise the result would not be -182.
  q.set_variable(754, 100);
  q.set_variable(756, 82);
  q.set_variable(700, 5);
  q.end();
  EXPECT_EQ(walk(q, 0, 0), -182);
}

TEST(SceneryWalker, PositionTests) {
  // area test around north 100, east -200, half size 50; range tests on east and north
  SceneryProgram p;
  // The test jumps when the position is outside the area. Inside, the walk falls through to the
  // setter of 1 and must then jump over the setter of 2; without that jump the later setter would
  // also run. Both jump distances are filled in by target() once the destination is known.
  const std::size_t area = p.area_test(100, -200, 50);
  p.variation_a(1);
  const std::size_t out = p.jump();
  p.target(area, p.here());
  p.variation_a(2);
  p.target(out, p.here());
  p.end();
  EXPECT_EQ(walk(p, -200, 100), -1);
  EXPECT_EQ(walk(p, -250, 150), -1) << "the edges are inside";
  // East -251 is 51 units from the centre at -200 and north 151 is 51 units from the centre at
  // 100, one more than the half size, so both walks take the jump to the second setter.
  EXPECT_EQ(walk(p, -251, 100), -2);
  EXPECT_EQ(walk(p, -200, 151), -2);

  // A single range test on an unknown variable lets the walk go on to the setter, even at 500, far
  // outside 0 to 20. For a known position, 21 and -1 are outside and the jump skips the setter,
  // which leaves no value.
  struct Case { std::uint16_t var; int east, north; std::int16_t expected; } singles[] = {
      {east_var, 10, 0, -7}, {east_var, 21, 0, scenery_no_value}, {north_var, 0, -1, scenery_no_value},
      {unknown_var, 500, 500, -7}};
  for (const auto& c : singles) {
    SceneryProgram r;
    const std::size_t t = r.range_test(c.var, 0, 20);
    r.variation_a(7);
    // end() appends the end instruction and returns its position, so a failed test jumps straight
    // to the end of the walk.
    r.target(t, r.end());
    EXPECT_EQ(walk(r, c.east, c.north), c.expected) << c.var << " " << c.east << " " << c.north;
  }
  // East stays at 0, within -10 to 10, so the second range alone decides. An unknown variable
  // fails here, although the single range test lets it pass.
  struct Pair { std::uint16_t v2; int north; std::int16_t expected; } doubles[] = {
      {north_var, 5, -8}, {north_var, 30, scenery_no_value}, {unknown_var, 5, scenery_no_value}};
  for (const auto& c : doubles) {
    SceneryProgram r;
    const std::size_t t = r.double_range_test(east_var, -10, 10, c.v2, 0, 20);
    r.variation_a(8);
    r.target(t, r.end());
    EXPECT_EQ(walk(r, 0, c.north), c.expected) << c.v2 << " " << c.north;
  }
}

// A position on a bound is inside; one grid unit past it is outside. Each of the three tests,
// on each of its bounds, on either side.
TEST(SceneryWalker, PositionsOnABoundAreInside) {
  constexpr std::int16_t setter = 7, inside = -7;  // the setter's value comes out negated
  struct Case {
    const char* test;
    int east, north;
    // True when the walk should reach the setter, false when the test should jump past it.
    bool in;
  } cases[] = {
      // range test: east from -30 to 20, then north from -30 to 20
      {"east", -30, 0, true},
      {"east", -31, 0, false},
      {"east", 20, 0, true},
      {"east", 21, 0, false},
      {"north", 0, -30, true},
      {"north", 0, -31, false},
      {"north", 0, 20, true},
      {"north", 0, 21, false},
      // double range test: east from -10 to 10 and north from 0 to 20
      {"both", -10, 0, true},
      {"both", -11, 10, false},
      {"both", 10, 20, true},
      {"both", 11, 10, false},
      {"both", 0, -1, false},
      {"both", 0, 21, false},
      // area test around north 100, east -200, half size 50
      {"area", -150, 50, true},
      {"area", -149, 100, false},
      {"area", -200, 49, false},
      {"area", -250, 150, true},
      {"area", -251, 100, false},
      {"area", -200, 151, false},
  };
  for (const Case& c : cases) {
    SceneryProgram p;
    const std::string_view test = c.test;
    // One of the three tests is placed in front of the same setter and end. The area variant takes
    // north first, then east, then the half size, so its bounds are east -250 to -150 and north 50
    // to 150.
    const std::size_t t = test == "east"    ? p.range_test(east_var, -30, 20)
                          : test == "north" ? p.range_test(north_var, -30, 20)
                          : test == "both"
                              ? p.double_range_test(east_var, -10, 10, north_var, 0, 20)
                              : p.area_test(100, -200, 50);
    p.variation_a(setter);
    p.target(t, p.end());
    EXPECT_EQ(walk(p, c.east, c.north), c.in ? inside : scenery_no_value)
        << c.test << " east " << c.east << " north " << c.north;
  }
}

TEST(SceneryWalker, ChunkTableAndBlockLoads) {
  // The block is a small program of its own. It reaches the walker only if it is copied into the
  // buffer and then jumped to, so -300 proves both steps.
  SceneryProgram block;
  block.variation_a(300);
  block.end();
  // Builds a program that declares two chunks, loads the wanted one at dest and then jumps to
  // dest. The load has to come before the jump, because the jump lands on the bytes the load has
  // put there.
  auto program = [](std::uint8_t chunk, std::size_t dest) {
    SceneryProgram p;
    p.chunk_table({{1, 0x50, 1}, {2, 0x51, 1}});
    const std::size_t load = p.load_block(chunk);
    p.target(load, dest);
    p.target(p.jump(), dest);
    return p;
  };
  // Only block 0x50 is put into the file. The table also names 0x51, but no case asks for chunk 2;
  // chunk 7 is the one that the table lacks.
  const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> blocks = {{0x50, block.bytes}};
  int err = -1;
  EXPECT_EQ(walk(program(1, 2048), 0, 0, {}, &err, {}, blocks), -300);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(walk(program(7, 2048), 0, 0, {}, &err, {}, blocks), scenery_no_value);
  EXPECT_EQ(err, 0) << "a chunk missing from the table ends the walk";
  // The block must end before the buffer's end (32,768 bytes by default).
  EXPECT_EQ(walk(program(1, 32768 - 1024), 0, 0, {}, &err, {}, blocks), scenery_no_value);
  EXPECT_EQ(err, scenery_error_bad_block);
  // Loaded at 31743, the 1024 bytes end at 32767, one short of the buffer's end. One byte further
  // on, as in the case before, they would end at exactly 32768, which is refused.
  EXPECT_EQ(walk(program(1, 32768 - 1025), 0, 0, {}, &err, {}, blocks), -300);
  SceneryHeader small{true, 0x100, 0x42, 1};  // a 4 KiB buffer
  // The limit follows the header's buffer size and not the default: 3072 + 1024 = 4096 reaches the
  // end of the small buffer and is refused, while 2048 + 1024 = 3072 fits.
  EXPECT_EQ(walk(program(1, 3072), 0, 0, {}, &err, small, blocks), scenery_no_value);
  EXPECT_EQ(err, scenery_error_bad_block);
  EXPECT_EQ(walk(program(1, 2048), 0, 0, {}, &err, small, blocks), -300);
}

TEST(SceneryWalker, DamagedProgramsStopWithError78) {
  // Jump distances are signed and low byte first: F0 FF is -16, before the buffer, and 00 7F is
  // 32512, far past a buffer of one block. The range test asks for at least 1 while east is 0, so
  // its jump is taken. A jump of distance 0 lands on itself and would go on for ever if the walker
  // set no limit.
  struct Case { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
      {"unknown instruction", {0x80}},
      {"unknown instruction below 0x80", {0x06}},
      {"jump before the buffer", {0x0B, 0xF0, 0xFF}},
      {"jump past the buffer", {0x1E, 0x00, 0x7F}},
      {"range test jumping out", {0x20, 0x00, 0x80, 0x92, 0x02, 0x01, 0x00, 0x00, 0x00}},
      {"block load without a chunk table", {0x0F, 1, 0, 0x10, 0, 0}},
      {"block load before the buffer", {0x0A, 7, 0, 1, 0x50, 0, 1, 0xFF, 0x0F, 1, 0, 0xF0, 0xFF, 0}},
      {"text skip running off the end", std::vector<std::uint8_t>(32768, 0x04)},
      {"endless loop", {0x0B, 0x00, 0x00}},
      {"walk off the end of the buffer", std::vector<std::uint8_t>(1024, 0x07)},
  };
  for (auto& c : cases) {
    SceneryProgram p;
    p.bytes = c.bytes;
    int err = 0;
    // The block count is rounded up: 32768 bytes give (32768 + 1023) / 1024 = 32 blocks. Of the
    // cases above, just the long text skip keeps this header; the two lines below replace it for
    // the shorter programs.
    const SceneryHeader h{true, 0x800, 1, std::uint8_t((c.bytes.size() + 1023) / 1024)};
    SceneryHeader used = h;
    // The second header field counts the buffer in units of 16 bytes, so 0x40 is 1024 bytes. With
    // so small a buffer, the jump of 32512 is certain to leave it.
    if (c.bytes.size() < 1024) used = SceneryHeader{true, 0x40, 1, 1};  // buffer = one block
    if (c.bytes.size() == 1024) used = SceneryHeader{true, 0x41, 1, 1};
    EXPECT_EQ(walk(p, 0, 0, {}, &err, used), scenery_no_value) << c.what;
    EXPECT_EQ(err, scenery_error_bad_block) << c.what;
  }
  // The program itself is valid, so the error can come only from the header: 0x10 units of 16
  // bytes make a buffer of 256 bytes, too small for the first block of 1024.
  SceneryProgram p = setter_program(5);
  int err = 0;
  EXPECT_EQ(walk(p, 0, 0, {}, &err, SceneryHeader{true, 0x10, 1, 1}), scenery_no_value)
      << "a first block larger than the buffer";
  EXPECT_EQ(err, scenery_error_bad_block);
  SceneryScanState state;
  // This goes to the scanner directly, because walk() would wrap the bytes in a complete file
  // first.
  const std::vector<std::uint8_t> short_file(515, 1);
  EXPECT_EQ(scan_scenery_image(short_file, 0, 0, {}, state), scenery_no_value);
  EXPECT_EQ(state.error, 0) << "a file without a full header gives nothing and no error";
}

namespace {

// A temporary simulator folder with a lookup on it and a record of the error numbers the lookup
// shows. The members are built in the order they are declared, so the folder exists before the
// lookup gets its path and is removed after the lookup is gone. The lookup is built before
// "scenery.dat" is written, which works because that file is read when a variation is asked for.
struct SceneryDir {
  SceneryDir() {
    std::filesystem::create_directory(dir / "SCENERY");
    dir.write("scenery.dat", "SCENERY\\*.SCN\r\n3\r\n");
    // The callback holds this object's address, so a SceneryDir has to stay where it was built.
    lookup.show_error = [this](int n) { shown.push_back(n); };
  }
  void file(const std::string& name, const SceneryProgram& p) {
    dir.write("SCENERY/" + name, make_scenery_file(p.bytes));
  }
  zavtest::TempDir dir;
  SceneryLookup lookup{dir.path()};
  std::vector<int> shown;
};

}  // namespace

TEST(SceneryLookup, VariationInDegreesFromTheFirstFileThatGivesOne) {
  SceneryDir s;
  SceneryProgram ab;
  ab.variation_a(100);
  ab.variation_b(82);
  ab.end();
  SceneryProgram nothing;
  nothing.end();
  s.file("AREA.SCN", nothing);  // 0x79 first: no value, the next extension is tried
  s.file("area.sp2", ab);
  // The second file would give -2.0. Getting -1.0, from (100 + 82) / 182 with the sign turned,
  // shows that the search stopped at the first value.
  s.file("ZONE.SCN", setter_program(364));
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0);
  EXPECT_EQ(s.lookup.error(), 0);
  EXPECT_TRUE(s.shown.empty());

  SceneryProgram st;
  st.station("VOR1", 91);
  st.end();
  s.file("AREA.SP1", st);
  // 91 / 182 gives half a degree. The area setters in "area.sp2" do not count for a station, so
  // the value can come only from the new file's record.
  EXPECT_DOUBLE_EQ(s.lookup.lookup_station_variation(16384, 16384, "VOR1 "), -0.5);
  EXPECT_DOUBLE_EQ(s.lookup.lookup_station_variation(16384, 16384, "VOR1"), -0.5)
      << "a shorter name is padded with blanks";
  const VariationFunction f = s.lookup.function();
  // An empty station name asks for the area variation, and the new station file does not change
  // that answer, because its record is skipped.
  EXPECT_DOUBLE_EQ(f(16384, 16384, {}), -1.0);
}

TEST(SceneryLookup, ErrorsAreShownOnceUntilAnotherIsShown) {
  SceneryDir s;
  std::filesystem::remove(s.dir / "scenery.dat");
  // Without a variation the lookup returns 0.0, which is also a possible real value, so error() is
  // what tells the two apart. The second call repeats the error and must not show it again.
  EXPECT_EQ(s.lookup.lookup_variation(16384, 16384), 0.0);
  EXPECT_EQ(s.lookup.lookup_variation(16384, 16384), 0.0);
  EXPECT_EQ(s.lookup.error(), scenery_error_no_config);

  s.dir.write("scenery.dat", "SCENERY\\*.SCN\n0\n");
  s.lookup.lookup_variation(16384, 16384);
  EXPECT_EQ(s.lookup.error(), scenery_error_no_files);

  SceneryProgram nothing;
  nothing.end();
  s.file("A.SCN", nothing);
  s.lookup.lookup_variation(16384, 16384);
  EXPECT_EQ(s.lookup.error(), scenery_error_no_value);
  s.lookup.lookup_variation(16384, 16384);

  // A has no value, B is damaged and C gives one. The search goes on past the damaged file but
  // remembers its error.
  SceneryProgram bad;
  bad.bytes = {0x80};
  s.file("B.SCN", bad);
  s.file("C.SCN", setter_program(182));
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0);
  EXPECT_EQ(s.lookup.error(), scenery_error_bad_block) << "shown even though C gave a value";

  // The files ask for the default buffer of 32,768 bytes, which a limit of 1024 does not allow.
  s.lookup.set_buffer_limit(1024);
  s.lookup.lookup_variation(16384, 16384);
  EXPECT_EQ(s.lookup.error(), scenery_error_no_buffer);

  std::filesystem::remove(s.dir / "scenery.dat");
  s.lookup.lookup_variation(16384, 16384);
  // Nine lookups give six messages, since a repeat right after the same error is silent. The last
  // 81 appears again because other errors have been shown since the first.
  EXPECT_EQ(s.shown, (std::vector<int>{81, 80, 79, 78, 77, 81}));
}

TEST(SceneryLookup, UnknownInstructionAfterASetterGivesNoValueAndTheNextFileIsTried) {
  SceneryDir s;
  SceneryProgram set_then_unknown;
  set_then_unknown.variation_a(91);
  // The unknown opcode takes the place of the end instruction, so the walk meets it with a value
  // already set. That value, -0.5 in degrees, must be dropped and not returned.
  set_then_unknown.bytes.push_back(0x06);
  s.file("A.SCN", set_then_unknown);
  s.file("B.SCN", setter_program(182));
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0);
  EXPECT_EQ(s.shown, (std::vector<int>{78}));

  int err = 0;
  EXPECT_EQ(walk(set_then_unknown, 0, 0, {}, &err), scenery_no_value);
  EXPECT_EQ(err, scenery_error_bad_block);
}

// Lookups keep "scenery.dat", the scenery directory's listing and the files' bytes: a repeated
// lookup opens, reads and lists nothing, and every change to any of them is seen by the next.
TEST(SceneryLookup, KeepsWhatItReadUntilItChanges) {
  SceneryDir s;
  s.file("A.SCN", setter_program(182));
  // The pause stands between a write and the lookup whose reads are to be kept. The lookups that
  // follow a change directly run without a pause and must still see it.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
  settle();
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0);
  // Arming without a fault starts the counts afresh, so the zeros below speak for the second
  // lookup alone.
  sysio::arm(std::nullopt);
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0);
  EXPECT_EQ(sysio::count(sysio::Op::open), 0);
  EXPECT_EQ(sysio::count(sysio::Op::read), 0);
  EXPECT_EQ(sysio::count(sysio::Op::scan), 0);

  // Name and size stay the same and just the setter's number differs, so a check on the size would
  // miss this change.
  s.file("A.SCN", setter_program(364));  // the same size, written in place
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -2.0) << "a file rewritten";
  settle();
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -2.0);
  // One file goes and another comes, so the folder still holds one file and the change cannot be
  // seen from their number.
  std::filesystem::remove(s.dir / "SCENERY/A.SCN");
  s.file("B.SCN", setter_program(546));
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -3.0) << "the directory changed";
  settle();
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -3.0);
  std::filesystem::create_directory(s.dir / "OTHER");
  // "SCENERY/B.SCN" stays in place and would still give -3.0, so -4.0 shows that the new folder
  // name was taken up.
  s.dir.write("OTHER/C.SCN", make_scenery_file(setter_program(728).bytes));
  s.dir.write("scenery.dat", "OTHER\\*.SCN\r\n3\r\n");
  EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -4.0) << "scenery.dat names another folder";
}

TEST(SceneryLookup, BasePathWithADriveAndAnyNumberOfFolders) {
  for (const char* base : {"C:\\TEST", "C:\\SCENERY\\TEST", "C:\\SIM\\SCENERY\\TEST",
                           "D:\\A\\B\\SCENERY\\TEST"}) {
    zavtest::TempDir d;
    std::filesystem::create_directory(d / "SCENERY");
    // Of the folders in the path, only the last one is looked for under the simulator's folder:
    // SIM, A and B are never created there. With no folder between the drive and the name, the
    // file is looked for in the simulator's folder itself.
    const bool root = std::string_view(base) == "C:\\TEST";
    d.write(std::string(root ? "" : "SCENERY/") + "TEST.SCN", make_scenery_file(setter_program(182).bytes));
    d.write("scenery.dat", std::string(base) + "\r\n3\r\n");
    SceneryLookup lookup{d.path()};
    EXPECT_DOUBLE_EQ(lookup.lookup_variation(16384, 16384), -1.0) << base;
    EXPECT_EQ(lookup.error(), 0) << base;
  }
}

TEST(SceneryLookup, BasePathIsCutAtTheFirstDotOrLineEnd) {
  zavtest::TempDir d;
  d.write("scenery.dat", "C:\\SIM\\SCENERY\\WORLD.SCN\r\n7\r\n");
  EXPECT_EQ(scenery_lookup_base(d.path()), "C:\\SIM\\SCENERY\\WORLD");
  // With neither a dot nor a line end to cut at, the length of the result shows how much was read.
  d.write("scenery.dat", std::string(100, 'x'));
  EXPECT_EQ(scenery_lookup_base(d.path())->size(), 70u) << "only the first 70 bytes are read";
  EXPECT_FALSE(scenery_lookup_base(d.path() / "missing"));
}

// A scenery file that is there but cannot be opened makes the variation unknown: the lookup
// names it, whatever another file gives; once it opens again, the value is there. A read that
// fails is tried again block by block.
TEST(SceneryLookup, AFileThatCannotBeReadIsNamedNotTakenForNoValue) {
  for (const sysio::Op op : {sysio::Op::open, sysio::Op::read}) {
    SceneryDir s;
    s.file("AREA.SCN", setter_program(182));
    s.file("ZONE.SCN", setter_program(364));
    // The clock runs an hour ahead, given in nanoseconds, for the whole pass. It is put back at
    // the end, so the next pass and later tests start from the real time.
    sysio::set_clock_ahead(std::int64_t(3600) * 1'000'000'000);
    // The first open or read of AREA.SCN fails with EIO; ZONE.SCN stays readable and would give
    // -2.0.
    sysio::arm(sysio::Fault{op, 1, EIO, "AREA.SCN"});
    const double v = s.lookup.lookup_variation(16384, 16384);
    // Asked before the fault is disarmed, so that a lookup that never touched the file cannot pass
    // as one that coped with the failure.
    const bool delivered = sysio::fault_delivered();
    sysio::arm(std::nullopt);
    EXPECT_TRUE(delivered) << sysio::op_name(op);
    // A failed open leaves the file named as unreadable. A failed read is made good by the second
    // attempt, so the value from AREA.SCN comes out and no name is left.
    if (op == sysio::Op::open) {
      EXPECT_EQ(s.lookup.unreadable(), "AREA.SCN");
    } else {
      EXPECT_EQ(s.lookup.unreadable(), "");
      EXPECT_DOUBLE_EQ(v, -1.0);
    }
    EXPECT_DOUBLE_EQ(s.lookup.lookup_variation(16384, 16384), -1.0) << sysio::op_name(op);
    EXPECT_EQ(s.lookup.unreadable(), "") << sysio::op_name(op);
    sysio::set_clock_ahead(0);
  }
  SceneryDir s;
  s.file("AREA.SCN", setter_program(182));
  // For "scenery.dat" one failed read is enough to have it named, unlike the scenery files above.
  sysio::arm(sysio::Fault{sysio::Op::read, 1, EIO, "scenery.dat"});
  s.lookup.lookup_variation(16384, 16384);
  sysio::arm(std::nullopt);
  EXPECT_EQ(s.lookup.unreadable(), "scenery.dat");
}

// With a sink for it, a file that cannot be read is shown by its name, once, in place of the
// message that no variation was found; without one, that message stands.
TEST(SceneryLookup, AnUnreadableFileIsShownByNameOnceInPlaceOfNoValue) {
  for (const bool sink : {true, false}) {
    SceneryDir s;
    std::vector<std::string> named;
    if (sink) s.lookup.show_unreadable = [&](const std::string& f) { named.push_back(f); };
    s.file("AREA.SCN", setter_program(182));
    sysio::set_clock_ahead(std::int64_t(3600) * 1'000'000'000);
    for (int i = 0; i < 2; ++i) {
      // A fault strikes once, so it is armed again for the second lookup. Both lookups then meet
      // the same failure, and one message for the two proves that the repeat is silent.
      sysio::arm(sysio::Fault{sysio::Op::open, 1, EIO, "AREA.SCN"});
      s.lookup.lookup_variation(16384, 16384);
      EXPECT_TRUE(sysio::fault_delivered());
      sysio::arm(std::nullopt);
    }
    sysio::set_clock_ahead(0);
    EXPECT_EQ(named, sink ? std::vector<std::string>{"AREA.SCN"} : std::vector<std::string>{});
    EXPECT_EQ(s.shown, sink ? std::vector<int>{} : std::vector<int>{scenery_error_no_value});
  }
}
