// The printed route report, compared with pages laid out by hand from its line formats.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.hpp"
#include "network/route_report.hpp"

namespace zav {
namespace {

// The expected bytes for the fixture's four rows, with every line ending in CR LF. A zero
// frequency prints blank and 11730 prints as 117,30. The DDD row has a range but no length, so its
// course stays blank; the EEE row has neither, so its course prints as 0. The title takes its
// names from the input rather than the last row, which is why it says DDD although EEE ends the
// table.
const char* const kRoutePage =
    "                             Route from AAA to DDD\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "    Group     Point      Freq    Course    Length     Range     North      East\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "       J1     AAA                    89       140               16384     16384\r\n"
    "              V1       117,30        92       140       130     16384     17384\r\n"
    "       J2     DDD      112,50                           100     16384     18384\r\n"
    "              EEE                     0                         16500     18500\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "                          Total distance      280\r\n"
    "--------------------------------------------------------------------------------\r\n";

// Follows the fixture's AtcReportData. Frequencies are whole hundredths printed with a comma, so
// 12705 becomes 127,05, while headings keep a point and two decimals, so 92.5 becomes 92.50.
const char* const kAtcPage =
    "                                ATC frequencies\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "Departure            AAA  Tower   118,30    Ground   121,90      ATIS   127,05\r\n"
    "                            App   119,00     Clear   130,00\r\n"
    "\r\n"
    "Destination          DDD  Tower   118,00       Dep   121,00\r\n"
    "                            App   120,00                         ATIS   126,50\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "             Runway      Freq   Heading\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "                 09    118,30     92.50\r\n"
    "                27L    118,30    272.25\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "          Centre                   Freq\r\n"
    "--------------------------------------------------------------------------------\r\n"
    "          Alpha Centre           132,55\r\n"
    "          Bravo Centre           128,00\r\n"
    "--------------------------------------------------------------------------------\r\n";

// Word i becomes message 23 + i, so the array runs from message 23 to message 48 and its order is
// part of the test. A word put in or left out shifts all that follow, and the bound 26 must match
// the array.
RouteReportTexts texts() {
  RouteReportTexts t;
  const char* words[] = {"Route from", "to", "Group", "Point", "Freq", "Course", "Length", "Range",
                         "North", "East", "", "Total distance", "ATC frequencies", "Departure",
                         "Tower", "Ground", "ATIS", "App", "Destination", "Dep", "Runway", "Freq",
                         "Heading", "Centre", "Freq", "Clear"};
  for (int i = 0; i < 26; ++i) t.message(23 + i) = words[i];
  return t;
}

// The parameters run in the order of the report's columns, left to right.
RouteLeg leg(const char* group, const char* point, int freq, int course, int length, int range,
             int north, int east) {
  // The braces zero the whole row, so fields that are not set below start from zero.
  RouteLeg r{};
  std::strcpy(r.group, group);
  std::strcpy(r.point, point);
  r.frequency = std::uint16_t(freq);
  r.course = std::int16_t(course);
  r.length = std::int16_t(length);
  r.range = std::uint16_t(range);
  r.north = std::uint16_t(north);
  r.east = std::uint16_t(east);
  return r;
}

// One row of each layout: no range with a length, range and length, range without length, neither.
struct ReportFixture : ::testing::Test {
  RouteLegTable table{};
  // Departure values read across the page as Tower, Ground, ATIS, App and Clear; the destination's
  // as Tower, Dep, App and ATIS.
  AtcReportData atc{{11830, 12190, 12705, 11900, 13000},
                    {11800, 12100, 12000, 12650},
                    {{"Alpha Centre", 13255}, {"Bravo Centre", 12800}},
                    {{"09", 11830, 92.5f}, {"27L", 11830, 272.25f}}};
  test::TempDir dir;
  // Must stay declared after dir, because members are initialised in declaration order and this
  // one uses dir.path.
  std::string file = (dir.path / "report.txt").string();
  ReportFixture() {
    table.count = 4;
    table.rows[0] = leg("J1", "AAA  ", 0, 89, 140, 0, 16384, 16384);
    table.rows[1] = leg("", "V1   ", 11730, 92, 140, 130, 16384, 17384);
    table.rows[2] = leg("J2", "DDD  ", 11250, 0, 0, 100, 16384, 18384);
    table.rows[3] = leg("", "EEE  ", 0, 0, 0, 0, 16500, 18500);
    // Set by hand as 140 + 140. A change to a length above needs the same change here and in
    // kRoutePage.
    table.total = 280;
  }
  // The result points into the fixture and must not outlive it. The names are fixed, so changing
  // dep or dest leaves the title as it is; a null ATC pointer stands for tables that are not
  // known.
  RouteReportInput input(int dep, int dest, bool with_atc, bool form_feed) const {
    return RouteReportInput{&table, "AAA  ", "DDD  ", dep, dest, with_atc ? &atc : nullptr, form_feed};
  }
  // Binary mode keeps CR LF and form feeds as written, so pages compare byte for byte. A file that
  // cannot be opened reads as an empty string.
  std::string contents() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ReportFixture, RouteSectionEndsTheReportWithoutKnownTables) {
  ASSERT_EQ(route_report_print(file, input(0, 3, false, true), texts()), kRouteReportOk);
  EXPECT_EQ(contents(), std::string(kRoutePage) + "\f");
}

TEST_F(ReportFixture, AtcSectionOnlyWhenBothAirportsAreNetworkAirports) {
  ASSERT_EQ(route_report_print(file, input(0, 3, true, true), texts()), kRouteReportOk);
  EXPECT_EQ(contents(), std::string(kRoutePage) + "\f" + kAtcPage + "\f");
  // Reports are appended, so without this the second comparison would still find the first report
  // in front.
  std::filesystem::remove(file);
  // Index 26 lies just past airports 0 to 25. The ATC data is supplied here, so only the index can
  // suppress the section.
  ASSERT_EQ(route_report_print(file, input(0, 26, true, true), texts()), kRouteReportOk);
  EXPECT_EQ(contents(), std::string(kRoutePage) + "\f");
}

TEST_F(ReportFixture, NoFormFeedWithTheSwitchOffAndReportsAreAppended) {
  ASSERT_EQ(route_report_print(file, input(0, 3, true, false), texts()), kRouteReportOk);
  ASSERT_EQ(route_report_print(file, input(0, 3, false, false), texts()), kRouteReportOk);
  EXPECT_EQ(contents(), std::string(kRoutePage) + kAtcPage + kRoutePage);
}

TEST_F(ReportFixture, ALongTitleStartsAtTheMarginAndAMissingDestinationIsReported) {
  RouteReportTexts t = texts();
  t.message(23) = std::string(90, 'T');
  // The writer is used directly so that the text can be read from pending().
  ReportWriter out = *ReportWriter::open(file);
  route_report_write(out, input(0, 3, false, false), t);
  // 90 characters exceed the 80-column page, so no indent is left, and the title is not cut: the
  // blank before the departure name follows at once.
  EXPECT_EQ(out.pending().substr(0, 91), std::string(90, 'T') + " ");
  EXPECT_EQ(route_report_print("/nonexistent-zav-dir/r.txt", input(0, 3, false, false), t),
            kRouteReportCannotOpen);
}

}  // namespace
}  // namespace zav
