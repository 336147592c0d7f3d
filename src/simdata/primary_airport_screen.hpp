// The primary-airport editor: the airport is chosen on "selectprim" and edited on
// "primairports", with its runway table in a sub-form and its runway names in a list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/form.hpp"
#include "simdata/primary_units.hpp"
#include "simdata/sim_records.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {

inline constexpr int kRunwayFormRows = 8;  // rows of the runway sub-form; more stay in the record

#pragma pack(push, 1)
// The data buffer of "primairports".
struct PrimaryAirportFormData {
  char code[4];
  char name[20];
  char foreign_name[20];
  float first_north;  // grid + 16384
  float first_east;
  float first_heading;  // degrees magnetic
  float second_north;
  float second_east;
  float second_heading;
  std::int16_t height_ft;        // feet + 2000
  std::uint16_t frequency[5];    // frequencies 1 to 5 as shown (11850 = 118.50 MHz)
  std::uint32_t runways;         // the runway sub-form
  kit::ChoiceCell runway_names;  // one element per runway name
};

struct RunwayFormRow {
  char name[4];
  float heading;  // degrees magnetic
  std::uint16_t frequency;
  std::int16_t length_ft;
  std::int16_t north;  // grid + 16384
  std::int16_t east;
};

// The data buffer of the runway sub-form.
struct RunwayFormData {
  std::uint16_t rows;
  RunwayFormRow row[kRunwayFormRows];
};
#pragma pack(pop)

static_assert(sizeof(PrimaryAirportFormData) == 112);
static_assert(offsetof(PrimaryAirportFormData, code) == 0);
static_assert(offsetof(PrimaryAirportFormData, name) == 4);
static_assert(offsetof(PrimaryAirportFormData, foreign_name) == 24);
static_assert(offsetof(PrimaryAirportFormData, first_north) == 44);
static_assert(offsetof(PrimaryAirportFormData, first_east) == 48);
static_assert(offsetof(PrimaryAirportFormData, first_heading) == 52);
static_assert(offsetof(PrimaryAirportFormData, second_north) == 56);
static_assert(offsetof(PrimaryAirportFormData, second_east) == 60);
static_assert(offsetof(PrimaryAirportFormData, second_heading) == 64);
static_assert(offsetof(PrimaryAirportFormData, height_ft) == 68);
static_assert(offsetof(PrimaryAirportFormData, frequency) == 70);
static_assert(offsetof(PrimaryAirportFormData, runways) == 80);
static_assert(offsetof(PrimaryAirportFormData, runway_names) == 84);

static_assert(sizeof(RunwayFormRow) == 16);
static_assert(offsetof(RunwayFormRow, name) == 0);
static_assert(offsetof(RunwayFormRow, heading) == 4);
static_assert(offsetof(RunwayFormRow, frequency) == 8);
static_assert(offsetof(RunwayFormRow, length_ft) == 10);
static_assert(offsetof(RunwayFormRow, north) == 12);
static_assert(offsetof(RunwayFormRow, east) == 14);
static_assert(sizeof(RunwayFormData) == 130);
static_assert(offsetof(RunwayFormData, rows) == 0);
static_assert(offsetof(RunwayFormData, row) == 2);

// What the editor's procedures reach while "primairports" runs.
struct PrimaryAirportScreen {
  SimulatorTables* tables = nullptr;
  // The airport the runway procedures work on: a copy of the chosen airport while the editor
  // runs, so that a cancelled edit leaves the table as it was. Null outside the editor.
  PrimaryAirport* selected = nullptr;
  // Unset: the scenery lookup of `tables`.
  PositionVariation variation;

  double variation_at(int east, int north);
  PositionVariation variation_function();
};

// Command 57. 0 an airport was stored; 1 the choice was cancelled; -1 a form could not be
// loaded; -2 "primairports" was left without storing.
int edit_primary_airport(PrimaryAirportScreen& screen);

void fill_primary_airport_form(kit::Form* form, PrimaryAirportFormData& data,
                               const PrimaryAirport& rec, const PositionVariation& variation);
void store_primary_airport_form(kit::Form* form, PrimaryAirportFormData& data, PrimaryAirport& rec,
                                const PositionVariation& variation);

// Binds enter_atcrunway, exit_atcrunway and exitrunwaylist to `screen`.
void bind_primary_procedures(PrimaryAirportScreen& screen);

namespace procs {
int enter_atcrunway(void* ctx, kit::Field* field, void* value, int mode);
int exit_atcrunway(void* ctx, kit::Field* field, void* value, int mode);
int exitrunwaylist(void* ctx, int action, kit::ListNode* node, void* args);
}  // namespace procs

}  // namespace zav
