// The control-centre editor "center": one row per centre with its airport and area, and behind
// each row the sub-form of its four sectors.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/kit.hpp"
#include "simdata/sim_records.hpp"
#include "simdata/simulator_tables.hpp"

namespace zav {

#pragma pack(push, 1)
// One row of "center"; the bounds are shown with the grid bias 16384 added.
struct CentreRow {
  kit::ChoiceCell airport;  // the selected node is the centre's airport name
  std::uint32_t sectors;    // the sector sub-form (the kit's)
  std::uint16_t min_north;
  std::uint16_t max_north;
  std::uint16_t min_east;
  std::uint16_t max_east;
};
struct CentreFormData {
  CentreRow rows[centre_count];
  std::uint8_t spare[4];  // not part of the form's fields
};
// One row of the sector sub-form: bounds with the bias, the frequency as shown (11850).
struct SectorRow {
  std::uint16_t min_north;
  std::uint16_t max_north;
  std::uint16_t min_east;
  std::uint16_t max_east;
  std::uint16_t frequency;
};
// Row 0 is the default sector (Sector 3); rows 1-3 are Sectors 0-2.
struct SectorFormData {
  SectorRow rows[4];
};
#pragma pack(pop)
static_assert(sizeof(CentreRow) == 40);
static_assert(offsetof(CentreRow, airport) == 0);
static_assert(offsetof(CentreRow, sectors) == 28);
static_assert(offsetof(CentreRow, min_north) == 32);
static_assert(offsetof(CentreRow, max_north) == 34);
static_assert(offsetof(CentreRow, min_east) == 36);
static_assert(offsetof(CentreRow, max_east) == 38);
static_assert(sizeof(CentreFormData) == 404);
static_assert(offsetof(CentreFormData, rows) == 0);
static_assert(offsetof(CentreFormData, spare) == 400);
static_assert(sizeof(SectorRow) == 10);
static_assert(offsetof(SectorRow, min_north) == 0);
static_assert(offsetof(SectorRow, max_north) == 2);
static_assert(offsetof(SectorRow, min_east) == 4);
static_assert(offsetof(SectorRow, max_east) == 6);
static_assert(offsetof(SectorRow, frequency) == 8);
static_assert(sizeof(SectorFormData) == 40);

// What the editor and its procedures work on. The current centre is tables->selected_centre.
struct CentreScreenContext {
  SimulatorTables* tables = nullptr;
  kit::ListHeader airport_names{};  // the 26 primary-airport names while "center" is shown
  bool sectors_changed = false;     // a sector sub-form stored a change during this run
};

// Runs "center": 128 when the centres' airports and areas were stored or a sector changed, 0
// when the form cannot be loaded, else the form's completion. Sector changes are stored whenever
// a sub-form is left, Escape included, and stay whatever "center" ends with.
int edit_control_centres(CentreScreenContext& ctx);
void fill_centre_form(kit::Form* form, CentreFormData& data, CentreScreenContext& ctx);
void store_centre_form(kit::Form* form, CentreFormData& data, CentreScreenContext& ctx);

// Binds enter_sub, exit_sub, enter_sub0-9 and exit_sub0-9 to `ctx`.
void bind_centre_screen_procedures(CentreScreenContext& ctx);

}  // namespace zav
