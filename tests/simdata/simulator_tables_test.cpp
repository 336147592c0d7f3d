// Recognising the simulator's executable, reading its tables and saving them back into it and
// into the string file.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/le.hpp"
#include "common/sysio.hpp"
#include "sample_tables.hpp"
#include "simdata/frequency.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/simulator_tables.hpp"

using namespace zav;
using zavtest::SimulatorDir;

namespace {

// Compares raw memory, so bytes after a text's terminator count as well; the caller has to fill
// them the same way on both sides.
bool same_bytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// The string at the entry of airport k in a string-file image.
std::string foreign_entry(const std::vector<std::uint8_t>& img, int k) {
  // The offsets of the airport strings start at byte 236, two bytes each, low byte first: airport
  // 3 has its offset at 242. The offset counts from the start of the file.
  const std::size_t at = get_u16(img.data() + 236 + 2 * k);
  return reinterpret_cast<const char*>(img.data() + at);
}

}  // namespace

TEST(Frequency, DecodeAndEncode) {
  // The word holds four decimal digits, one in each group of four bits, and the leading 1 is left
  // out: 0x1850 reads as 1850 and becomes 11850, and 0x0000 becomes 10000. Each pair is checked in
  // both directions.
  struct Case { std::uint16_t word; int f; } cases[] = {
      {0x1850, 11850}, {0x0000, 10000}, {0x7999, 17999}, {0x2345, 12345}};
  for (auto c : cases) {
    EXPECT_EQ(decode_frequency(c.word), c.f);
    EXPECT_EQ(encode_frequency(c.f), c.word);
  }
  EXPECT_EQ(decode_frequency(0x9850), 11850) << "bit 15 is not part of the frequency";
}

TEST(ExecutableBuild, RecognisedByAllThirtyTwoHeaderBytes) {
  EXPECT_EQ(recognise_build(known_executable_header(0)), 1) << "builds 0 and 1 share a header";
  // The loop starts at 1 because the header of build 0 is reported as build 1, so 0 is never an
  // answer here.
  for (int b = 1; b < known_build_count; ++b) EXPECT_EQ(recognise_build(known_executable_header(b)), b);
  for (std::size_t i = 0; i < executable_header_size; ++i) {
    auto h = known_executable_header(3);
    // A single changed bit in a byte must be enough to refuse the header, whichever of the 32
    // bytes it is in.
    h[i] ^= 0x40;
    EXPECT_EQ(recognise_build(h), -1) << "byte " << i;
  }
  const auto h = known_executable_header(2);
  // All 31 bytes are right, but a header cut short is not accepted on a partial match.
  EXPECT_EQ(recognise_build(std::span(h).first(31)), -1);
}

TEST(SimulatorTables, OpenReadsEveryAirportAndCentreOfEachBuild) {
  for (int build : {1, 2, 3, 4}) {
    SimulatorDir sim(build);
    SimulatorTables t(sim.dir.path());
    ASSERT_EQ(t.open_simulator_tables(), 0) << "build " << build;
    EXPECT_EQ(t.build(), build);
    for (int k = 0; k < primary_airport_count; ++k) {
      // The foreign name is the 20 bytes at its string's offset, the next string's first bytes
      // (or zeros past the file's end) included.
      PrimaryAirport want = sim.airports[k];
      // The offset is put together low byte first; the shift binds tighter than the or, so it
      // needs no brackets of its own.
      const std::size_t at = sim.foreign[236 + 2 * k] | std::size_t(sim.foreign[237 + 2 * k]) << 8;
      // Clearing the field first gives the expected zeros where the 20 bytes would run past the
      // end of the file.
      std::memset(want.foreign_name, 0, sizeof want.foreign_name);
      for (std::size_t i = 0; i < sizeof want.foreign_name && at + i < sim.foreign.size(); ++i)
        want.foreign_name[i] = char(sim.foreign[at + i]);
      EXPECT_TRUE(same_bytes(&t.airports[k], &want, sizeof(PrimaryAirport)))
          << "build " << build << " airport " << k;
    }
    for (int j = 0; j < centre_count; ++j)
      EXPECT_TRUE(same_bytes(&t.centres[j], &sim.centres[j], sizeof(Centre)))
          << "build " << build << " centre " << j;
  }
}

// Start-up reads each file once, whole: the header, then one image of each file that every
// table is taken from.
TEST(SimulatorTables, OpenReadsEachFileOnce) {
  SimulatorDir sim(2);
  SimulatorTables t(sim.dir.path());
  sysio::arm(std::nullopt);
  ASSERT_EQ(t.open_simulator_tables(), 0);
  // One read for the header and one for each of the two files. A table read on its own would raise
  // the count.
  EXPECT_EQ(sysio::count(sysio::Op::read), 3);
}

TEST(SimulatorTables, OpenFailures) {
  {
    SimulatorDir sim;
    std::filesystem::remove(sim.dir / "ZAV.EXE");
    EXPECT_EQ(SimulatorTables(sim.dir.path()).open_simulator_tables(), -1);
  }
  {
    SimulatorDir sim;
    std::filesystem::remove(sim.dir / "FOREIGN.ZAV");
    EXPECT_EQ(SimulatorTables(sim.dir.path()).open_simulator_tables(), -1);
  }
  {
    SimulatorDir sim;
    auto exe = sim.exe;
    // One changed bit in the header makes the build unknown, which gives -2 and not the -1 of a
    // missing file.
    exe[2] ^= 1;
    sim.dir.write("ZAV.EXE", exe);
    SimulatorTables t(sim.dir.path());
    EXPECT_EQ(t.open_simulator_tables(), -2);
    EXPECT_EQ(t.build(), -1);
    EXPECT_EQ(t.airports[0].code[0], 0) << "nothing is read from an unknown build";
    EXPECT_EQ(t.centres[0].max_east, 0);
  }
  {
    SimulatorDir sim;
    auto exe = sim.exe;
    // The cut leaves centre 0 complete and centre 1 broken off, so opening fails part of the way
    // through the tables. What was read before the cut stays in memory, yet saving is refused and
    // both files keep their bytes.
    exe.resize(executable_layout(1).centre_table + 100 + 40 + 20);  // inside centre 1's sectors
    sim.dir.write("ZAV.EXE", exe);
    SimulatorTables t(sim.dir.path());
    EXPECT_EQ(t.open_simulator_tables(), -3);
    EXPECT_TRUE(same_bytes(&t.centres[0], &sim.centres[0], sizeof(Centre)));
    EXPECT_EQ(t.save_simulator_tables(), -2) << "a table that does not fit the file is not written";
    EXPECT_EQ(sim.file("ZAV.EXE"), exe);
    EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign);
  }
}

TEST(SimulatorTables, AFileThatCannotBeReadInFullLeavesTheTablesUnusable) {
  SimulatorDir sim;
  sysio::arm(std::nullopt);
  // A run without faults finds out how many reads an opening takes, so the loop below can fail
  // each of them in turn without a fixed number here.
  ASSERT_EQ(SimulatorTables(sim.dir.path()).open_simulator_tables(), 0);
  const long reads = sysio::count(sysio::Op::read);
  ASSERT_GT(reads, 2);
  for (long n = 1; n <= reads; ++n) {
    SimulatorTables t(sim.dir.path());
    sysio::arm(sysio::Fault{sysio::Op::read, n, EIO});
    EXPECT_NE(t.open_simulator_tables(), 0) << "read " << n;
    sysio::arm(std::nullopt);
    EXPECT_FALSE(t.available()) << "read " << n;
    // Half-read tables must not get back into the files; the comparison after the loop covers all
    // of these refused saves.
    EXPECT_NE(t.save_simulator_tables(), 0);
  }
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign);
}

TEST(SimulatorTables, SavingWithoutChangesKeepsTheExecutableByteForByte) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  ASSERT_EQ(t.save_simulator_tables(), 0);
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign) << "names already at the end in airport order";
  // The second save works from what the first one left in memory and on disk, so addresses or
  // offsets spoilt by the first would show up here.
  ASSERT_EQ(t.save_simulator_tables(), 0) << "the files stay usable after a save";
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
}

TEST(SimulatorTables, ForeignNamesMoveToTheEndAndTheFileFollowsTheirLengths) {
  SimulatorDir sim;
  // Other strings after the airport names, so the names must be taken out from the middle.
  auto img = sim.foreign;
  const std::string tail[] = {"Cockpit", "Tower"};
  for (int i = 0; i < 2; ++i) {
    // The offset is stored before the text is appended, because the file's current size is the
    // place where the text will begin. The two strings use the table words at 26 and 28.
    put_u16(img.data() + 26 + 2 * i, std::uint16_t(img.size()));
    img.insert(img.end(), tail[i].begin(), tail[i].end());
    img.push_back(0);
  }
  // The first word holds the file's length and has to be set after the last string is in, since a
  // file that differs from it is refused.
  put_u16(img.data(), std::uint16_t(img.size()));
  sim.dir.write("FOREIGN.ZAV", img);

  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  zavtest::set_text(t.airports[3].foreign_name, 20, "Longer foreign name");  // 19 > 6
  zavtest::set_text(t.airports[7].foreign_name, 20, "F");                    // 1 < 6
  ASSERT_EQ(t.save_simulator_tables(), 0);

  const auto out = sim.file("FOREIGN.ZAV");
  // Just two names change length: 13 bytes more and 5 fewer, so the file grows by 8. The negative
  // term wraps in unsigned arithmetic and the sum still comes out right.
  EXPECT_EQ(out.size(), img.size() + (19 - 6) + (1 - 6));
  EXPECT_EQ(get_u16(out.data()), out.size());
  std::string expected_tail;
  // After a save the names stand last in the file, in airport order, each with its terminator,
  // whatever the order was before.
  for (const auto& a : t.airports) expected_tail += std::string(a.foreign_name) + '\0';
  ASSERT_GE(out.size(), expected_tail.size());
  EXPECT_EQ(std::string(out.end() - long(expected_tail.size()), out.end()), expected_tail);
  // These strings lay behind the names and move forward when the names are taken out. Reading them
  // through their table words shows that the offsets moved with them.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + get_u16(out.data() + 26 + 2 * i))),
              tail[i]);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + get_u16(out.data() + 20))), "Menu");

  SimulatorTables again(sim.dir.path());
  ASSERT_EQ(again.open_simulator_tables(), 0);
  EXPECT_STREQ(again.airports[3].foreign_name, "Longer foreign name");
  EXPECT_STREQ(again.airports[7].foreign_name, "F");
}

TEST(SimulatorTables, ForeignNameThatIsTheLastStringIsReplacedByCuttingTheFile) {
  PrimaryAirports airports = zavtest::sample_airports();
  // Airport 0's string last in the file: no later string, so the file is cut at it.
  std::array<std::string, primary_airport_count> names = zavtest::foreign_names_of(airports);
  auto img = make_foreign_file(names);
  const std::uint16_t first = get_u16(img.data() + 236);
  const std::string zero_name = reinterpret_cast<const char*>(img.data() + first);
  // Takes out airport 0's text together with its terminator. The other names lie behind it, so the
  // loop below lowers their offsets by the same length plus one.
  img.erase(img.begin() + first, img.begin() + first + long(zero_name.size()) + 1);
  for (int k = 1; k < primary_airport_count; ++k)
    put_u16(img.data() + 236 + 2 * k, std::uint16_t(get_u16(img.data() + 236 + 2 * k) - zero_name.size() - 1));
  // As the text is appended next, the present size is its new offset. From here on airport 0 owns
  // the last string although it has the first entry.
  put_u16(img.data() + 236, std::uint16_t(img.size()));
  img.insert(img.end(), zero_name.begin(), zero_name.end());
  img.push_back(0);
  img.push_back('X');  // bytes after the last string go with it
  put_u16(img.data(), std::uint16_t(img.size()));

  // The new name goes into the tables while the image still holds the old one, so the rewrite has
  // to find the old text by its offset and not by its content.
  zavtest::set_text(airports[0].foreign_name, 20, "New zero");
  ASSERT_EQ(rewrite_foreign_image(img, airports), 0);
  std::string expected;
  for (const auto& a : airports) expected += std::string(a.foreign_name) + '\0';
  // 288 is 236 + 2 x 26, the end of the airport entries. Nothing but the names may follow it, so
  // the old text and the 'X' after it must both be gone.
  EXPECT_EQ(img.size(), 288 + expected.size());
  EXPECT_EQ(std::string(img.begin() + 288, img.end()), expected);
  for (int k = 0; k < primary_airport_count; ++k) EXPECT_EQ(foreign_entry(img, k), airports[k].foreign_name);
}

TEST(SimulatorTables, ForeignFileThatCannotBeRewrittenSafelyIsRefused) {
  const PrimaryAirports airports = zavtest::sample_airports();
  const auto good = make_foreign_file(zavtest::foreign_names_of(airports));
  // Each case spoils one word of a good image: word 0 is the file's length, word 4 the end of the
  // string table, and the words from 236 on are the airport offsets. A table end of 200 would lie
  // before the last airport entry, which ends at 288.
  struct Case { const char* what; std::size_t at; std::uint16_t value; } cases[] = {
      {"length word differs from the file", 0, std::uint16_t(good.size() + 1)},
      {"string table ends before the airport entries", 4, 200},
      {"string table ends past the file", 4, std::uint16_t(good.size() + 2)},
      {"airport entry inside the table", 236 + 2 * 4, 30},
      {"airport entry past the file", 236 + 2 * 9, std::uint16_t(good.size() + 5)},
  };
  for (const auto& c : cases) {
    auto img = good;
    put_u16(img.data() + c.at, c.value);
    const auto before = img;
    EXPECT_EQ(rewrite_foreign_image(img, airports), -1) << c.what;
    // The image must be left as it was, so the checks have to be finished before the first name is
    // taken out.
    EXPECT_EQ(img, before) << c.what;
  }
  {
    SimulatorDir sim;
    SimulatorTables t(sim.dir.path());
    ASSERT_EQ(t.open_simulator_tables(), 0);
    // The file is changed between opening and saving, so the save must check the string file as it
    // is on disk now and not as it was when opened.
    auto bad = sim.foreign;
    bad.push_back(0);  // one byte more than its length word says
    sim.dir.write("FOREIGN.ZAV", bad);
    // A changed height would show in the executable if it were written, so an equal file proves
    // that the string file is dealt with first.
    t.airports[0].height = 999;
    EXPECT_EQ(t.save_simulator_tables(), -1);
    EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe) << "the executable is not written after -1";
  }
}

TEST(SimulatorTables, OversizedTablesRefuseTheSaveWithoutTouchingEitherFile) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  auto airports = t.airports;
  for (auto& a : t.airports) zavtest::set_text(a.name, 20, "ABCDEFGHIJ");  // 26 x 11 = 286 > 254
  EXPECT_EQ(t.save_simulator_tables(), -128);
  // With the short names back, the runway blocks are the only tables too large, which keeps -129
  // apart from -128.
  t.airports = airports;
  for (auto& a : t.airports) {
    a.runway_entry_count = 4;
    a.runway_name_count = 4;  // 26 x (15 x 4 + 3 x 4 + 2) = 1924 > 1522
  }
  EXPECT_EQ(t.save_simulator_tables(), -129);
  for (auto& a : t.airports) zavtest::set_text(a.name, 20, "ABCDEFGHIJ");
  EXPECT_EQ(t.save_simulator_tables(), -129) << "both too long gives the runway code";
  EXPECT_EQ(sim.file("ZAV.EXE"), sim.exe);
  EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign);
  // A refused save leaves the addresses in memory alone too, so the tables still agree with the
  // files.
  EXPECT_EQ(t.airports[5].name_address, sim.airports[5].name_address);
}

// Names that fill the 254-byte name area exactly, and runway blocks that fill the 1522-byte runway
// area exactly, are saved into them without touching the byte after; one name character more,
// or one runway name more, refuses the save.
TEST(SimulatorTables, AreasFilledExactlyAreSavedAndOneByteMoreIsRefused) {
  const auto& L = executable_layout(1);
  ASSERT_EQ(L.name_area_size(), 254u);
  ASSERT_EQ(L.runway_area_size(), 1522u);
  // A name takes its letters and a terminator: 20 x 10 + 6 x 9 = 254. A block of 3 entries takes
  // 15 x 3 + 3 x 4 + 2 = 59 bytes with 4 names and 56 with 3: 22 x 59 + 4 x 56 = 1522. One longer
  // name adds a byte, one more runway name adds three.
  const struct {
    const char* what;
    int nine_letter_names;  // of 26, the others have 8 letters: 20 of 9 fill the area
    int four_name_blocks;   // of 26 blocks with 3 entries, the others have 3 names: 22 fill it
    int result;
  } cases[] = {
      {"both areas filled exactly", 20, 22, 0},
      {"a name area of 255 bytes", 21, 22, -128},
      {"a runway area of 1525 bytes", 20, 23, -129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatorDir sim;
    SimulatorTables t(sim.dir.path());
    ASSERT_EQ(t.open_simulator_tables(), 0);
    for (int k = 0; k < primary_airport_count; ++k) {
      PrimaryAirport& a = t.airports[k];
      // The airport's letter makes each name different, so a name stored under the wrong airport
      // is noticed when the file is read again.
      std::string name = "Field" + std::string(1, char('A' + k)) + "xxx";  // 9 letters
      if (k >= c.nine_letter_names) name.pop_back();
      zavtest::set_text(a.name, 20, name);
      a.runway_entry_count = 3;
      a.runway_name_count = k < c.four_name_blocks ? 4 : 3;
    }
    EXPECT_EQ(t.save_simulator_tables(), c.result);
    const auto exe = sim.file("ZAV.EXE");
    if (c.result != 0) {
      EXPECT_EQ(exe, sim.exe);
      EXPECT_EQ(sim.file("FOREIGN.ZAV"), sim.foreign);
      continue;
    }
    ASSERT_EQ(exe.size(), sim.exe.size());
    // Airport 25 has one of the 8-letter names, 9 bytes with its terminator, so it starts at 254 -
    // 9 = 245.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&exe[L.name_area + 245]), 9),
              std::string("FieldZxx\0", 9))
        << "the last name's terminator is the area's last byte";
    // The centre tables follow both areas directly.
    SimulatorTables again(sim.dir.path());
    ASSERT_EQ(again.open_simulator_tables(), 0);
    EXPECT_STREQ(again.airports[0].name, "FieldAxxx");
    EXPECT_STREQ(again.airports[25].name, "FieldZxx");
    // The plus turns the small count into an int, so a failure prints it as a number and not as a
    // character.
    EXPECT_EQ(+again.airports[25].runway_name_count, 3);
    for (int j = 0; j < centre_count; ++j) {
      // The centres are compared with those in memory, because a byte written past either area
      // would damage them first. The part before the airport index, the sectors and the index are
      // checked separately, which leaves the remaining bytes of the record out.
      const Centre &a = again.centres[j], &b = t.centres[j];
      EXPECT_TRUE(same_bytes(&a, &b, offsetof(Centre, airport_index))) << j;
      EXPECT_TRUE(same_bytes(a.sectors, b.sectors, sizeof a.sectors)) << j;
      EXPECT_EQ(a.airport_index, b.airport_index) << j;
    }
  }
}

TEST(SimulatorTables, ShortRunwayNamesArePaddedWithBlanks) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  // A runway name takes three bytes in the file, without a terminator, so "9L" is one short and
  // "4" two short.
  zavtest::set_text(t.airports[0].runway_entries[0].name, 4, "9L");
  zavtest::set_text(t.airports[0].runway_names[1], 4, "4");
  t.airports[0].runway_entries[1].spare = 77;
  ASSERT_EQ(t.save_simulator_tables(), 0);
  const auto exe = sim.file("ZAV.EXE");
  const std::size_t area = executable_layout(1).runway_area;
  // A runway block starts with its entry count, so the first entry's name is one byte in. An entry
  // takes 15 bytes, its spare word at byte 13.
  EXPECT_EQ(std::string(exe.begin() + long(area) + 1, exe.begin() + long(area) + 4), "9L ");
  EXPECT_EQ(get_u16(exe.data() + area + 1 + 15 + 13), 0) << "spare is always written as 0";
  // Behind the count and two entries of 15 bytes comes the count of names, then the names at 3
  // bytes each, so name 1 starts 3 bytes further on.
  const std::size_t names = area + 1 + 2 * 15 + 1;
  EXPECT_EQ(std::string(exe.begin() + long(names) + 3, exe.begin() + long(names) + 6), "4  ");
  SimulatorTables again(sim.dir.path());
  ASSERT_EQ(again.open_simulator_tables(), 0);
  // The blank stays part of the name when it is read back: a name typed as "9L" returns as "9L ".
  EXPECT_STREQ(again.airports[0].runway_entries[0].name, "9L ");
}

TEST(SimulatorTables, RenamingAnAirportKeepsItsCentreTiedToIt) {
  SimulatorDir sim;
  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  // Centre j belongs to airport 2j + 1 in the sample tables, so centre 2 goes with airport 5. The
  // file ties the two by the address of the airport's name, which moves when an earlier name
  // grows.
  ASSERT_EQ(t.centres[2].airport_index, 5);
  const std::uint16_t old_address = t.airports[5].name_address;
  zavtest::set_text(t.airports[0].name, 20, "A much longer name");
  ASSERT_EQ(t.save_simulator_tables(), 0);
  EXPECT_NE(t.airports[5].name_address, old_address) << "names after the renamed one moved";
  const auto exe = sim.file("ZAV.EXE");
  // The centres' name addresses are stored in falling order: centre 0 at byte 18, centre 2 at 18 -
  // 4 = 14. The word there has to follow airport 5 to its new address, or the centre would lose
  // its airport at the next opening.
  EXPECT_EQ(get_u16(exe.data() + executable_layout(1).centre_name_table + 18 - 2 * 2),
            t.airports[5].name_address);
  SimulatorTables again(sim.dir.path());
  ASSERT_EQ(again.open_simulator_tables(), 0);
  EXPECT_STREQ(again.airports[0].name, "A much longer name");
  for (int j = 0; j < centre_count; ++j) EXPECT_EQ(again.centres[j].airport_index, 2 * j + 1);
}

TEST(SimulatorTables, DamagedCountsAndNamesAreCutToWhatARecordHolds) {
  SimulatorDir sim;
  const ExecutableLayout& L = executable_layout(1);
  auto exe = sim.exe;
  // Airport 25's block is last: give it 20 entries and 40 names, all present in the file.
  const std::size_t block = L.runway_offset(get_u16(exe.data() + L.runway_address_table + 50));
  // The block is well formed apart from its counts: 1 + 20 x 15 + 1 + 40 x 3 = 422 bytes. The
  // reader must step over all 20 entries to find the count of names, although it keeps just 16 of
  // them.
  std::vector<std::uint8_t> b{20};
  for (int i = 0; i < 20; ++i) {
    const std::uint8_t e[15] = {'R', std::uint8_t('A' + i), ' ', std::uint8_t(i), 0};
    b.insert(b.end(), e, e + 15);
  }
  b.push_back(40);
  for (int i = 0; i < 40; ++i) b.insert(b.end(), {'N', std::uint8_t('0' + i % 10), ' '});
  std::copy(b.begin(), b.end(), exe.begin() + long(block));
  // Airport 25's name (the last one) runs on for 30 characters.
  const std::size_t name25 = L.name_offset(get_u16(exe.data() + L.name_address_table + 50));
  // The letters cover the old terminator as well, so the reader cannot count on finding the end
  // within the 20 bytes of the field.
  std::fill_n(exe.begin() + long(name25), 30, 'W');
  sim.dir.write("ZAV.EXE", exe);

  SimulatorTables t(sim.dir.path());
  ASSERT_EQ(t.open_simulator_tables(), 0);
  const PrimaryAirport& a = t.airports[25];
  EXPECT_EQ(a.runway_entry_count, 16);
  EXPECT_EQ(a.runway_name_count, 32);
  // The kept entries are the first 16, the last of them 'A' + 15 = 'P'. Of the names the first 32
  // are kept, and number 31 ends in 31 % 10 = 1. Had the reader looked for the names after the
  // 16th entry, this one would be wrong.
  EXPECT_STREQ(a.runway_entries[15].name, "RP ");
  EXPECT_STREQ(a.runway_names[31], "N1 ");
  // 19 letters and the terminator fill the 20-byte field.
  EXPECT_EQ(std::string(t.airports[25].name), std::string(19, 'W'));
  EXPECT_EQ(t.save_simulator_tables(), 0) << "the cut tables fit and save";
}
