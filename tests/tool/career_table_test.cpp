// zavtool export-career and import-career: the CSV read back by Python's csv module and every
// row checked against the career file's bytes, decoded there independently of the program; the
// JSON holds the same values; a career file that is not whole is refused. An unchanged import
// leaves career.zav byte for byte; a changed value changes only its field's bytes; a file with
// bad records is refused whole, each bad record named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "careers/career_record.hpp"
#include "common/dir_lock.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the export with csv.DictReader and the career file with struct, and compares each row
// with the values decoded from the record's bytes: the units the editor shows (pounds, feet,
// degrees Fahrenheit, inches of mercury, whole degrees of wind direction) worked out here.
constexpr const char* kChecker = R"PY(
import csv, struct, sys
rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8')))
data = open(sys.argv[2], 'rb').read()
lines = open(sys.argv[3], 'rb').read().replace(b'\r', b'').split(b'\n')
def code(i): return lines[i].lstrip().split(b' ')[0][:3].decode('ascii')
def near(kg): return (abs(kg) * 1000 + 227) // 454 * (1 if kg >= 0 else -1)
def check(cond, what):
    if not cond:
        print('assignment', n, what); sys.exit(1)
assert len(rows) == 96, len(rows)
for n, row in enumerate(rows, 1):
    r = data[2 + (n - 1) * 416: 2 + n * 416]
    dep, dest, month, day, hour, minute, ac, payload, option, number, runway, sw = \
        struct.unpack('<BBbbbbbibhbB', r[:16])
    weight, = struct.unpack('<i', r[412:416])
    check(row['assignment'] == str(n), 'number')
    check(row['departure'] == code(dep) and row['destination'] == code(dest), 'airports')
    check(row['date'] == '%02d.%02d.' % (day, month), 'date')
    check(row['time'] == '%02d:%02d' % (hour, minute), 'time')
    check(int(row['aircraft']) == ac and int(row['option']) == option, 'lists')
    check(int(row['number']) == number, 'number field')
    check(int(row['payload_lb']) == near(payload), 'payload')
    check(int(row['weight_lb']) == near(weight), 'weight')
    check(row['switch1'] == ('on' if sw & 1 else 'off'), 'switch 1')
    check(row['switch2'] == ('on' if sw & 4 else 'off'), 'switch 2')
    for p, at in (('departure', 16), ('route', 148), ('destination', 280)):
        pressure, temp, cond, alt_a, alt_b = struct.unpack('<hhhHH', r[at + 2: at + 12])
        k = p + '_weather_'
        check(abs(float(row[k + 'pressure_inhg']) - (pressure / 8200 + 28)) < 0.0051, p + ' pressure')
        c = struct.unpack('b', bytes([(temp >> 8) & 0xFF]))[0]
        f = (abs(c) * 9 + 2) // 5 * (1 if c >= 0 else -1) + 32
        check(int(row[k + 'temperature_f']) == f, p + ' temperature')
        check(int(row[k + 'conditions']) == cond + 1, p + ' conditions')
        check(int(row[k + 'altitude_a_ft']) == int(alt_a * 328 // 100) or
              int(row[k + 'altitude_a_ft']) == int(alt_a * 328 // 100) - 1, p + ' altitude A')
        for w in range(3):
            d, s, lo, hi = struct.unpack('<HhHH', r[at + 12 + 8 * w: at + 20 + 8 * w])
            kw = k + 'wind%d_' % (w + 1)
            check(int(row[kw + 'direction_deg']) == d // 182, p + ' wind direction')
            check(int(row[kw + 'speed_kt']) == s, p + ' wind speed')
            check(0 <= hi * 328 // 100 - int(row[kw + 'upper_ft']) <= 1, p + ' wind upper')
print('ok', len(rows))
)PY";

// Each test gets its own temporary directory, with a demo simulator directory in "sim" below it.
// Exports, scripts and import tables go beside "sim", so they never mix with the files under test.
class ZavtoolExportCareer : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
  // demo directory that was not made.
  void SetUp() override { ASSERT_EQ(zavtest::zavtool("demo " + sim().string()).status, 0); }
  fs::path sim() const { return t_ / "sim"; }
  zavtest::TempDir t_;
};

TEST_F(ZavtoolExportCareer, CsvReadBackByPythonMatchesTheRecords) {
  // Both modules the checker needs are tried first: a machine without a usable Python skips the
  // test instead of reporting a wrong export.
  if (zavtest::run_command("python3 -c 'import csv, struct' 2>/dev/null").status != 0)
    GTEST_SKIP() << "python3 is not installed";
  const fs::path csv = t_ / "career.csv";
  // Standard error is joined to the output here. The table goes to the file, so r.out holds only
  // the message about it.
  const auto r = zavtest::zavtool("export-career --format csv --output " + csv.string() +
                                  " --dir " + sim().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "zavtool export-career: wrote " + csv.string() + " (" +
                       std::to_string(fs::file_size(csv)) + " bytes)\n");
  t_.write("check.py", kChecker);
  // The checker takes its arguments by position: the CSV, the career file, then the airport
  // database, whose line number i gives the code for airport byte i. Its standard error is joined
  // in, so a Python traceback shows in the failure message.
  const auto py = zavtest::run_command("python3 " + (t_ / "check.py").string() + " " +
                                       csv.string() + " " + (sim() / "career.zav").string() + " " +
                                       (sim() / "airport.zav").string() + " 2>&1");
  EXPECT_EQ(py.status, 0) << py.out;
  // The status alone would not show how many rows were compared; the line "ok 96" is printed only
  // after every row has passed.
  EXPECT_EQ(py.out, "ok 96\n");
}

TEST_F(ZavtoolExportCareer, JsonHoldsTheCsvValues) {
  const auto csv = zavtest::zavtool("export-career --format csv --dir " + sim().string());
  const auto js = zavtest::zavtool("export-career --format json --dir " + sim().string());
  ASSERT_EQ(csv.status, 0);
  ASSERT_EQ(js.status, 0);
  const auto j = nlohmann::json::parse(js.out);
  ASSERT_EQ(j["assignments"].size(), 96u);
  // Row 1 of the CSV against the first assignment of the JSON, column by column.
  const auto split = [](const std::string& line) {
    // A plain split without quote handling, so it holds only while no value contains a comma.
    // Carriage returns are dropped, or the last field of a CRLF line would not match its JSON
    // value.
    std::vector<std::string> v;
    std::string cur;
    for (char c : line) {
      if (c == ',') {
        v.push_back(cur);
        cur.clear();
      } else if (c != '\r') {
        cur += c;
      }
    }
    // The last field has no comma after it and is added here, even when empty, so that the header
    // and the row keep equal counts.
    v.push_back(cur);
    return v;
  };
  const std::size_t eol = csv.out.find('\n');
  const auto head = split(csv.out.substr(0, eol));
  // The row runs from just after the header's line feed up to the next one: with line feeds at 10
  // and 25 it starts at 11 and is 25 - 10 - 1 = 14 characters long.
  const auto row = split(csv.out.substr(eol + 1, csv.out.find('\n', eol + 1) - eol - 1));
  ASSERT_EQ(head.size(), row.size());
  const nlohmann::json& a = j["assignments"][0];
  for (std::size_t i = 0; i < head.size(); ++i) {
    SCOPED_TRACE(head[i]);
    nlohmann::json v;
    for (const char* p : {"departure", "route", "destination"}) {
      // The CSV is flat where the JSON nests the weather: "route_weather_pressure_inhg" is looked
      // up as "pressure_inhg" in the weather entry whose panel is "route".
      const std::string prefix = std::string(p) + "_weather_";
      if (head[i].rfind(prefix, 0) == 0)
        for (const auto& w : a["weather"])
          if (w["panel"] == p) v = w[head[i].substr(prefix.size())];
    }
    // Still null means that no weather prefix matched, so the column is a field of the assignment
    // itself. Plain "departure" comes here, as it lacks the "_weather_" part.
    if (v.is_null()) v = a[head[i]];
    ASSERT_FALSE(v.is_null());
    // Strings must match exactly and whole numbers in their decimal spelling. Fractions are
    // compared as numbers, because the two formats may write the same value differently, such as
    // 29.9 and 29.90.
    if (v.is_string())
      EXPECT_EQ(v.get<std::string>(), row[i]);
    else if (v.is_number_float())
      EXPECT_NEAR(v.get<double>(), std::stod(row[i]), 1e-9);
    else
      EXPECT_EQ(std::to_string(v.get<long>()), row[i]);
  }
}

TEST_F(ZavtoolExportCareer, ACareerThatIsNotWholeIsRefused) {
  // A whole file is 2 + 96 x 416 = 39938 bytes, so this cuts off just the last one: the smallest
  // shortfall must already be refused.
  fs::resize_file(sim() / "career.zav", 39937);
  const auto r = zavtest::zavtool("export-career --format csv --dir " + sim().string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "zavtool export-career: career.zav is 39937 bytes, not the 39938 of 96 "
            "assignments (zavtool check " +
                sim().string() + " says more)\n");
  // A missing file has a message of its own, apart from the one about a wrong size.
  fs::remove(sim() / "career.zav");
  EXPECT_EQ(zavtest::zavtool("export-career --format csv --dir " + sim().string()).out,
            "zavtool export-career: " + sim().string() + " holds no career.zav\n");
}

// Binary mode keeps the bytes unconverted, which the byte for byte comparisons rely on. A file
// that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The export's CSV with field `column` of assignment `n` set to `value` (the demo's values hold
// no commas or quotes, so plain splitting is enough here).
std::string with_value(const std::string& csv, int n, const std::string& column,
                       const std::string& value) {
  std::vector<std::string> lines;
  // Every line must end in CRLF, the last one included, because the next search starts two
  // characters past the end just found.
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    lines.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  const auto split = [](const std::string& l) {
    std::vector<std::string> v;
    std::size_t at = 0;
    for (std::size_t c; (c = l.find(',', at)) != std::string::npos; at = c + 1)
      v.push_back(l.substr(at, c - at));
    v.push_back(l.substr(at));
    return v;
  };
  const auto head = split(lines[0]);
  // A column that is not in the header gives head.size(). That is reported by EXPECT, since ASSERT
  // cannot be used in a function that returns a value, and the check on col below then leaves the
  // row alone.
  const std::size_t col = std::size_t(std::find(head.begin(), head.end(), column) - head.begin());
  EXPECT_LT(col, head.size()) << column;
  // The header is lines[0], so assignment n is lines[n] as long as the export lists the
  // assignments in order from 1.
  auto row = split(lines[std::size_t(n)]);
  if (col < row.size()) row[col] = value;
  std::string joined;
  // A comma is added only once joined holds some text, so the first field must not be empty or the
  // columns would shift.
  for (const auto& f : row) joined += (joined.empty() ? "" : ",") + f;
  lines[std::size_t(n)] = joined;
  // The CRLF line ends are put back, so the result differs from the export in the one field only
  // and can be compared with a later export as a whole.
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Adds to the demo directory what the import tests start from: its CSV export and the career
// file's bytes before any import.
class ZavtoolImportCareer : public ZavtoolExportCareer {
 protected:
  void SetUp() override {
    // The base class makes the demo directory, so it must run before the export and the read
    // below.
    ZavtoolExportCareer::SetUp();
    // Standard error is dropped so that csv_ holds the table alone; it is fed back to the program
    // as input.
    csv_ = zavtest::zavtool("export-career --format csv --dir " + sim().string(), "/dev/null").out;
    original_ = slurp(sim() / "career.zav");
  }
  // Imports `text` into the demo directory. Each call writes in.csv anew, and `options` needs a
  // leading space because it is appended to the command as it stands. Reports and refusals both
  // arrive in the result's output.
  zavtest::ToolRun import(const std::string& text, const std::string& options = "") {
    t_.write("in.csv", text);
    return zavtest::zavtool("import-career " + (t_ / "in.csv").string() + " --dir " +
                            sim().string() + options);
  }
  std::string csv_, original_;
};

TEST_F(ZavtoolImportCareer, AnUnchangedImportLeavesTheFileByteForByte) {
  // The CSV shows converted values: a pressure stored in steps of 1/8200 inch appears to about two
  // decimals, and a temperature comes from the high byte of its field alone. Equal bytes therefore
  // show that unchanged fields are not converted back and rewritten.
  auto r = import(csv_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No changes: career.zav is left as it is.\n");
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);
  // The JSON export too.
  t_.write(
      "in.json",
      zavtest::zavtool("export-career --format json --dir " + sim().string(), "/dev/null").out);
  // The command is spelled out because import() would write the text to in.csv.
  r = zavtest::zavtool("import-career " + (t_ / "in.json").string() + " --dir " + sim().string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No changes: career.zav is left as it is.\n");
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);
}

TEST_F(ZavtoolImportCareer, AChangedPayloadChangesOnlyItsBytes) {
  const std::string changed = with_value(csv_, 12, "payload_lb", "12346");
  // A dry run lists the change and writes nothing.
  auto r = import(changed, " --dry-run");
  EXPECT_EQ(r.status, 0);
  const std::string line = "career.zav: assignment 12: payload: ";
  // rfind from position 0 tests how the output starts. The old payload comes from the demo, so the
  // text before it and the text after it are matched separately.
  ASSERT_EQ(r.out.rfind(line, 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" lb -> 12346 lb\nDry run: career.zav is left as it is.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);

  r = import(changed);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" lb -> 12346 lb\ncareer.zav saved (1 changes).\n"), std::string::npos)
      << r.out;
  const std::string now = slurp(sim() / "career.zav");
  ASSERT_EQ(now.size(), original_.size());
  // By the layout the checker decodes, record 12 starts at 2 + 11 x 416 = 4578 and the payload
  // lies 7 bytes in, so only bytes 4585 to 4588 may differ.
  const std::size_t at = zav::career_file_offset(12) + offsetof(zav::CareerRecord, payload_kg);
  for (std::size_t i = 0; i < now.size(); ++i)
    if (i < at || i >= at + 4) {
      ASSERT_EQ(now[i], original_[i]) << "byte " << i;
    }
  std::int32_t kg = 0;
  // Copied out because the field does not lie on a 4-byte boundary. The file is little-endian, so
  // this reads the right value on a little-endian host.
  std::memcpy(&kg, now.data() + at, 4);
  EXPECT_EQ(kg, 5605);  // 12,346 lb x 0.454, to the nearest kilogram
  // Exported again, the field shows what was imported.
  EXPECT_EQ(zavtest::zavtool("export-career --format csv --dir " + sim().string(), "/dev/null").out,
            changed);
}

TEST_F(ZavtoolImportCareer, ABadRecordRefusesTheWholeFileNamingEveryOne) {
  struct Bad {
    int n;
    const char* column;
    const char* value;
    const char* reason;  // empty: the last value the field takes, accepted
  };
  // Mostly pairs around a limit: the last value taken, then the first one refused. Each case has
  // an assignment to itself, so no change overwrites another, and the numbers ascend because the
  // expected report is built in this order and compared whole.
  const Bad cases[] = {
      {2, "aircraft", "5", ""},
      {3, "aircraft", "6", "\"6\" is not a whole number from 1 to 5"},
      {4, "date", "29.02.", ""},
      {5, "date", "30.02.", "\"30.02.\" is not a day of the year written DD.MM."},
      {6, "time", "23:59", ""},
      {7, "time", "24:00", "\"24:00\" is not a time of day written HH:MM"},
      {8, "payload_lb", "9999999", ""},
      {9, "payload_lb", "10000000", "\"10000000\" is not a whole number from 0 to 9999999"},
      {10, "payload_lb", "12.5", "\"12.5\" is not a whole number from 0 to 9999999"},
      {11, "route_weather_temperature_f", "260", ""},
      {12, "route_weather_temperature_f", "261", "\"261\" is not a whole number from -198 to 260"},
      {13, "destination_weather_wind3_upper_ft", "214955", ""},
      {14, "destination_weather_wind3_upper_ft", "214956",
       "\"214956\" is not a whole number from 0 to 214955"},
      {15, "departure_weather_pressure_inhg", "32.00", ""},
      {16, "departure_weather_pressure_inhg", "32.01",
       "\"32.01\" is not a pressure from 24.00 to 32.00 inches of mercury"},
      {17, "switch1", "yes", "\"yes\" is not on or off"},
      {18, "departure", "QQQ", "\"QQQ\" is not the code of one of the 26 primary airports"},
      {19, "runway", "99Q", ""},  // reason filled in below: it names the destination
      {20, "departure_weather_conditions", "10", "\"10\" is not a whole number from 1 to 9"},
  };
  std::string text = csv_;
  std::string expected = "zavtool import-career: " + (t_ / "in.csv").string() +
                         " is refused, career.zav is left as it is:\n";
  for (const Bad& b : cases) {
    // The changes pile up in one table, so a single import has to find every bad record rather
    // than stop at the first.
    text = with_value(text, b.n, b.column, b.value);
    std::string reason = b.reason;
    // This must come before the test for an empty reason, or the runway case would count as
    // accepted. The JSON array counts from 0, so assignment 19 is entry 18.
    if (std::string(b.column) == "runway") {
      const auto j = nlohmann::json::parse(
          zavtest::zavtool("export-career --format json --dir " + sim().string(), "/dev/null").out);
      reason = "\"99Q\" is not a runway of the destination " +
               j["assignments"][b.n - 1]["destination"].get<std::string>();
    }
    // Accepted values add no line, so a complaint about one of them would break the exact
    // comparison below.
    if (!reason.empty())
      expected += "  assignment " + std::to_string(b.n) + ": " + b.column + ": " + reason + "\n";
  }
  const auto r = import(text);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, expected);
  // The accepted values were in the same table, so unchanged bytes show that none of them was
  // written either.
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);

  // The table's own faults: an unknown column, a repeated assignment, a short row.
  std::string header_fault = csv_;
  // Only the header gains a column, which leaves each data row one field short; the expected
  // output still names the header fault alone.
  header_fault.insert(header_fault.find("\r\n"), ",colour");
  EXPECT_EQ(import(header_fault).out,
            "zavtool import-career: " + (t_ / "in.csv").string() +
                " is refused, career.zav is left as it is:\n  header: column \"colour\" is not a "
                "field of an assignment\n");
  std::string rows_fault = csv_;
  // Rows are counted with the header as row 1, so assignment 1 is row 2 and its copy, inserted
  // where assignment 2 began, becomes row 3. Header, 96 assignments and the copy make 98 rows,
  // which puts the lone "97" in row 99.
  const std::size_t row2 = rows_fault.find("\r\n") + 2;
  const std::size_t row3 = rows_fault.find("\r\n", row2) + 2;
  rows_fault.insert(row3, rows_fault.substr(row2, row3 - row2));  // assignment 1 again
  rows_fault += "97\r\n";
  EXPECT_EQ(import(rows_fault).out,
            "zavtool import-career: " + (t_ / "in.csv").string() +
                " is refused, career.zav is left as it is:\n  row 3: assignment 1 is in row 2 "
                "already\n  row 99: 1 fields, the header has 65\n");
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);
}

TEST_F(ZavtoolImportCareer, OnlyAChangeIsJudged) {
  // Assignment 4 flies from its destination already: left alone it stays; assignment 5 made so
  // is refused.
  std::string bytes = original_;
  // The first two bytes of a record are the departure and the destination, so this copies the
  // destination over the departure.
  bytes[zav::career_file_offset(4)] = bytes[zav::career_file_offset(4) + 1];
  t_.write("sim/career.zav", bytes);
  // Exported afresh: csv_ still has the old departure of assignment 4, and importing it would
  // count as a change.
  const std::string csv =
      zavtest::zavtool("export-career --format csv --dir " + sim().string(), "/dev/null").out;
  auto r = import(csv);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No changes: career.zav is left as it is.\n");
  const auto j = nlohmann::json::parse(
      zavtest::zavtool("export-career --format json --dir " + sim().string(), "/dev/null").out);
  // Entry 4 is assignment 5, whose destination is set to its own departure. Assignment 4 has the
  // same fault in this table but is not changed by it.
  r = import(with_value(csv, 5, "destination", j["assignments"][4]["departure"]));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("  assignment 5: departure and destination are the same airport\n"),
            std::string::npos)
      << r.out;
  // Compared with the edited bytes, not with original_, which lacks the change made above.
  EXPECT_EQ(slurp(sim() / "career.zav"), bytes);
}

TEST_F(ZavtoolImportCareer, ADirectoryHeldByAnotherProgramIsNotWritten) {
  // The test process takes the lock itself and zavtool runs as a separate process. `held` stays in
  // scope until the end of the test, so the lock is still in place during the import.
  auto held = zav::DirectoryLock::acquire(sim(), "test");
  ASSERT_TRUE(held.lock);
  const auto r = import(with_value(csv_, 1, "number", "1"));
  // A held directory has a status of its own, 3, while a refused table gives 1, so a script can
  // tell the two apart.
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_EQ(slurp(sim() / "career.zav"), original_);
}

}  // namespace
