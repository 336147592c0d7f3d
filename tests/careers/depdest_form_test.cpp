// The departure/destination screen's conversions.
#include "careers/depdest_form.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace zav {
namespace {

TEST(DepDestForm, RequestToPositionsAndBack) {
  FlightPlanRequest req;
  std::memset(&req, 0, sizeof req);
  req.departure = 30;  // beyond the primary airports: offered on this screen
  req.destination = 7;
  req.aircraft_type = 2;
  req.payload_lb = 123456;
  req.distance = 800;
  DepDestFormData form{};
  auto sel = fill_depdest_form(req, form, 40);
  EXPECT_EQ(sel.departure, 30);
  EXPECT_EQ(sel.destination, 7);
  EXPECT_EQ(sel.aircraft, 2);
  EXPECT_EQ(+form.payload_lb, 123456);

  form.payload_lb = 5000;
  store_depdest_form(form, {39, 0, 4}, req);
  EXPECT_EQ(+req.departure, 39);
  EXPECT_EQ(+req.destination, 0);
  EXPECT_EQ(+req.aircraft_type, 4);
  EXPECT_EQ(+req.payload_lb, 5000);
  EXPECT_EQ(+req.distance, 800);  // the command resets distance and weather, not the screen
}

TEST(DepDestForm, PositionsStayInsideTheLists) {
  FlightPlanRequest req{};
  req.departure = 500;
  req.aircraft_type = -1;  // an assignment without a valid aircraft
  DepDestFormData form{};
  auto sel = fill_depdest_form(req, form, 40);
  EXPECT_EQ(sel.departure, 39);
  EXPECT_EQ(sel.aircraft, 0);
  EXPECT_EQ(fill_depdest_form(req, form, 0).departure, -1);

  store_depdest_form(form, {-1, -1, -1}, req);
  EXPECT_EQ(+req.departure, 500);
  EXPECT_EQ(+req.aircraft_type, -1);
}

}  // namespace
}  // namespace zav
