// zavtool plan, run as a program: the numbers of the planning screen, text and JSON, and clear
// refusals of bad input.
#include <gtest/gtest.h>

#include "support/zavtool_run.hpp"
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "careers/fuel_planner.hpp"

namespace {

using zavtest::ToolRun;
using zavtest::zavtool;

// Runs zavtool plan as a separate process and checks its exit status and output against fixed
// numbers, phrases from its messages and, in one test, the planner library called directly. Tests
// that read JSON values go through this helper, which adds --json and expects status 0. It parses
// with exceptions turned off, so output that is not JSON comes back as a discarded value, and
// callers assert on that before reading a field. Refusals are checked on the raw run, because the
// helper would report their nonzero status as a failure.
nlohmann::json json_of(const std::string& args) {
  ToolRun r = zavtool(args + " --json");
  EXPECT_EQ(+r.status, 0) << r.out;
  return nlohmann::json::parse(r.out, nullptr, false);
}

TEST(ZavtoolPlan, BestLevelAndTableAsText) {
  // The type is in lower case here and in upper case in the other tests; both must name the same
  // aircraft.
  ToolRun r = zavtool("plan --type b737 --distance 1000 --payload 30000");
  ASSERT_EQ(+r.status, 0) << r.out;
  EXPECT_NE(r.out.find("best level FL330"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cruise          2547      8794    1:43"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("total                    18522    2:31"), std::string::npos) << r.out;
  // The row reads level, true airspeed, ground speed, fuel and time. No wind is given, so the two
  // speeds agree.
  EXPECT_NE(r.out.find("FL100   250  250     26173    4:03"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FL330   442  442     18522    2:31  best"), std::string::npos) << r.out;
}

TEST(ZavtoolPlan, JsonCarriesTheScreensNumbers) {
  nlohmann::json j = json_of("plan --type B737 --distance 1000 --payload 30000");
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["best_level"], 330);
  ASSERT_EQ(j["levels"].size(), 24u);

  zav::FlightPlanRequest req;
  // The request names no aircraft, so its zeroed bytes must give the same plans as --type B737
  // without wind.
  std::memset(&req, 0, sizeof req);
  req.distance = 1000;
  req.payload_lb = 30000;
  auto all = zav::plans_for_all_levels(req, false);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The unary plus makes a promoted temporary of the field. EXPECT_EQ takes its arguments by
    // reference, and this way it never binds to the struct member itself.
    EXPECT_EQ(j["levels"][i]["level"], +all[i].level);
    EXPECT_EQ(j["levels"][i]["total_fuel"], +all[i].total_fuel);
  }
  const auto& plan = j["plan"];
  EXPECT_EQ(plan["level"], 330);
  EXPECT_EQ(plan["phases"][0]["fuel"], 405);
  EXPECT_EQ(plan["phases"][3]["flow"], 2547);
  EXPECT_EQ(plan["phases"][3]["time"], "1:43");
  EXPECT_EQ(plan["total_fuel"], 18522);
  EXPECT_EQ(plan["total_time"], "2:31");
}

// Ground speed is true airspeed less the headwind part of the wind. On course 10 with wind from
// 350 the angle is 20 degrees: 50 x cos 20 is 46.98, of which 46 is taken off, giving 442 - 46 =
// 396. The tailwind case adds 49, not 50. Where two layers overlap only one counts: 442 - 20 =
// 422, not 372. The speed limit still holds at FL180 and no longer at FL190.
TEST(ZavtoolPlan, OneLevelWithWindAndSpeedLimit) {
  struct Case {
    std::string args;
    int level, tas, gs;
  } cases[] = {
      {"--level 330 --wind 0/50/0-40000", 330, 442, 392},
      {"--level 330 --course 10 --wind 350/50/0-40000", 330, 442, 396},
      {"--level 330 --wind 180/50/0-40000", 330, 442, 491},
      {"--level 330 --wind 0/50/0-30000", 330, 442, 442},  // FL330 lies above the layer
      {"--level 330 --wind 0/50/0-40000 --wind 0/20/30000-40000", 330, 442, 422},
      {"--level 180 --limit300", 180, 300, 300},
      {"--level 190 --limit300", 190, 414, 414},
  };
  for (const Case& c : cases) {
    nlohmann::json j = json_of("plan --type B737 --distance 1000 --payload 30000 " + c.args);
    ASSERT_FALSE(j.is_discarded()) << c.args;
    // Naming a level asks for one plan, so the table of all levels must be absent.
    EXPECT_FALSE(j.contains("levels"));
    EXPECT_EQ(j["plan"]["level"], c.level) << c.args;
    EXPECT_EQ(j["plan"]["true_airspeed"], c.tas) << c.args;
    EXPECT_EQ(j["plan"]["ground_speed"], c.gs) << c.args;
  }
}

// Level 335 falls between the tens, yet 340 is refused too, so a round number is not enough. The
// last case joins two string literals into one argument list with four winds, one above the limit
// of three.
TEST(ZavtoolPlan, BadInputIsRefusedClearly) {
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--type B777 --distance 1000 --payload 30000", "unknown aircraft type"},
      {"--type B737 --distance 1000 --payload 30000 --level 340", "not a cruise level"},
      {"--type S360 --distance 100 --payload 3000 --level 160", "FL100 to FL150"},
      {"--type B737 --distance 1000 --payload 30000 --level 335", "not a cruise level"},
      {"--type B737 --distance 70000 --payload 30000", "--distance"},
      {"--type B737 --distance 1000 --payload -5", "--payload"},
      {"--type B737 --distance 1000 --payload 30000 --course 360", "--course"},
      {"--type B737 --distance 1000 --payload 30000 --wind 0/50", "DIR/SPEED/LOW-HIGH"},
      {"--type B737 --distance 1000 --payload 30000 --wind 270/50/0-1000x", "DIR/SPEED/LOW-HIGH"},
      {"--type B737 --distance 1000 --payload 30000 --wind 0/50/0-300000", "214955"},
      {"--type B737 --distance 1000 --payload 30000 --wind 1/1/0-1 --wind 1/1/0-1 "
       "--wind 1/1/0-1 --wind 1/1/0-1",
       "three"},
  };
  for (const Case& c : cases) {
    ToolRun r = zavtool("plan " + c.args);
    EXPECT_NE(+r.status, 0) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_NE(zavtool("plan --distance 1000 --payload 1").status, 0);  // no type
}

// A headwind brings the ground speed down to 60 knots: 40,000 nm take more cruise minutes than a
// plan's time holds, which is refused (the work cannot be done), never printed wrapped.
TEST(ZavtoolPlan, ACruiseLongerThanThePlanHoldsIsRefused) {
  const std::string headwind = " --payload 30000 --wind 0/999/0-100000";
  // The refusal must hold on each path: the level table, a single level, JSON, and the comparison,
  // which needs no type.
  for (const char* how : {"--type B737", "--type B737 --level 330", "--type B737 --json", "--compare"}) {
    ToolRun r = zavtool(std::string("plan ") + how + " --distance 40000" + headwind);
    EXPECT_EQ(r.status, 1) << how;
    EXPECT_NE(r.out.find("a flight of 40000 nm is too long to plan"), std::string::npos) << how << "\n" << r.out;
  }
  // The other side of the limit: at 60 knots a mile takes a minute, so 30,000 nm stay under 30,000
  // minutes of cruise and still fit.
  EXPECT_EQ(zavtool("plan --type B737 --distance 30000" + headwind).status, 0);
}

// A 200-knot headwind between FL110 and FL180 only: with the 300-knot limit the B737 makes 100
// knots there and 60,000 nm would take 36,000 minutes; without it, 198 knots and 18,200 minutes at
// worst. zavtool plan refuses what its request asks for, and only that.
TEST(ZavtoolPlan, OnlyThePlansTheRequestAsksForAreRefusedForTheirLength) {
  const std::string trip = " --type B737 --distance 60000 --payload 30000 --wind 0/200/10900-18000";
  struct Case {
    std::string args;
    int status;
  };
  // Without --level the levels are all planned, so one that is too slow refuses the whole request.
  // With --level 190 the limited FL110 plan would still be too long, but nobody asked for it.
  const Case cases[] = {{"", 0},
                        {" --limit300", 1},
                        {" --level 110", 0},
                        {" --level 110 --limit300", 1},
                        {" --level 190 --limit300", 0},  // above the limit's levels
                        {" --json", 0}};
  for (const Case& c : cases) {
    const ToolRun r = zavtool("plan" + trip + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    // Ties message and status both ways: a refusal must give this reason, and a success must not
    // mention it.
    EXPECT_EQ(r.out.find("too long to plan") != std::string::npos, c.status == 1) << c.args;
  }
}

}  // namespace
