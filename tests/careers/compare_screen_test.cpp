// The aircraft comparison opened from the fuel plan with the view key: every type against every
// level on the headless kit, the best levels marked, and the fuel plan as it was on return.
#include "careers/compare_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "careers/fuel_screen.hpp"
#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"

namespace zav {
namespace {

std::string line_with(const std::string& screen, std::string_view text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return {};
  const std::size_t from = screen.rfind('\n', at) + 1;
  return screen.substr(from, screen.find('\n', at) - from);
}

struct CompareScreen : zavtest::HeadlessKitTest {
  void SetUp() override { StartKit(); }
};

TEST_F(CompareScreen, OpensFromTheFuelPlanAndReturnsToIt) {
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.aircraft_type = 0;
  req.payload_lb = 30000;
  req.distance = 1000;
  zavtest::TempDir dir;
  // Open the comparison, scroll to the top levels, back to the plan, leave, no print.
  Script("F5 End Esc Esc \"n\"");
  EXPECT_EQ(plan_fuel(req, (dir / "plan.txt").string(), true), 330);
  ASSERT_GE(screens.size(), 5u);

  const std::string& table = screens[1];
  EXPECT_NE(table.find("Comparison: 1000 nm, payload 30000 lb - fuel lb, block time, * best level"),
            std::string::npos)
      << table;
  const std::string heading = line_with(table, "Level");
  for (const char* type : {"B737", "B767", "B747", "A320", "S360"})
    EXPECT_NE(heading.find(type), std::string::npos) << heading;
  // The worked B737 plan at FL330 is its best level; the S360 ends at FL150, marked as its best.
  EXPECT_NE(line_with(table, "FL100").find("26173  4:03"), std::string::npos);
  EXPECT_NE(line_with(table, "FL150").find("13569  6:02*"), std::string::npos);
  // FL160: four types, nothing in the S360's column up to the frame.
  const std::string fl160 = line_with(table, "FL160");
  const std::size_t a320 = fl160.find("26052  2:39");
  ASSERT_NE(a320, std::string::npos) << fl160;
  EXPECT_EQ(fl160.substr(a320 + 11), std::string(18, ' ') + "║") << fl160;

  const std::string& top = screens[2];  // after End: FL200 to FL370 shown
  EXPECT_EQ(top.find("FL100"), std::string::npos);
  EXPECT_NE(line_with(top, "FL330").find("18522  2:31*"), std::string::npos) << top;
  // FL370: only the B747 flies it, its best level; the other cells are blank.
  const std::string fl370 = line_with(top, "FL370");
  EXPECT_EQ(fl370, "║FL370" + std::string(30, ' ') + "66763  2:23*" + std::string(31, ' ') + "║");
  EXPECT_EQ(screens[3], screens[0]);  // the fuel plan as it was, help line included
}

TEST(ComparisonForm, BlankCellsWhereATypeCannotFly) {
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.payload_lb = 30000;
  req.distance = 1000;
  ComparisonFormData data;
  fill_comparison_form(data, compare_plans(req));
  EXPECT_EQ(data.count, 28);
  EXPECT_STREQ(data.rows[23].level, "FL330");
  EXPECT_STREQ(data.rows[23].cells[0], " 18522  2:31*");
  EXPECT_STREQ(data.rows[24].cells[0], "");  // FL340: above the B737's ceiling
  EXPECT_STREQ(data.rows[27].cells[1], "");  // FL370: above the B767's
  EXPECT_NE(data.rows[27].cells[2][0], '\0');
  EXPECT_STREQ(data.rows[6].cells[4], "");  // FL160: above the S360's
}

}  // namespace
}  // namespace zav
