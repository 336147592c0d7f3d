// The printed flight plan against a page written out by hand.
#include "careers/flight_plan_report.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zav {
namespace {

// Compares the printed flight plan, byte by byte, with a page assembled from literal strings. One
// fixed plan and one table of message texts feed both the text builder and the file printer, so
// the tests share a single expected page. The text tests then vary the messages to probe centring
// and cutting, while the file tests run in a scratch directory and vary the answer to the print
// question, the form feed and the destination.
std::string sp(int n) {
  return std::string(std::size_t(n), ' ');
}
const std::string rule_line = std::string(80, '-') + "\r\n";

// Numbers 54 to 60 label the seven phases in order, so phase index i takes message 54 + i. Number
// 68 is the print question and has no place on the expected page.
std::map<int, std::string> english() {
  return {{49, "TAS"},      {50, "Ground speed"}, {51, "Flow"},        {52, "Fuel"},
          {53, "Time"},     {54, "Take-off"},     {55, "Departure"},   {56, "Climb"},
          {57, "Cruise"},   {58, "Descent"},      {59, "Approach"},    {60, "Final"},
          {61, "Reserve"},  {62, "Total"},        {63, "Flight plan"}, {64, "to"},
          {65, "Distance"}, {66, "Cruise level"}, {67, "Aircraft"},    {68, "Print?"},
          {69, "Payload"}};
}

// The lambda holds its own copy of the map, so a caller may pass a local one. A number that is
// absent gives "?", which would show up in a page comparison.
MessageTextFn messages(std::map<int, std::string> m = english()) {
  return [m](int n) {
    auto it = m.find(n);
    return it == m.end() ? std::string("?") : it->second;
  };
}

// The totals are typed in, not computed, and must agree with the rows: the seven fuels add up to
// 13522, plus 5000 reserve is 18522, and the times add up to 151 minutes, or 2:31.
FlightPlanResult fixed_plan() {
  FlightPlanResult p;
  std::memset(&p, 0, sizeof p);
  const std::int32_t fuel[] = {405, 780, 1814, 8794, 447, 866, 416};
  const std::int16_t flow[] = {10500, 2600, 6500, 2547, 1200, 2600, 2500};
  const FormTime time[] = {{0, 1, 0},  {0, 9, 0},  {0, 12, 0}, {1, 43, 0},
                           {0, 11, 0}, {0, 10, 0}, {0, 5, 0}};
  for (int i = 0; i < 7; ++i) {
    p.fuel[i] = fuel[i];
    p.flow[i] = flow[i];
    p.time[i] = time[i];
  }
  p.reserve_fuel = 5000;
  p.total_fuel = 18522;
  p.total_time = {2, 31, 0};
  // Four bytes take the terminator along with the three letters.
  std::memcpy(p.departure_code, "ABC", 4);
  std::memcpy(p.destination_code, "XYZ", 4);
  p.distance = 1000;
  p.level = 330;
  std::memcpy(p.aircraft_name, "B737", 5);
  p.true_airspeed = 442;
  p.ground_speed = 442;
  return p;
}

// Columns are right-aligned, with labels ending at column 31, flow at 41, fuel at 51 and time at
// 61. Take-off shows this: 23 + 8 = 31, then 5 + 5 = 41, 7 + 3 = 51 and 6 + 4 = 61.
std::string expected_page() {
  std::string s;
  s += sp(29) + "Flight plan ABC to XYZ\r\n";
  s += rule_line;
  s += sp(23) + "Distance  1000  Cruise level 330\r\n";
  s += sp(7) + "Aircraft B737    Payload  30000       TAS  442   Ground speed  442\r\n";
  s += "\r\n";
  s += sp(37) + "Flow" + sp(6) + "Fuel" + sp(6) + "Time\r\n";
  s += rule_line;
  s += sp(23) + "Take-off" + sp(5) + "10500" + sp(7) + "405" + sp(6) + "0:01\r\n";
  s += sp(22) + "Departure" + sp(6) + "2600" + sp(7) + "780" + sp(6) + "0:09\r\n";
  s += sp(26) + "Climb" + sp(6) + "6500" + sp(6) + "1814" + sp(6) + "0:12\r\n";
  s += sp(25) + "Cruise" + sp(6) + "2547" + sp(6) + "8794" + sp(6) + "1:43\r\n";
  s += sp(24) + "Descent" + sp(6) + "1200" + sp(7) + "447" + sp(6) + "0:11\r\n";
  s += sp(23) + "Approach" + sp(6) + "2600" + sp(7) + "866" + sp(6) + "0:10\r\n";
  s += sp(26) + "Final" + sp(6) + "2500" + sp(7) + "416" + sp(6) + "0:05\r\n";
  // The reserve has neither flow nor time, so the gap of 16 spans the empty flow column and still
  // ends the fuel at 51.
  s += sp(24) + "Reserve" + sp(16) + "5000\r\n";
  s += rule_line;
  s += sp(36) + "Total" + sp(5) + "18522" + sp(6) + "2:31\r\n";
  s += rule_line;
  return s;
}

TEST(FlightPlanReport, PageMatchesTheLayout) {
  EXPECT_EQ(flight_plan_report_text(fixed_plan(), 30000, messages()), expected_page());
}

// An odd remainder rounds the indent down: (80 - 30) / 2 is 25, but (80 - 31) / 2 gives 24.
TEST(FlightPlanReport, TitleIsCentredOnEightyColumns) {
  struct Case {
    const char* msg63;
    int title_length, indent;
  } cases[] = {
      {"Flight plan of trip", 30, 25},
      {"Flight plan for trip", 31, 24},
  };
  for (const Case& c : cases) {
    auto m = english();
    m[63] = c.msg63;
    const std::string page = flight_plan_report_text(fixed_plan(), 30000, messages(m));
    const std::string first = page.substr(0, page.find("\r\n"));
    EXPECT_EQ(first, sp(c.indent) + c.msg63 + " ABC to XYZ");
    EXPECT_EQ(int(first.size()) - c.indent, c.title_length);
  }
}

TEST(FlightPlanReport, LongLabelsAreCutToTheirColumns) {
  auto m = english();
  m[54] = "Take-off with a very long translated label";
  m[65] = "Distance in nautical miles";
  const std::string page = flight_plan_report_text(fixed_plan(), 30000, messages(m));
  EXPECT_NE(page.find("\r\nTake-off with a very long trans" + sp(5) + "10500"), std::string::npos);
  // The label is cut to nine characters, which keeps the space after "Distance". That is why three
  // spaces precede 1000 here and the indent is 22 instead of 23.
  EXPECT_NE(page.find(sp(22) + "Distance   1000"), std::string::npos);
  std::istringstream lines(page);
  // getline removes only the line feed, so a full line of 80 columns still carries its carriage
  // return and measures 81.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 81u) << line;
}

class PrintFlightPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("zav_plan_report_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    out_ = (dir_ / "plan.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string contents() const {
    // Binary mode keeps each carriage return, and a file that can't be opened reads as an empty
    // string.
    std::ifstream in(out_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int print(bool form_feed, int answer) {
    return print_flight_plan(fixed_plan(), 30000, out_, form_feed, messages(),
                             [answer] { return answer; });
  }
  std::filesystem::path dir_;
  std::string out_;
};

// The answer comes back unchanged, and the file must not even be created empty.
TEST_F(PrintFlightPlan, DeclinedQuestionWritesNothing) {
  for (int answer : {0, -1, -2}) {
    EXPECT_EQ(print(true, answer), answer);
    EXPECT_FALSE(std::filesystem::exists(out_));
  }
}

TEST_F(PrintFlightPlan, EndsWithOneFormFeedUnlessSwitchedOff) {
  EXPECT_EQ(print(true, 1), 1);
  EXPECT_EQ(contents(), expected_page() + "\f");
  // Reports are appended, so without this removal the second page would follow the first.
  std::filesystem::remove(out_);
  EXPECT_EQ(print(false, 1), 1);
  EXPECT_EQ(contents(), expected_page());
}

TEST_F(PrintFlightPlan, SecondReportIsAppended) {
  // The temporary stream closes at the end of this statement, so its text is on disk before the
  // first report is added.
  std::ofstream(out_, std::ios::binary) << "earlier\r\n";
  EXPECT_EQ(print(true, 1), 1);
  EXPECT_EQ(print(false, 1), 1);
  EXPECT_EQ(contents(), "earlier\r\n" + expected_page() + "\f" + expected_page());
}

TEST_F(PrintFlightPlan, UnopenableDestinationPrintsNothing) {
  // The parent directory is never created, so opening fails although the question was answered
  // with 1.
  out_ = (dir_ / "missing" / "plan.txt").string();
  EXPECT_EQ(print(true, 1), flight_plan_not_written);
  EXPECT_FALSE(std::filesystem::exists(out_));
}

}  // namespace
}  // namespace zav
