// Assignment record <-> editor form conversions.
#include "careers/career_form.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "airport_table_fixture.hpp"
#include "careers/career_record.hpp"

namespace zav {
namespace {

using testing::make_airports;
using testing::numbered_airports;

CareerRecord sample_record() {
  CareerRecord r;
  // Several tests compare records with memcmp, so every byte not set below, weather and padding
  // included, needs a known value.
  std::memset(&r, 0, sizeof r);
  r.departure = 2;
  r.destination = 5;
  r.month = 7;
  r.day = 14;
  r.hour = 23;
  r.minute = 45;
  r.aircraft = 3;
  r.payload_kg = 2000;
  r.option = 1;
  r.number = -1234;
  r.runway = 1;
  // More bits are set than the form's two switches show, which reveals whether a store keeps or
  // drops the rest.
  r.switches = 0xFF;
  r.weight_kg = 2000;
  return r;
}

// Assignments 1 to 96 of a working copy: 0 and 97 are none even where the bytes go on (a file
// with bytes after its 96 records), and a copy one byte short has no assignment 96.
TEST(CareerFile, AssignmentsAreNumberedOneTo96) {
  // One record more than the 96 that count, so number 97 has bytes behind it and must be refused
  // by its number, not for lack of data.
  std::vector<std::uint8_t> copy(97 * sizeof(CareerRecord));
  // Every byte holds the zero-based index of its record, so assignment n is filled with n - 1.
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = std::uint8_t(i / sizeof(CareerRecord));
  for (const int n : {0, 1, 96, 97}) {
    const auto rec = read_assignment(copy, n);
    ASSERT_EQ(rec.has_value(), n == 1 || n == 96) << n;
    if (rec) {
      // Byte 415 is the last of the 416-byte record; its value shows that the copy reaches the end
      // of the right slot.
      EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&*rec)[415], n - 1) << n;
    }
  }
  EXPECT_FALSE(read_assignment(std::span(copy).first(96 * 416 - 1), 96));

  const std::vector<std::uint8_t> before = copy;
  const CareerRecord r = sample_record();
  EXPECT_FALSE(write_assignment(copy, 97, r));
  EXPECT_FALSE(write_assignment(copy, 0, r));
  EXPECT_EQ(copy, before);
  // Assignment 96 lies at offset 95 x 416. The checks after it compare the bytes on both sides, so
  // a write that is shifted or too long is caught.
  ASSERT_TRUE(write_assignment(copy, 96, r));
  EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + 95 * 416, before.begin()));
  EXPECT_TRUE(std::equal(copy.begin() + 96 * 416, copy.end(), before.begin() + 96 * 416));
  EXPECT_EQ(std::memcmp(copy.data() + 95 * 416, &r, sizeof r), 0);
}

// The list positions come back in the returned value, apart from the form, and start at zero. The
// unary plus hands the macro a promoted copy of the field, so one-byte values print as numbers.
TEST(CareerForm, FillShowsPoundsSwitchesDateAndPositions) {
  auto t = make_airports(numbered_airports(40));
  CareerFormData form;
  // A pattern instead of zeros, so a field that fill_career_form misses cannot pass as a correct
  // zero, and a list slot it must leave alone can be recognised.
  std::memset(&form, 0x5A, sizeof form);
  const FormListSlot untouched = form.departure;
  auto lists = fill_career_form(form, sample_record(), 42, *t, {5, 3}, 2024);

  EXPECT_EQ(+form.assignment, 42);
  EXPECT_EQ(+form.payload_lb, 4405);  // 2,000,000 / 454
  EXPECT_EQ(+form.weight_lb, 4405);
  EXPECT_EQ(+form.number, -1234);
  EXPECT_EQ(+form.date.year, 2024);
  EXPECT_EQ(+form.date.month, 7);
  EXPECT_EQ(+form.date.day, 14);
  EXPECT_EQ(+form.time.hours, 23);
  EXPECT_EQ(+form.time.minutes, 45);
  EXPECT_EQ(+form.time.seconds, 0);
  EXPECT_EQ(+form.switch1, 1);
  EXPECT_EQ(+form.switch2, 1);
  EXPECT_EQ(std::memcmp(&form.departure, &untouched, sizeof untouched), 0);

  ASSERT_TRUE(lists.airports);
  // The table has 40 airports, but the list stops at 26, so 25 is the highest position.
  EXPECT_EQ(lists.airports->size(), 26u);
  ASSERT_TRUE(lists.runways);
  EXPECT_EQ(*lists.runways, (std::vector<std::string>{"09", "27"}));
  EXPECT_EQ(lists.selected.departure, 2);
  EXPECT_EQ(lists.selected.destination, 5);
  // The record counts aircraft from 1 and the list from 0, so 3 is shown at position 2; the option
  // is zero-based in both.
  EXPECT_EQ(lists.selected.aircraft, 2);
  EXPECT_EQ(lists.selected.option, 1);
  EXPECT_EQ(lists.selected.runway, 1);
}

TEST(CareerForm, IndexesPastTheListsShowTheLastElement) {
  // LST is entry 25, the last one the list takes; the four airports after it are in the table but
  // cannot be selected.
  auto t = make_airports(numbered_airports(25) + "LST Last (L) 01 19 33\n" + numbered_airports(4));
  CareerRecord r = sample_record();
  r.departure = 200;
  r.destination = 30;
  r.aircraft = 9;
  r.option = 100;
  r.runway = 7;
  CareerFormData form{};
  auto lists = fill_career_form(form, r, 1, *t, {5, 3}, 2024);
  EXPECT_EQ(lists.selected.departure, 25);
  EXPECT_EQ(lists.selected.destination, 25);
  EXPECT_EQ(lists.selected.aircraft, 4);
  EXPECT_EQ(lists.selected.option, 2);
  // The runways follow the destination actually shown.
  EXPECT_EQ(*lists.runways, (std::vector<std::string>{"01", "19", "33"}));
  // The runway is limited by the list of the clamped destination: 7 becomes 2, the last of LST's
  // three.
  EXPECT_EQ(lists.selected.runway, 2);
}

TEST(CareerForm, LowIndexesShowTheFirstElement) {
  auto t = make_airports(numbered_airports(26));
  // Aircraft 1 is the first type, at position 0; 0 and -5 would give negative positions and are
  // raised to it.
  for (std::int8_t aircraft : {std::int8_t(0), std::int8_t(1), std::int8_t(-5)}) {
    CareerRecord r = sample_record();
    r.aircraft = aircraft;
    r.option = -3;
    r.runway = -1;
    CareerFormData form{};
    auto lists = fill_career_form(form, r, 1, *t, {5, 3}, 2024);
    EXPECT_EQ(lists.selected.aircraft, 0);
    EXPECT_EQ(lists.selected.option, 0);
    EXPECT_EQ(lists.selected.runway, 0);

    // Without the positions first shown as a fourth argument, each selection is stored, so an
    // aircraft of 0 or -5 becomes 1 and the option -3 becomes 0.
    store_career_form(form, lists.selected, r);
    EXPECT_EQ(+r.aircraft, 1);
    EXPECT_EQ(+r.option, 0);
  }
}

// Pounds and kilograms to the nearest unit both ways, below zero as above it: every stored
// weight comes back from the pounds it shows, and typed pounds come back as typed wherever a
// kilogram can hold them. Expectations are computed here with plain nearest-integer rounding.
TEST(CareerForm, WeightsRoundToTheNearestUnit) {
  for (int kg = -5000; kg <= 5000; ++kg) {
    ASSERT_EQ(kg_to_lb(kg), std::lround(kg / 0.454)) << kg;
    // This direction is exact because a pound is the finer unit: rounding is off by at most half a
    // pound, about 0.23 kg, too little to reach the next kilogram.
    ASSERT_EQ(lb_to_kg(kg_to_lb(kg)), kg) << kg;
  }
  // No round trip is asked for here, as several pounds can share a kilogram: 1 lb is 0.454 kg and
  // is stored as 0.
  for (int lb = -11000; lb <= 11000; ++lb) {
    ASSERT_EQ(lb_to_kg(lb), std::lround(lb * 0.454)) << lb;
  }
  EXPECT_EQ(kg_to_lb(1), 2);   // 2.20
  EXPECT_EQ(lb_to_kg(2), 1);   // 0.91, not 0
  EXPECT_EQ(kg_to_lb(-1), -2);
  EXPECT_EQ(lb_to_kg(-2), -1);
}

TEST(CareerForm, StoreKeepsWhatIsUnchangedAndConvertsWhatWasTyped) {
  CareerRecord r = sample_record();
  r.aircraft = 0;  // shown as the first type
  r.option = 9;    // past the option list: shown as its last entry
  r.payload_kg = 2001;  // shown as 4,407 lb
  const CareerRecord before = r;
  CareerFormData form{};
  auto t = make_airports(numbered_airports(26));
  auto lists = fill_career_form(form, r, 1, *t, {5, 3}, 2024);
  // The last argument gives the positions first shown. Where the selection still equals them the
  // record's own value stays, so aircraft 0 and option 9 are not replaced by the 1 and 2 that
  // their positions stand for.
  store_career_form(form, lists.selected, r, lists.selected);
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "an unchanged edit stores the record as read";

  form.payload_lb = 4405;  // typed: 4,405 x 454 / 1000 = 1,999.87 to the nearest kilogram
  // 4,410 x 0.454 = 2,002.14, stored as 2,002.
  form.weight_lb = 4410;
  store_career_form(form, lists.selected, r, lists.selected);
  EXPECT_EQ(+r.payload_kg, 2000);
  EXPECT_EQ(+r.weight_kg, 2002);
  EXPECT_EQ(+r.switches, 0xFF) << "the switches still show what they showed";

  form.switch1 = 0;
  form.switch2 = 3;  // only bit 0 of the switch counts
  form.date = {2024, 300, 12};
  form.time = {6, 7, 59};
  // The positions are departure, destination, aircraft, runway and option; with no earlier ones to
  // compare, all five are stored, the aircraft as 4 + 1 = 5.
  store_career_form(form, {0, 25, 4, 1, 2}, r);
  // Once a switch has changed the byte is built anew from the two switches: the second one gives
  // 0x04, and the other bits of 0xFF are lost.
  EXPECT_EQ(+r.switches, 0x04);
  EXPECT_EQ(+r.month, 44);  // the low byte of 300
  EXPECT_EQ(+r.day, 12);
  EXPECT_EQ(+r.hour, 6);
  EXPECT_EQ(+r.minute, 7);
  EXPECT_EQ(+r.departure, 0);
  EXPECT_EQ(+r.destination, 25);
  EXPECT_EQ(+r.aircraft, 5);
  EXPECT_EQ(+r.runway, 1);
  EXPECT_EQ(+r.option, 2);
}

TEST(CareerForm, StoreLeavesWeatherAndListsWithoutSelection) {
  CareerRecord r = sample_record();
  r.route_weather.pressure = 1234;
  // Marks the last byte of the kept block, so a store that clears or cuts the weather is noticed.
  r.destination_weather.kept36[95] = 0x77;
  const CareerRecord before = r;
  CareerFormData form{};
  form.payload_lb = 4405;
  form.weight_lb = 4405;
  form.number = r.number;
  form.date = {2024, 7, 14};
  form.time = {23, 45, 0};
  form.switch1 = form.switch2 = 1;
  // A default CareerSelections selects nothing, and each list field then keeps the record's value
  // instead of taking position 0.
  store_career_form(form, CareerSelections{}, r);
  EXPECT_EQ(+r.departure, +before.departure);
  EXPECT_EQ(+r.destination, +before.destination);
  EXPECT_EQ(+r.aircraft, +before.aircraft);
  EXPECT_EQ(+r.runway, +before.runway);
  EXPECT_EQ(+r.option, +before.option);
  // The three weather blocks lie one after the other from the departure's, so a single comparison
  // covers them.
  EXPECT_EQ(std::memcmp(&r.departure_weather, &before.departure_weather, 3 * sizeof(WeatherBlock)),
            0);
}

TEST(CareerForm, EmptyAirportTableKeepsTheListsAsTheyAre) {
  AirportTable t{};
  CareerFormData form{};
  // With no airports to list, the last two arguments give the lengths of the lists already on
  // screen, 4 and 2: destination 5 is cut to 3, while departure 2 and runway 1 fit.
  auto lists = fill_career_form(form, sample_record(), 1, t, {5, 3}, 2024, 4, 2);
  EXPECT_FALSE(lists.airports);
  EXPECT_FALSE(lists.runways);
  EXPECT_EQ(lists.selected.departure, 2);
  EXPECT_EQ(lists.selected.destination, 3);
  EXPECT_EQ(lists.selected.runway, 1);
  // Without those lengths the lists count as empty, and -1 means no selection.
  auto none = fill_career_form(form, sample_record(), 1, t, {5, 3}, 2024);
  EXPECT_EQ(none.selected.departure, -1);
  EXPECT_EQ(none.selected.runway, -1);
}

TEST(CareerForm, RunwayRefreshFollowsTheNewDestination) {
  // NEW is entry 3, after the three numbered airports; its runways end at the semicolon.
  auto t = make_airports(numbered_airports(3) + "NEW New (N) 01 19 33 ; x\n");
  auto r = refresh_runways(*t, 3, 1);
  EXPECT_EQ(*r.runways, (std::vector<std::string>{"01", "19", "33"}));
  // Position 1 exists in the new list and is kept, though it now means runway 19.
  EXPECT_EQ(+r.selected, 1);
  r = refresh_runways(*t, 0, 5);  // past the end: the last runway
  EXPECT_EQ(*r.runways, (std::vector<std::string>{"09", "27"}));
  EXPECT_EQ(+r.selected, 1);
}

}  // namespace
}  // namespace zav
