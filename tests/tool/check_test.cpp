// zavtool check: a demo directory passes and every file is listed; each seeded fault is reported
// with its file and record and makes the exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "common/le.hpp"
#include "simdata/airport_table.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/simulator_tables.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the tool once and returns its exit status, while `out` is replaced by that run's output.
// Callers can so assert on the status and stream `out` in the same statement: gtest evaluates the
// streamed part after the call, so a failure shows the output of the run that failed.
int zavtool(const std::string& args, std::string& out) {
  const zavtest::ToolRun r = zavtest::zavtool(args);
  out = r.out;
  return r.status;
}

TEST(ZavtoolCheck, DemoDirectoryPassesAndEveryFileIsListed) {
  zavtest::TempDir t;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (t / "d").string(), out), 0) << out;
  ASSERT_EQ(zavtool("check " + (t / "d").string(), out), 0) << out;
  EXPECT_NE(out.find("No problems found."), std::string::npos) << out;
  // The directory named with --dir, as every command takes it, and a demo written that way.
  std::string named;
  ASSERT_EQ(zavtool("check --dir " + (t / "d").string(), named), 0) << named;
  // Both ways of naming the directory must give the same report, byte for byte.
  EXPECT_EQ(named, out);
  ASSERT_EQ(zavtool("demo --dir " + (t / "e").string(), named), 0) << named;
  ASSERT_EQ(zavtool("check --dir " + (t / "e").string(), named), 0) << named;
  // The two reports are for different directories, so the first line of each is left out and the
  // rest, from the first line feed on, must agree.
  EXPECT_EQ(named.substr(named.find('\n')), out.substr(out.find('\n')));

  ASSERT_EQ(zavtool("check " + (t / "d").string() + " --json", out), 0) << out;
  // With the last argument false the parser does not throw on bad input but returns a discarded
  // value, so the next assertion can fail with the raw output as its message.
  const auto j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  EXPECT_EQ(j["ok"], true);
  std::vector<std::string> listed;
  for (const auto& f : j["files"]) {
    EXPECT_TRUE(f["present"].get<bool>()) << f;
    EXPECT_TRUE(f["problems"].empty()) << f;
    listed.push_back(f["file"]);
  }
  // Walks the disk and looks each file up in the report, so a file added to the demo that the
  // check does not know fails here. The reported paths are relative with forward slashes, hence
  // generic_string().
  for (const auto& e : fs::recursive_directory_iterator(t / "d"))
    if (e.is_regular_file()) {
      const std::string rel = fs::relative(e.path(), t / "d").generic_string();
      EXPECT_NE(std::find(listed.begin(), listed.end(), rel), listed.end()) << rel << " not listed";
    }
  // The record count reported for a file, or -1 if the report does not list it, so that an
  // unlisted file cannot be mistaken for one with 0 records.
  const auto count = [&](const std::string& file) {
    for (const auto& f : j["files"])
      if (f["file"] == file) return f["records"].get<long>();
    return -1L;
  };
  // The seeded faults below lean on these sizes: the partial log entry is expected as number 41,
  // and the message on an airport index quotes 30 airports.
  EXPECT_EQ(count("career.zav"), 96);
  EXPECT_EQ(count("airport.zav"), 30);
  EXPECT_EQ(count("DEMO.LOG"), 40);

  // A directory without the files reports each as missing.
  fs::create_directory(t / "empty");
  EXPECT_EQ(zavtool("check " + (t / "empty").string(), out), 1);
  // The blanks are part of the match: the plain report sets its columns with them, so a change of
  // column width has to be made here too.
  EXPECT_NE(out.find("career.zav           missing"), std::string::npos) << out;
  EXPECT_NE(out.find("problem: ZAV.EXE, file: missing"), std::string::npos) << out;
}

// One row of the fault table: how to damage a copy of the demo directory and which finding must
// come of it. With `file` null the row is a limit case, and the run must exit with 0 and report no
// problem.
struct Fault {
  // Shown by SCOPED_TRACE with a failure inside the row's pass; it takes no part in the matching.
  const char* what;
  // Called once, with a directory whose "d" holds a fresh copy of the demo.
  std::function<void(const zavtest::TempDir&)> seed;
  const char* file;  // none: the value is the last one accepted, and nothing is reported
  // Compared as a prefix of the reported record. "node 1 " therefore ends in a blank, as "node 1"
  // would also match node 13, and "entry " accepts whichever airport pair the report names.
  const char* record;
  const char* message;  // part of the message
  // A negative value leaves the total unchecked, for faults whose consequences are not counted;
  // the row's own finding must still appear exactly once.
  int total = 1;        // problems in all; more than one where the others follow from it
};

// Changes one file of the copied demo directory in place.
void edit(const zavtest::TempDir& t, const std::string& name,
          const std::function<void(std::string&)>& change) {
  // The whole file is held in memory and written back, so `change` may shorten or lengthen it as
  // well as overwrite bytes.
  std::string bytes = t.read("d/" + name);
  change(bytes);
  t.write("d/" + name, bytes);
}
// Stores a 16-bit word low byte first, so 0x960A becomes the bytes 0A 96. It overwrites and does
// not grow the string: at + 1 must already lie inside it.
void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
std::uint16_t get16(const std::string& s, std::size_t at) {
  // The cast to unsigned bytes matters because plain char may be signed, and a byte such as 0xFF
  // would then enter the word as -1.
  return zav::get_u16(reinterpret_cast<const std::uint8_t*>(s.data()) + at);
}
// One byte of assignment n (1-96) of the career file.
std::function<void(const zavtest::TempDir&)> assignment(int n, std::size_t at, int value) {
  // Captures by value because the returned function runs long after this call has ended;
  // references to n, at and value would dangle by then.
  return [=](const zavtest::TempDir& t) {
    // The file is a two-byte word followed by records of 416 bytes, so assignment 5 begins at 2 +
    // 4 * 416 = 1666. Within a record the rows below use byte 0 for the departure, 1 for the
    // destination, 2 to 5 for month, day, hour and minute, 6 for the aircraft, 7 to 10 for the
    // payload and 14 for the landing runway.
    edit(t, "career.zav",
         [&](std::string& c) { c[2 + std::size_t(n - 1) * 416 + at] = char(value); });
  };
}
// Line `n` (1-based) of the airport database, replaced.
std::function<void(const zavtest::TempDir&)> airport_line(int n, std::string text) {
  // `text` is copied into the returned function, which outlives the argument.
  return [=](const zavtest::TempDir& t) {
    edit(t, "airport.zav", [&](std::string& db) {
      std::size_t at = 0;
      for (int i = 1; i < n; ++i) at = db.find('\n', at) + 1;
      // Only the text up to the carriage return is exchanged. The line end stays, so the numbers
      // of the other lines do not change whatever the length of the new text.
      db.replace(at, db.find('\r', at) - at, text);
    });
  };
}
// The counterpart of airport_line: returns line n (1-based) without its line end, so the result
// can be handed to airport_line as it is.
std::string airport_text(int n, const zavtest::TempDir& t) {
  const std::string db = t.read("d/airport.zav");
  std::size_t at = 0;
  for (int i = 1; i < n; ++i) at = db.find('\n', at) + 1;
  return db.substr(at, db.find('\r', at) - at);
}

// The runways of the destination of assignment n, as the check counts them.
int destination_runways(const zavtest::TempDir& t, int n) {
  // Byte 1 of the record is the destination as an index from 0. It goes through uint8_t so that a
  // value above 127 does not turn negative.
  const int destination = std::uint8_t(t.read("d/career.zav")[2 + std::size_t(n - 1) * 416 + 1]);
  return int(zav::airport_runways(airport_text(destination + 1, t)).size());
}
// The airport database grown by blanks at the end of its last line to `size` bytes of text
// (carriage returns before line feeds do not count).
void airport_text_size(const zavtest::TempDir& t, std::size_t size) {
  edit(t, "airport.zav", [&](std::string& db) {
    // Counts the text without carriage returns. The subtraction below is unsigned, so `size` must
    // not be smaller than this.
    const std::size_t text = db.size() - std::size_t(std::count(db.begin(), db.end(), '\r'));
    // The blanks go in before the last carriage return, so they belong to the last line and its
    // line end still closes the file.
    db.insert(db.rfind('\r'), size - text, ' ');
  });
}

// Every rule of the check, each with one fault seeded into a copy of the demo directory: the
// rule's finding names the file and the record, and nothing else is reported (or only what
// follows from the same fault). Where a rule has a limit, the last value it accepts is seeded
// too and gives no finding. The demo's nodes 1-5 and 12-16 and its airports 27-30 are used
// by no route, assignment or primary airport, so a fault there stays alone.
TEST(ZavtoolCheck, EverySeededFaultIsReportedWithFileAndRecord) {
  // The demo is generated once, and each row works on a copy. Offsets worked out from this
  // directory therefore hold in every copy until its own fault is applied.
  zavtest::TempDir base;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (base / "d").string(), out), 0) << out;
  const std::string routes = base.read("d/routes.bin");
  // The record that the entry for Corvalen to Maresto (0, 1) names, and its first point.
  const std::uint16_t rec = get16(routes, 2);
  // 1352 is the length of the index, 26 * 26 * 2 bytes. A record has to lie behind it and inside
  // the file, otherwise the offsets derived next would point at something else.
  ASSERT_GT(rec, 1352);
  ASSERT_LT(rec, routes.size());
  // The group name starts 7 bytes into the record and ends with a zero byte; the + 2 steps over
  // that zero and the one byte after it. With a name of four letters the first point is at rec + 7
  // + 4 + 2 = rec + 13.
  const std::size_t first_point = rec + 7 + routes.substr(rec + 7).find('\0') + 2;
  // The record stored last, which ends the file: it can grow without moving another.
  std::uint16_t last = 0;
  // Looks through all 676 entries for the highest offset. Entries of 0xFFFF are passed over, as
  // they name no record and would otherwise win the maximum.
  for (std::size_t e = 0; e < 26 * 26; ++e)
    if (get16(routes, 2 * e) != 0xFFFF) last = std::max(last, get16(routes, 2 * e));
  ASSERT_GT(last, 1352);
  // Rows in the table keep a pointer into this string through c_str(), so it must stay unchanged
  // for as long as the table is used.
  const std::string last_name = "record at offset " + std::to_string(last);
  // The rows on ZAV.EXE take their table offsets from this layout. It fits only if the demo's
  // executable is recognised as build 2, which the next assertion makes sure of from the first 32
  // bytes.
  const zav::ExecutableLayout& L = zav::executable_layout(2);
  ASSERT_EQ(zav::recognise_build(std::span(
                reinterpret_cast<const std::uint8_t*>(base.read("d/ZAV.EXE").data()), 32)),
            2);
  // The 16-bit word at byte 516 of the scenery file, kept as text. The row with the unknown
  // instruction multiplies it by 1024 to find the first byte of the program it damages.
  const std::string scn_program = [&] {
    const std::string scn = base.read("d/SCENERY/DEMO.SCN");
    return std::to_string(get16(scn, 516));
  }();
  // Byte offset of node n, counted from 1, in a file of 13-byte records: node 1 is at 0 and node
  // 13 at 156. A record is five bytes of name, followed by the radio word at + 5, and ends with
  // the range at + 11.
  const auto node = [](int n) { return std::size_t(n - 1) * 13; };

  // The rows are independent of each other, so their order does not matter. Many of the functions
  // refer to the locals above by reference, which is sound because the table is used up inside
  // this test.
  const Fault faults[] = {
      // Files that cannot be read at all.
      {"a career file that is a directory",
       [](const zavtest::TempDir& t) {
         // A directory takes the place of the file under the same name, so the path exists and
         // only reading it can fail. That separates "cannot be read" from "missing" in the next
         // row.
         fs::remove(t / "d/career.zav");
         fs::create_directory(t / "d/career.zav");
       },
       "career.zav", "file", "cannot be read"},
      {"a missing node file",
       [](const zavtest::TempDir& t) { fs::remove(t / "d/nodes.bin"); }, "nodes.bin", "file",
       "missing"},

      // The airport database.
      {"all the text the program reads",
       [](const zavtest::TempDir& t) { airport_text_size(t, 32767); }, nullptr, "", "", 0},
      {"more text than the program reads",
       [](const zavtest::TempDir& t) { airport_text_size(t, 32768); }, "airport.zav", "file",
       "holds 32768 bytes of text; the program reads only the first 32767"},
      {"fewer than 26 airports",
       [](const zavtest::TempDir& t) {
         edit(t, "airport.zav", [](std::string& db) {
           std::size_t at = 0;
           for (int i = 0; i < 25; ++i) at = db.find('\n', at) + 1;
           db.resize(at);
         });
       },
       "airport.zav", "file", "25 airports; the route network and the primary airports need 26",
       -1},  // and the routes and assignments of airport 26
      {"a code shorter than three characters", airport_line(27, "QX Nowhere (Field) 09 27 ; - 17000 17000 10"),
       "airport.zav", "line 27", "code \"QX\" is shorter than three characters"},
      {"a code used twice",
       [](const zavtest::TempDir& t) { airport_line(28, airport_text(27, t))(t); },
       "airport.zav", "line 28", "is also the code of line 27"},
      {"a line without a position", airport_line(27, "QXQ Nowhere (Field) 09 27 ;"),
       "airport.zav", "line 27", "no position"},
      {"positions on the edges of the grid",
       [](const zavtest::TempDir& t) {
         // Two airports cover both ends of both axes, (32767, 0) and (0, 32767). Their codes
         // differ, since equal ones would bring in the finding for a code used twice.
         airport_line(27, "QXQ Nowhere (Field) 09 27 ; - 32767 0 10")(t);
         airport_line(28, "QXR Nowhere (Field) 09 27 ; - 0 32767 10")(t);
       },
       nullptr, "", "", 0},
      {"a position outside the grid", airport_line(27, "QXQ Nowhere (Field) 09 27 ; - 32768 17000 10"),
       "airport.zav", "line 27", "position 32768 17000 lies outside the grid"},
      {"a position below the grid", airport_line(27, "QXQ Nowhere (Field) 09 27 ; - 17000 -1 10"),
       "airport.zav", "line 27", "position 17000 -1 lies outside the grid"},

      // The scenery configuration, the position table and the scenery files.
      {"no base path", [](const zavtest::TempDir& t) { t.write("d/scenery.dat", "\r\n1\r\n"); },
       "scenery.dat", "line 1", "no scenery base path", -1},  // no variation for the courses
      {"no area number",
       [](const zavtest::TempDir& t) { t.write("d/scenery.dat", "SCENERY\\DEMO\r\nx\r\n"); },
       "scenery.dat", "line 2", "no scenery area number"},
      {"a base path that names no file",
       [](const zavtest::TempDir& t) { t.write("d/scenery.dat", "SCENERY\\NONE\r\n1\r\n"); },
       "scenery.dat", "line 1", "no scenery file matches \"SCENERY\\NONE\"", -1},  // no variation
      {"a position table without its header",
       [](const zavtest::TempDir& t) {
         edit(t, "latlon.bin", [](std::string& b) { b.resize(10); });
       },
       "latlon.bin", "header", "shorter than the 14-byte header", 2},
      {"a constant that is not a number",
       [](const zavtest::TempDir& t) {
         // Constants are 8-byte doubles after the 14-byte header, so the third one of record 0 is
         // at 14 + 8 * 2 = 30. The bytes are a quiet NaN, stored low byte first.
         edit(t, "latlon.bin", [](std::string& b) {
           std::memcpy(b.data() + 14 + 8 * 2, "\x00\x00\x00\x00\x00\x00\xF8\x7F", 8);
         });
       },
       "latlon.bin", "record 0", "constant 3 is not a number"},
      {"the selected area's cone constant above 1",
       [](const zavtest::TempDir& t) {
         edit(t, "latlon.bin", [](std::string& b) {
           // Record 1 begins at 14 + 90 = 104, and its cone constant is the double 48 bytes
           // further on. Record 1 is used because it is the area scenery.dat selects.
           const double two = 2.0;
           std::memcpy(b.data() + 14 + 90 + 48, &two, 8);
         });
       },
       "latlon.bin", "record 1", "not those of a conic projection"},
      {"an area past the end of the table",
       [](const zavtest::TempDir& t) { t.write("d/scenery.dat", "SCENERY\\DEMO\r\n3\r\n"); },
       "latlon.bin", "record 3", "lies past the end of the file; the built-in constants stay"},
      {"a scenery file cut inside its header",
       [](const zavtest::TempDir& t) {
         // 520 bytes reach past offset 512, where the header starts, but hold only eight bytes of
         // it.
         edit(t, "SCENERY/DEMO.SP1", [](std::string& b) { b.resize(520); });
       },
       "SCENERY/DEMO.SP1", "header", "shorter than the header at offset 512", -1},  // its variations are missed
      {"an unknown instruction",
       [&](const zavtest::TempDir& t) {
         // Damages the first byte of the program, whose place is counted in blocks of 1024 bytes.
         edit(t, "SCENERY/DEMO.SCN",
              [&](std::string& b) { b[std::size_t(std::stoi(scn_program)) * 1024] = char(0xFF); });
       },
       "SCENERY/DEMO.SCN", "instructions", "an unknown instruction or a block outside the buffer",
       -1},  // its variations are missed

      // The node file.
      {"a record count that runs past the end",
       [](const zavtest::TempDir& t) {
         // Taking 6 bytes off leaves the last record with 7 of its 13, the numbers the message
         // quotes.
         edit(t, "nodes.bin", [](std::string& n) { n.resize(n.size() - 6); });
       },
       // The last node, ZYM's field, is also the first point of a stored route.
       "nodes.bin", "node 445", "runs past the end of the file: 7 of 13 bytes", 2},
      {"all the nodes the program reads",
       [](const zavtest::TempDir& t) {
         edit(t, "nodes.bin", [](std::string& n) {
           // Fills the file up to exactly 1500 records. The added names run ~0000, ~0001 and so
           // on: the tilde sorts after letters and digits and the numbers rise, so neither the
           // order rule nor the rule against equal names is touched. Each record is 5 bytes of
           // name and 8 zero bytes.
           for (int i = 0; n.size() / 13 < 1500; ++i) {
             char rec[14];
             std::snprintf(rec, sizeof rec, "~%04d", i);
             n.append(rec, 5).append(8, '\0');
           }
         });
       },
       nullptr, "", "", 0},
      {"more nodes than the program reads",
       [](const zavtest::TempDir& t) {
         edit(t, "nodes.bin", [](std::string& n) {
           // The same filling, but <= lets one more record in and the loop ends at 1501.
           for (int i = 0; n.size() / 13 <= 1500; ++i) {
             char rec[14];
             std::snprintf(rec, sizeof rec, "~%04d", i);
             n.append(rec, 5).append(8, '\0');
           }
         });
       },
       "nodes.bin", "node 1501", "1501 nodes; the program reads only the first 1500"},
      {"a name that is not text",
       [&](const zavtest::TempDir& t) {
         // Byte 4 is the last character of the five-byte name.
         edit(t, "nodes.bin", [&](std::string& n) { n[node(13) + 4] = '\x01'; });
       },
       "nodes.bin", "node 13 ", "the name is not blank-padded text"},
      {"a name used twice",
       [&](const zavtest::TempDir& t) {
         // Only the five name bytes are copied, so node 14 keeps its other data. The two equal
         // names are neighbours, which does not count as out of order.
         edit(t, "nodes.bin", [&](std::string& n) { n.replace(node(14), 5, n.substr(node(13), 5)); });
       },
       "nodes.bin", "node 14 ", "same name as node 13; routes find only the first"},
      {"nodes out of order",
       [&](const zavtest::TempDir& t) {
         edit(t, "nodes.bin", [&](std::string& n) {
           // The copy is needed because the next line overwrites node 15. Whole records change
           // places, and the finding falls on node 16, the first one smaller than its predecessor.
           const std::string a = n.substr(node(15), 13);
           n.replace(node(15), 13, n.substr(node(16), 13));
           n.replace(node(16), 13, a);
         });
       },
       "nodes.bin", "node 16 ", "out of order: the nodes are kept sorted by name"},
      {"a negative range",
       [&](const zavtest::TempDir& t) {
         // -5 is stored as 0xFFFB; the message must show it as a signed number again.
         edit(t, "nodes.bin", [&](std::string& n) { put16(n, node(1) + 11, std::uint16_t(-5)); });
       },
       "nodes.bin", "node 1 ", "negative range -5"},
      {"a radio word that is no frequency",
       [&](const zavtest::TempDir& t) {
         edit(t, "nodes.bin", [&](std::string& n) { put16(n, node(2) + 5, 0x960A); });
       },
       "nodes.bin", "node 2 ", "radio word 0x960A is not a frequency"},

      // The route file.
      {"an index cut short",
       [](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [](std::string& r) { r.resize(1000); });
       },
       "routes.bin", "index", "the file is shorter than the 1352-byte index", -1},  // and every record
      {"all the program reads",
       [](const zavtest::TempDir& t) {
         // The added zero bytes belong to no record named by the index and must give no finding,
         // so the length alone is tested here.
         edit(t, "routes.bin", [](std::string& r) { r.resize(65000, '\0'); });
       },
       nullptr, "", "", 0},
      {"more than the program reads",
       [](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [](std::string& r) { r.resize(65001, '\0'); });
       },
       "routes.bin", "file", "longer than the 65000 bytes the program reads"},
      {"an index entry inside the index",
       [](const zavtest::TempDir& t) {
         // The entry for the pair (25, 24), at byte 1348. Offset 100 lies below 1352, so it would
         // make index bytes count as a record.
         edit(t, "routes.bin", [](std::string& r) { put16(r, 2 * (25 * 26 + 24), 100); });
       },
       "routes.bin", "entry ", "names offset 100, inside the index"},
      {"an index entry past the end of the file",
       [](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [](std::string& r) { put16(r, 2 * (0 * 26 + 2), 60000); });
       },
       "routes.bin", "entry XCV to ZTV", "names offset 60000, past the end of the file"},
      {"an index entry at the end of the file",
       [](const zavtest::TempDir& t) {
         // The first offset that is too high: with the file size as offset, not a single byte of
         // the record is there.
         edit(t, "routes.bin", [](std::string& r) { put16(r, 2 * (0 * 26 + 2), std::uint16_t(r.size())); });
       },
       "routes.bin", "entry XCV to ZTV", "past the end of the file"},
      {"a record whose groups run past the end",
       [&](const zavtest::TempDir& t) {
         // Byte 6 of a record is the number of groups. One more than are stored sends the reader
         // on past the last record, and behind that one the file ends.
         edit(t, "routes.bin", [&](std::string& r) { r[last + 6] = char(r[last + 6] + 1); });
       },
       "routes.bin", last_name.c_str(), "runs past the end of the file or past 100 points"},
      {"a record between other airports",
       [&](const zavtest::TempDir& t) {
         // Overwrites the first three-letter code of the record with one of the same length, so
         // nothing behind it moves.
         edit(t, "routes.bin", [&](std::string& r) { r.replace(last, 3, "QQQ"); });
       },
       "routes.bin", last_name.c_str(), "not between the airports of its entry"},
      {"a group name of six characters",
       [&](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [&](std::string& r) {
           // The new name may differ in length from the old one and shift the bytes after it. That
           // is harmless only in the record stored last, as the index offsets of the others stay
           // right.
           const std::size_t name = last + 7, end = r.find('\0', name);
           r.replace(name, end - name, "SIXCHR");
         });
       },
       nullptr, "", "", 0},
      {"a group name of seven characters",
       [&](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [&](std::string& r) {
           const std::size_t name = last + 7, end = r.find('\0', name);
           r.replace(name, end - name, "SEVENCH");
         });
       },
       "routes.bin", last_name.c_str(), "group name \"SEVENCH\" is longer than 6 characters"},
      {"a stored route names a missing node",
       [&](const zavtest::TempDir& t) {
         edit(t, "routes.bin", [&](std::string& r) { r.replace(first_point, 5, "QQQQQ"); });
       },
       "routes.bin", "record at offset", "point \"QQQQQ\" is not a node of nodes.bin"},
      {"a stored route that begins at an aid far from its airport",
       [&](const zavtest::TempDir& t) {
         // The length is given because the name is padded with zero bytes, at which a plain string
         // literal would end.
         edit(t, "routes.bin", [&](std::string& r) { r.replace(first_point, 5, std::string("FRH\0\0", 5)); });
       },
       "routes.bin", "record at offset", "at \"FRH\", ", -1},  // its course is off too
      {"a course twenty degrees off",
       [&](const zavtest::TempDir& t) {
         // The course is the byte after the five-byte point name, in steps of two degrees, so
         // adding 10 turns it by twenty.
         edit(t, "routes.bin", [&](std::string& r) { r[first_point + 5] = char(r[first_point + 5] + 10); });
       },
       "routes.bin", "record at offset", "is more than 5 degrees from"},

      // The career file.
      {"a career file one assignment short",
       [](const zavtest::TempDir& t) {
         // 2 + 95 * 416 = 39522 bytes, the size the message quotes.
         edit(t, "career.zav", [](std::string& c) { c.resize(2 + 95 * 416); });
       },
       "career.zav", "assignment 96", "runs past the end of the file: 39522 bytes hold 95"},
      {"bytes after the assignments",
       [](const zavtest::TempDir& t) { edit(t, "career.zav", [](std::string& c) { c += "xy"; }); },
       "career.zav", "file", "2 bytes after the 96 assignments"},
      {"an airport index past the database", assignment(5, 0, 40), "career.zav", "assignment 5",
       "departure airport index 40 lies past the airport database (30 airports)"},
      {"the last primary airport", assignment(5, 0, 25), nullptr, "", "", 0},
      {"the first airport past the primary ones", assignment(5, 0, 26), "career.zav",
       "assignment 5", "(index 26) is not one of the 26 primary airports"},
      {"an airport outside the network", assignment(5, 0, 27), "career.zav", "assignment 5",
       "departure airport XMV (index 27) is not one of the 26 primary airports"},
      {"the same airport twice",
       [](const zavtest::TempDir& t) {
         edit(t, "career.zav", [](std::string& c) {
           // The destination of assignment 5 is set to its own departure. The landing runway is
           // then put back to 0, since the old number may not exist at the new destination and
           // would add a second finding.
           c[2 + 4 * 416 + 1] = c[2 + 4 * 416];
           c[2 + 4 * 416 + 14] = 0;
         });
       },
       "career.zav", "assignment 5", "departure and destination are the same airport"},
      {"the first and last aircraft, the last day, hour and minute, no payload",
       [](const zavtest::TempDir& t) {
         // The limits are spread over assignments 6 to 9: aircraft 1 and 5, 29 February, 31
         // December at 23:59, and a payload of four zero bytes. 29 February has to pass, as the
         // check goes by the longest form of the month; the 30th is seeded as a fault below.
         assignment(6, 6, 1)(t);
         assignment(7, 6, 5)(t);
         assignment(7, 2, 2)(t);
         assignment(7, 3, 29)(t);
         assignment(8, 2, 12)(t);
         assignment(8, 3, 31)(t);
         assignment(8, 4, 23)(t);
         assignment(8, 5, 59)(t);
         edit(t, "career.zav", [](std::string& c) { std::memset(c.data() + 2 + 8 * 416 + 7, 0, 4); });
       },
       nullptr, "", "", 0},
      {"aircraft 0", assignment(6, 6, 0), "career.zav", "assignment 6",
       "aircraft 0 is not one of the five types (1 to 5)"},
      {"aircraft 6", assignment(6, 6, 6), "career.zav", "assignment 6",
       "aircraft 6 is not one of the five types (1 to 5)"},
      {"month 13", assignment(7, 2, 13), "career.zav", "assignment 7", "is not a day of the year"},
      {"a day past the month",
       [](const zavtest::TempDir& t) {
         assignment(7, 2, 2)(t);
         assignment(7, 3, 30)(t);
       },
       "career.zav", "assignment 7", "date 30.2. is not a day of the year"},
      {"hour 24", assignment(8, 4, 24), "career.zav", "assignment 8", "is not a time of day"},
      {"minute 60", assignment(8, 5, 60), "career.zav", "assignment 8", "is not a time of day"},
      {"a negative payload",
       [](const zavtest::TempDir& t) {
         // Four bytes of 0xFF are -1 as a signed 32-bit number.
         edit(t, "career.zav", [](std::string& c) { std::memset(c.data() + 2 + 8 * 416 + 7, 0xFF, 4); });
       },
       "career.zav", "assignment 9", "negative payload -1 kg"},
      {"the destination's last runway",
       [](const zavtest::TempDir& t) { assignment(10, 14, destination_runways(t, 10) - 1)(t); },
       nullptr, "", "", 0},
      {"a landing runway the destination does not have",
       [](const zavtest::TempDir& t) { assignment(10, 14, destination_runways(t, 10))(t); },
       "career.zav", "assignment 10", "lies past the"},
      {"a negative landing runway", assignment(10, 14, -1), "career.zav", "assignment 10",
       "landing runway -1 lies past the"},

      // The pilot's summary and log.
      {"a summary of the wrong size",
       [](const zavtest::TempDir& t) { edit(t, "DEMO.CAR", [](std::string& c) { c.pop_back(); }); },
       "DEMO.CAR", "file", "453 bytes; a summary has 454"},
      {"the last current assignment and additional result",
       [](const zavtest::TempDir& t) {
         edit(t, "DEMO.CAR", [](std::string& c) {
           // Word 0 is the current assignment and word 2 the number of additional results. 97 is
           // one more than the 96 assignments and still valid.
           put16(c, 0, 97);
           put16(c, 2, 33);
         });
       },
       nullptr, "", "", 0},
      {"a current assignment past 97",
       [](const zavtest::TempDir& t) { edit(t, "DEMO.CAR", [](std::string& c) { put16(c, 0, 98); }); },
       "DEMO.CAR", "current assignment", "98 lies outside 1 to 97"},
      {"a current assignment of 0",
       [](const zavtest::TempDir& t) { edit(t, "DEMO.CAR", [](std::string& c) { put16(c, 0, 0); }); },
       "DEMO.CAR", "current assignment", "0 lies outside 1 to 97"},
      {"34 additional results",
       [](const zavtest::TempDir& t) { edit(t, "DEMO.CAR", [](std::string& c) { put16(c, 2, 34); }); },
       "DEMO.CAR", "additional results", "count 34 lies outside 0 to 33"},
      {"a log entry cut short",
       [](const zavtest::TempDir& t) { edit(t, "DEMO.LOG", [](std::string& l) { l += "partial"; }); },
       "DEMO.LOG", "entry 41", "runs past the end of the file: 7 of 63 bytes; saving drops it"},
      {"all the log entries the program reads",
       [](const zavtest::TempDir& t) {
         edit(t, "DEMO.LOG", [](std::string& l) {
           // One whole entry is appended again and again, so the length stays a multiple of 63 and
           // no partial entry is reported: 500 entries are 31500 bytes.
           const std::string entry = l.substr(0, 63);
           while (l.size() < 500 * 63) l += entry;
         });
       },
       nullptr, "", "", 0},
      {"more log entries than the program reads",
       [](const zavtest::TempDir& t) {
         edit(t, "DEMO.LOG", [](std::string& l) {
           const std::string entry = l.substr(0, 63);
           while (l.size() < 501 * 63) l += entry;
         });
       },
       "DEMO.LOG", "entry 501", "501 entries; the program reads only the first 500"},
      {"a log text without its zero byte",
       [](const zavtest::TempDir& t) {
         // Entry 3 starts at 2 * 63 = 126. Its first nine bytes all become letters, which leaves
         // that field no zero byte, while the entry keeps its length.
         edit(t, "DEMO.LOG", [](std::string& l) { l.replace(2 * 63, 9, 9, 'A'); });
       },
       "DEMO.LOG", "entry 3", "a text runs to the end of its field without a zero byte"},

      // The simulator's executable.
      {"an unknown executable build",
       [](const zavtest::TempDir& t) { edit(t, "ZAV.EXE", [](std::string& e) { e[2] = char(e[2] + 1); }); },
       "ZAV.EXE", "header", "unknown executable build"},
      {"an executable that ends inside the tables",
       [&](const zavtest::TempDir& t) {
         // The file now ends where the table of centres would begin.
         edit(t, "ZAV.EXE", [&](std::string& e) { e.resize(L.centre_table); });
       },
       "ZAV.EXE", "file", "before the end of the tables"},
      {"a primary airport's code that differs from the database",
       [&](const zavtest::TempDir& t) {
         // Codes are stored three bytes each without a gap, so airport 3 is at + 9.
         edit(t, "ZAV.EXE", [&](std::string& e) { e.replace(L.code_table + 3 * 3, 3, "QQQ"); });
       },
       "ZAV.EXE", "primary airport 3 (QQQ)", "code differs from XBV, airport 3 of airport.zav"},
      {"a name address outside the name area",
       [&](const zavtest::TempDir& t) {
         // The address tables hold one word for each airport; 25 is the last of the 26 primary
         // ones.
         edit(t, "ZAV.EXE", [&](std::string& e) { put16(e, L.name_address_table + 2 * 25, 0x0010); });
       },
       "ZAV.EXE", "primary airport 25", "name address 0x0010 lies outside the name area"},
      {"a runway address outside the runway area",
       [&](const zavtest::TempDir& t) {
         edit(t, "ZAV.EXE", [&](std::string& e) { put16(e, L.runway_address_table + 2 * 25, 0x0010); });
       },
       "ZAV.EXE", "primary airport 25", "runway address 0x0010 lies outside the runway area"},
      {"16 runway entries",
       [&](const zavtest::TempDir& t) {
         edit(t, "ZAV.EXE", [&](std::string& e) {
           // The table holds an address, not a position in the file, so runway_offset has to
           // translate it. The byte found there is the number of runway entries.
           const std::uint16_t a = get16(e, L.runway_address_table + 2 * 25);
           e[std::size_t(L.runway_offset(a))] = 16;
         });
       },
       nullptr, "", "", 0},
      {"17 runway entries",
       [&](const zavtest::TempDir& t) {
         edit(t, "ZAV.EXE", [&](std::string& e) {
           const std::uint16_t a = get16(e, L.runway_address_table + 2 * 25);
           e[std::size_t(L.runway_offset(a))] = 17;
         });
       },
       "ZAV.EXE", "primary airport 25", "17 runway entries; the table holds 16"},
      {"a centre's sectors past the end of the file",
       [&](const zavtest::TempDir& t) {
         // A centre takes 10 bytes in its table; this is the last word of row 9.
         edit(t, "ZAV.EXE", [&](std::string& e) { put16(e, L.centre_table + 10 * 9 + 8, 0xFFFF); });
       },
       "ZAV.EXE", "centres", "a centre or its sectors lie past the end of the file"},
      {"a centre tied to no airport",
       [&](const zavtest::TempDir& t) {
         edit(t, "ZAV.EXE", [&](std::string& e) { put16(e, L.centre_name_table + 18, 0x0010); });
       },
       "ZAV.EXE", "centre 0", "its airport name address 0x0010 names none of the primary airports"},
      {"a centre of no area",
       [&](const zavtest::TempDir& t) {
         // The first word of row 4 becomes the largest signed 16-bit value, which leaves the
         // rectangle without any extent.
         edit(t, "ZAV.EXE", [&](std::string& e) { put16(e, L.centre_table + 10 * 4, 32767); });
       },
       "ZAV.EXE", "centre 4", "its area is an empty rectangle"},

      // The simulator's name file.
      {"a name file without its header",
       [](const zavtest::TempDir& t) { edit(t, "FOREIGN.ZAV", [](std::string& f) { f.resize(4); }); },
       "FOREIGN.ZAV", "header", "shorter than its 6-byte header"},
      {"a length word that is not the size",
       [](const zavtest::TempDir& t) {
         edit(t, "FOREIGN.ZAV", [](std::string& f) { put16(f, 0, std::uint16_t(f.size() + 1)); });
       },
       "FOREIGN.ZAV", "header", "differs from the file size"},
      {"a name file as long as the simulator reads",
       [](const zavtest::TempDir& t) {
         edit(t, "FOREIGN.ZAV", [](std::string& f) {
           f.resize(50000, '\0');
           // The length word is set along with the size. Left at its old value it would raise the
           // finding of the row on the length word, and the limit would not pass alone.
           put16(f, 0, 50000);
         });
       },
       nullptr, "", "", 0},
      {"a name file longer than the simulator reads",
       [](const zavtest::TempDir& t) {
         edit(t, "FOREIGN.ZAV", [](std::string& f) {
           f.resize(50001, '\0');
           put16(f, 0, 50001);
         });
       },
       "FOREIGN.ZAV", "file", "longer than the 50000 bytes the simulator reads"},
      {"a string table that ends before the airport entries",
       [](const zavtest::TempDir& t) {
         edit(t, "FOREIGN.ZAV", [](std::string& f) { put16(f, 4, 100); });
       },
       "FOREIGN.ZAV", "header", "which does not hold the airport entries"},
      {"a foreign-name entry past the end of FOREIGN.ZAV",
       [](const zavtest::TempDir& t) {
         // The entry for airport 3 is at byte 236 + 2 * 3 = 242, the number in the record's name;
         // 0xF000 is the 61440 of the message.
         edit(t, "FOREIGN.ZAV", [](std::string& f) { put16(f, 236 + 2 * 3, 0xF000); });
       },
       "FOREIGN.ZAV", "entry 242 (airport 3 XBV)", "names offset 61440, past the end of the file"},
      {"a name that runs to the end of the file",
       [](const zavtest::TempDir& t) {
         edit(t, "FOREIGN.ZAV", [](std::string& f) {
           // Three letters without a closing zero are added at the end. The length word and the
           // entry are set afterwards, from the new size, so that the entry points at the X and
           // the length is right.
           f += "XYZ";
           put16(f, 0, std::uint16_t(f.size()));
           put16(f, 236 + 2 * 3, std::uint16_t(f.size() - 3));
         });
       },
       "FOREIGN.ZAV", "entry 242 (airport 3 XBV)", "runs to the end of the file"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // A new directory for each pass, so that no fault carries over into the next row.
    zavtest::TempDir t;
    fs::copy(base / "d", t / "d", fs::copy_options::recursive);
    f.seed(t);
    // An unexpected status ends the whole test at this row, whereas the EXPECT lines below let the
    // remaining rows run.
    ASSERT_EQ(zavtool("check " + (t / "d").string() + " --json", out), f.file ? 1 : 0) << out;
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j["ok"], f.file == nullptr);
    int hits = 0, total = 0;
    for (const auto& file : j["files"])
      for (const auto& p : file["problems"]) {
        ++total;
        // The test for a null file comes first because limit rows have no text to compare with.
        // The file must match exactly, the record from its start, the message anywhere.
        if (f.file && file["file"] == f.file &&
            p["record"].get<std::string>().find(f.record) == 0 &&
            p["message"].get<std::string>().find(f.message) != std::string::npos)
          ++hits;
      }
    // Exactly one finding may match: a fault reported twice fails just as one that is not
    // reported.
    EXPECT_EQ(hits, f.file ? 1 : 0) << out;
    if (f.total >= 0) {
      EXPECT_EQ(total, f.total) << "nothing else is reported: " << out;
    }
    // The report's own total must agree with the findings listed under its files, also in rows
    // that leave the number open.
    EXPECT_EQ(j["problems"], total);
  }
}

}  // namespace

// The position table counts an area once its ten constants are whole: 14 + 90k + 80 bytes hold
// k + 1 areas, one byte fewer k; the ten bytes after the constants need not be there.
TEST(ZavtoolCheck, APositionTableCountsAnAreaOnceItsConstantsAreWhole) {
  zavtest::TempDir t;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (t / "d").string(), out), 0) << out;
  const std::string latlon = t.read("d/latlon.bin");
  ASSERT_GE(latlon.size(), 14u + 90 * 2);  // area 1, which scenery.dat selects, whole
  // With k = 2 the step lies between 273 and 274 bytes: 273 hold two areas, 274 hold three. The
  // last case is 363 bytes, one short of a fourth area.
  const struct {
    std::size_t bytes;
    long areas;
  } cases[] = {{14 + 90 * 2 + 79, 2}, {14 + 90 * 2 + 80, 3}, {14 + 90 * 3, 3}, {14 + 90 * 3 + 79, 3}};
  for (const auto& c : cases) {
    std::string bytes = latlon;
    // Cuts the file or pads it with zero bytes, whichever the demo's own length calls for.
    bytes.resize(c.bytes, '\0');
    t.write("d/latlon.bin", bytes);
    // An incomplete area at the end is no fault: the status has to be 0 in each case.
    ASSERT_EQ(zavtool("check " + (t / "d").string() + " --json", out), 0) << c.bytes << out;
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out;
    long areas = -1;
    for (const auto& f : j["files"])
      if (f["file"] == "latlon.bin") areas = f["records"].get<long>();
    EXPECT_EQ(areas, c.areas) << c.bytes << " bytes";
  }
}

// Airport codes of bytes 0x80-0xFF (code page 437 letters and lines) come out as the screen shows
// them, in valid JSON, from check, route and tables alike.
TEST(ZavtoolJson, CodesOutsideAsciiAreShownAsCodePage437InUtf8) {
  zavtest::TempDir base;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (base / "d").string(), out), 0) << out;
  std::string db = base.read("d/airport.zav");
  const std::size_t second = db.find("\r\n") + 2, third = db.find("\r\n", second) + 2;
  db.replace(second, 3, "\x80\xC9\xFF");  // Ç ╔ and the no-break space
  db.replace(third, 3, "\x80\xC9\xFF");   // the same code twice: a problem that quotes it
  base.write("d/airport.zav", db);
  const std::string dir = (base / "d").string();

  ASSERT_EQ(zavtool("check " + dir + " --json", out), 1) << out;
  const auto report = nlohmann::json::parse(out);  // throws on invalid UTF-8
  // dump() writes UTF-8 as it is, without escapes, so the expected text can be searched for
  // directly.
  EXPECT_NE(report.dump().find("code \u00c7\u2554\u00a0 is also the code of"), std::string::npos)
      << out;

  // Airport 1, the destination in both commands, is the one whose code was changed above.
  const std::string commands[] = {"route 0 1 --json",
                                  "navlog 0 1 --type B737 --payload 30000 --json"};
  for (const std::string& cmd : commands) {
    ASSERT_EQ(zavtool(cmd + " --dir " + dir, out), 0) << cmd << ": " << out;
    EXPECT_EQ(nlohmann::json::parse(out)["destination"]["code"], "\u00c7\u2554\u00a0") << cmd;
  }

  {
    // The block ends the life of the tables object before the tool reads the same directory.
    zav::SimulatorTables t(base / "d");
    ASSERT_EQ(t.open_simulator_tables(), 0);
    // Four bytes: the three of the code and the zero that ends the literal. The tables have to be
    // opened before this, and the change reaches the file only through the save that follows.
    std::memcpy(t.airports[0].code, "\x80\xC9\xFF", 4);
    ASSERT_EQ(t.save_simulator_tables(), 0);
  }
  ASSERT_EQ(zavtool("tables --json --dir " + dir, out), 0) << out;
  EXPECT_EQ(nlohmann::json::parse(out)["airports"][0]["code"], "\u00c7\u2554\u00a0");
}
