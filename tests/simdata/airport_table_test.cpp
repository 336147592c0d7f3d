// The airport database and the projection constants.
#include "simdata/airport_table.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "common/le.hpp"
#include "support/tempdir.hpp"

using namespace zav;
using zavtest::TempDir;

TEST(AirportTable, ReadsTextModeLinesAndTheirParts) {
  TempDir d;
  // The byte 0x1A ends a file in DOS text mode: what follows it is not loaded, and each CR LF
  // before it becomes a single LF. In the literal the G is no hex digit and so ends the escape.
  d.write("AIRPORT.ZAV", "ABC  Alpha (Beta) 09 27 ;x -20000 21000 5\r\nDEF Delta 18\r\n\x1aGHI junk\r\n");
  AirportTable t;
  load_airport_table(t, d.path());
  EXPECT_EQ(t.data(), "ABC  Alpha (Beta) 09 27 ;x -20000 21000 5\nDEF Delta 18\n");
  EXPECT_EQ(t.line_count(), 2);
  auto abc = *t.line(0);
  EXPECT_EQ(airport_line_code_token(abc), "ABC");
  EXPECT_EQ(airport_list_code(abc), "ABC");
  EXPECT_EQ(airport_name(abc), "Alpha (Beta)");
  // The runways are the words after the last ')' and before the ';'.
  EXPECT_EQ(airport_runways(abc), (std::vector<std::string>{"09", "27"}));
  auto pos = airport_position(abc);
  ASSERT_TRUE(pos);
  // The minus sign only marks where the position begins. Both numbers are then reduced by 16384:
  // 20000 - 16384 = 3616 and 21000 - 16384 = 4616.
  EXPECT_EQ(pos->north, 3616);
  EXPECT_EQ(pos->east, 4616);
  auto def = *t.line(1);
  EXPECT_EQ(airport_name(def), "Delta 18");
  EXPECT_TRUE(airport_runways(def).empty()) << "no ')' means no runways";
  EXPECT_FALSE(airport_position(def)) << "no '-' means no position";
  EXPECT_FALSE(t.line(2));
  EXPECT_FALSE(t.line(-1));
}

TEST(AirportTable, LineReadersEdgeCases) {
  // The list code skips leading blanks and takes at most three characters, while the token below
  // ends at the first blank and so is empty for a line that begins with one.
  EXPECT_EQ(airport_list_code("  LONGCODE x"), "LON");
  EXPECT_EQ(airport_line_code_token("  X"), "");
  EXPECT_EQ(airport_runways("K N) 04L 22R"), (std::vector<std::string>{"04L", "22R"}));
  EXPECT_FALSE(airport_position("K-N) -x 1 2")) << "the first '-' after the code decides";
  // The smallest values show the offset directly: 16384 becomes 0 and 16385 becomes 1.
  auto p = airport_position("KX Name) -16384 16385");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->north, 0);
  EXPECT_EQ(p->east, 1);
}

TEST(AirportTable, MissingOrEmptyFileGivesAnEmptyTable) {
  TempDir d;
  AirportTable t;
  // Something is put into the table first, so the test also shows that loading from a directory
  // without the file clears old contents.
  t.text[0] = 'x';
  load_airport_table(t, d.path());
  EXPECT_TRUE(t.empty());
  d.write("airport.zav", "");
  load_airport_table(t, d.path());
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.line_count(), 0);
  EXPECT_FALSE(t.line(0));
}

TEST(AirportTable, AFileOfTheBlockSizeOrMoreEndsAtTheBlock) {
  TempDir d;
  // Each line added below is 21 bytes long with its newline, which is the 21 used in the sums.
  std::string big;
  while (big.size() < 40000) big += "ABC Alpha) 09 -1 2 3\n";
  d.write("airport.zav", big);
  AirportTable t;
  load_airport_table(t, d.path());
  EXPECT_EQ(t.data().size(), AirportTable::size);
  const int full_lines = int(AirportTable::size / 21);
  // The piece cut off at the end of the block counts as a line too. The + 1 holds as long as the
  // block size is not a multiple of 21.
  EXPECT_EQ(t.line_count(), full_lines + 1);
  auto last = t.line(full_lines);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->size(), AirportTable::size - std::size_t(full_lines) * 21);
  EXPECT_FALSE(t.line(full_lines + 1));
}

namespace {
// Builds a latlon.bin: 14 bytes of header, then for each record the parameters as they lie in
// memory and 10 bytes more. Record n carries the longitude 10.0 + n, so a test can tell which one
// was loaded.
std::string latlon_with_records(int count) {
  std::string file(14, 'h');
  for (int n = 0; n < count; ++n) {
    ProjectionParameters p;
    p.reference_longitude = 10.0 + n;
    file.append(reinterpret_cast<const char*>(&p), sizeof p);
    file.append(10, 't');
  }
  return file;
}
}  // namespace

TEST(Projection, SceneryNumberSelectsTheLatlonRecord) {
  TempDir d;
  // Empty lines and leading blanks before the number are passed over. Records count from 0, so 2
  // selects the third one, with longitude 10.0 + 2 = 12.0.
  d.write("scenery.dat", "C:\\ZAV\\SCENERY\r\n\r\n\r\n  2 area\r\n");
  d.write("LATLON.BIN", latlon_with_records(3));
  ProjectionParameters p;
  load_projection_parameters(p, d.path());
  EXPECT_EQ(p.reference_longitude, 12.0);
  EXPECT_EQ(p.rho_scale, 12452654.312);
  EXPECT_EQ(scenery_base_path(d.path()), "C:\\ZAV\\SCENERY");
}

TEST(Projection, MissingPiecesLeaveTheBuiltInValues) {
  const ProjectionParameters builtin;
  // With three records the valid numbers are 0 to 2. A count of -1 means that latlon.bin is not
  // written at all.
  struct Case {
    const char* scenery;
    int records;
  } cases[] = {
      {nullptr, 3},        // no scenery.dat
      {"path\n5\n", 3},     // record past the end of latlon.bin
      {"path\nnone\n", 3},  // no number
      {"path\n1\n", -1},   // no latlon.bin
      {"path\n-1\n", 3},   // before the first record
  };
  for (auto& c : cases) {
    TempDir d;
    if (c.scenery) d.write("scenery.dat", c.scenery);
    if (c.records >= 0) d.write("latlon.bin", latlon_with_records(c.records));
    ProjectionParameters p;
    load_projection_parameters(p, d.path());
    // Comparing all bytes also catches a single field that was changed before the loader gave up.
    EXPECT_EQ(std::memcmp(&p, &builtin, sizeof p), 0) << (c.scenery ? c.scenery : "(none)");
  }
}

TEST(Projection, AShortRecordChangesOnlyTheBytesDelivered) {
  TempDir d;
  // The number is the last byte of the file; it counts without a newline after it.
  d.write("scenery.dat", "p\n0");
  std::string file(14, 'h');
  std::uint8_t eight[8];
  put_f64(eight, 1.5);
  file.append(reinterpret_cast<const char*>(eight), 8);
  // The record breaks off after 8 + 3 = 11 bytes, in the middle of the second value.
  file.append(3, '\0');
  d.write("latlon.bin", file);
  ProjectionParameters p;
  load_projection_parameters(p, d.path());
  EXPECT_EQ(p.east_offset_in, 1.5);
  ProjectionParameters partly;  // the three bytes delivered of the second value are zero
  // Laying the same three zero bytes over a built-in value gives the number to expect, since the
  // loader replaces only what it could read and keeps the other five bytes.
  std::memset(&partly.north_offset_in, 0, 3);
  EXPECT_EQ(p.north_offset_in, partly.north_offset_in);
  // The file ends before this field, so its built-in value must remain.
  EXPECT_EQ(p.east_offset_out, -352.19);
}

TEST(Projection, NumberIsLookedForOnlyInsideTheBytesRead) {
  TempDir d;
  // The number comes after 121 other bytes, beyond what the loader reads. If it were found, record
  // 1 would give the longitude 11.0 and not the built-in 89.5.
  d.write("scenery.dat", std::string(120, 'x') + "\n1\n");
  d.write("latlon.bin", latlon_with_records(3));
  ProjectionParameters p;
  load_projection_parameters(p, d.path());
  EXPECT_EQ(p.reference_longitude, 89.5);
}
