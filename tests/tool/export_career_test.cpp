// zavtool export-career: the CSV read back by Python's csv module and every row checked against
// the career file's bytes, decoded there independently of the program; the JSON holds the same
// values; a career file that is not whole is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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
    check(int(row['aircraft']) == ac and int(row['option']) == option + 1, 'lists')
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

// GoogleTest builds a new fixture object for each test, so each one works in its own temporary
// directory: a test may shorten or delete career.zav and the others still start from a whole one.
// The fixture only names the sim directory; the demo command run in SetUp fills it.
class ZavtoolExportCareer : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with a directory
  // for which demo reported an error.
  void SetUp() override { ASSERT_EQ(zavtest::zavtool("demo " + sim().string()).status, 0); }
  fs::path sim() const { return t_ / "sim"; }
  zavtest::TempDir t_;
};

TEST_F(ZavtoolExportCareer, CsvReadBackByPythonMatchesTheRecords) {
  // The probe imports the same modules as the checker, so a machine without a working python3
  // skips this test instead of failing it.
  if (zavtest::run_command("python3 -c 'import csv, struct' 2>/dev/null").status != 0)
    GTEST_SKIP() << "python3 is not installed";
  const fs::path csv = t_ / "career.csv";
  const auto r = zavtest::zavtool("export-career --format csv --output " + csv.string() +
                                  " --dir " + sim().string());
  ASSERT_EQ(r.status, 0) << r.out;
  // With --output the rows go to the file, and the captured output, which also carries the tool's
  // error messages, has to stay empty.
  EXPECT_EQ(r.out, "");
  t_.write("check.py", kChecker);
  // The order of the arguments is the checker's: the CSV, the career file, the airport file.
  // Standard error is joined in so that a Python traceback shows up in the failure text.
  const auto py = zavtest::run_command("python3 " + (t_ / "check.py").string() + " " +
                                       csv.string() + " " + (sim() / "career.zav").string() + " " +
                                       (sim() / "airport.zav").string() + " 2>&1");
  EXPECT_EQ(py.status, 0) << py.out;
  // The checker prints this line only after its loop has passed over all rows, so the exact match
  // also shows that it ran to its end.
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
    // Cuts at every comma and knows no quoting, so it holds only while the heading and row 1 have
    // no quoted fields. Dropping the carriage return lets lines with either ending compare alike:
    // "a,,b\r" gives "a", "" and "b".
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
    // No comma follows the last field, so it is added after the loop.
    v.push_back(cur);
    return v;
  };
  const std::size_t eol = csv.out.find('\n');
  const auto head = split(csv.out.substr(0, eol));
  // The length leaves out both line ends: with line feeds at 10 and 25 it is 25 - 10 - 1 = 14, the
  // characters 11 to 24.
  const auto row = split(csv.out.substr(eol + 1, csv.out.find('\n', eol + 1) - eol - 1));
  // Must be fatal, since the loop below uses one index for both lists.
  ASSERT_EQ(head.size(), row.size());
  const nlohmann::json& a = j["assignments"][0];
  for (std::size_t i = 0; i < head.size(); ++i) {
    SCOPED_TRACE(head[i]);
    nlohmann::json v;
    for (const char* p : {"departure", "route", "destination"}) {
      const std::string prefix = std::string(p) + "_weather_";
      // True only when the heading starts with the prefix. "route_weather_wind1_upper_ft" is
      // looked up as "wind1_upper_ft" in the weather entry whose panel is "route"; plain
      // "departure" does not match and is read from the assignment itself below.
      if (head[i].rfind(prefix, 0) == 0)
        for (const auto& w : a["weather"])
          if (w["panel"] == p) v = w[head[i].substr(prefix.size())];
    }
    if (v.is_null()) v = a[head[i]];
    ASSERT_FALSE(v.is_null());
    // Text and whole numbers must agree character for character with the CSV; fractions are
    // compared as numbers, since the two formats may write the same value with different digits.
    if (v.is_string())
      EXPECT_EQ(v.get<std::string>(), row[i]);
    else if (v.is_number_float())
      EXPECT_NEAR(v.get<double>(), std::stod(row[i]), 1e-9);
    else
      EXPECT_EQ(std::to_string(v.get<long>()), row[i]);
  }
}

TEST_F(ZavtoolExportCareer, ACareerThatIsNotWholeIsRefused) {
  // A whole file is 2 + 96 * 416 = 39938 bytes, so this takes just the last byte of the last
  // record, the smallest cut there is.
  fs::resize_file(sim() / "career.zav", 39937);
  const auto r = zavtest::zavtool("export-career --format csv --dir " + sim().string());
  EXPECT_EQ(r.status, 1);
  // Comparing the whole output also shows that no CSV rows were printed before the refusal.
  EXPECT_EQ(r.out,
            "zavtool export-career: career.zav is 39937 bytes, not the 39938 of 96 "
            "assignments (zavtool check " +
                sim().string() + " says more)\n");
  // A missing file has a message of its own, different from the one for a wrong size.
  fs::remove(sim() / "career.zav");
  EXPECT_EQ(zavtest::zavtool("export-career --format csv --dir " + sim().string()).out,
            "zavtool export-career: " + sim().string() + " holds no career.zav\n");
}

}  // namespace
