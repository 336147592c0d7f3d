// The control-centre editor: fill and store of "center", and the sector sub-form's procedures,
// which work on the centre whose row the cursor entered last.
#include "simdata/centre_screen.hpp"

#include <cstring>
#include <string_view>
#include <utility>

#include "common/kept_value.hpp"
#include "screen/procedures.hpp"
#include "simdata/frequency.hpp"

namespace zav {
namespace {

// Moves control-centre records between the simulator tables and two kit forms: the centre list and
// the sub-form of one centre's four sectors. Entering a row records its number in
// `selected_centre`, and the sub-form's procedures read that number to find their centre. Sector
// edits go into the tables as the sub-form is left, while airports and areas are stored only after
// the main form ends as changed. The shared context carries the tables, the airport name list and
// the flag telling that a sector changed. Its procedures have to be bound before the form runs.
constexpr int kBias = 16384;

CentreScreenContext* context(void* ctx) {
  return static_cast<CentreScreenContext*>(ctx);
}

// Grid 100 is shown as 16484 and grid -16384 as 0. Both conversions wrap at 16 bits, so each
// stored value survives the round trip, even one below -16384.
std::uint16_t shown(std::int16_t grid) {
  return std::uint16_t(grid + kBias);
}
std::int16_t grid(std::uint16_t shown_value) {
  return std::int16_t(shown_value - kBias);
}

// The length is bounded by the array, so a name that fills it without a terminator is not read
// past its end. The view points into the airport record itself.
std::string_view name_of(const PrimaryAirport& a) {
  return std::string_view(a.name, strnlen(a.name, sizeof a.name));
}

// The sub-form's row of each Sector: the default sector first.
constexpr int kSectorOfRow[4] = {3, 0, 1, 2};

// The size test keeps a form of another layout from being copied to or from SectorFormData.
bool is_sector_form(kit::Form* form) {
  return form && kit::FormDataSize(form) == int(sizeof(SectorFormData));
}

// Null when there are no tables or the selected row is no centre; both sub-form procedures then do
// nothing but hand the completion on.
Centre* current_centre(CentreScreenContext* c) {
  if (!c || !c->tables) return nullptr;
  const int j = c->tables->selected_centre;
  if (j < 0 || j >= centre_count) return nullptr;
  return &c->tables->centres[std::size_t(j)];
}

int enter_sub(void* ctx, kit::Form* form, int completion, void*) {
  Centre* centre = current_centre(context(ctx));
  if (!centre || !is_sector_form(form)) return completion;
  SectorFormData d{};
  kit::FormGet(form, d);
  for (int r = 0; r < 4; ++r) {
    // Row 0 takes sector 3, and rows 1 to 3 take sectors 0 to 2.
    const Sector s = centre->sectors[kSectorOfRow[r]];
    d.rows[r].min_north = shown(s.min_north);
    d.rows[r].max_north = shown(s.max_north);
    d.rows[r].min_east = shown(s.min_east);
    d.rows[r].max_east = shown(s.max_east);
    d.rows[r].frequency = std::uint16_t(decode_frequency(s.frequency));
  }
  kit::FormPut(form, d);
  return completion;
}

// The sector sub-form is stored however it is left, Escape included: this runs before the kit
// puts back what an abandoned form showed.
int exit_sub(void* ctx, kit::Form* form, int completion, void*) {
  Centre* centre = current_centre(context(ctx));
  if (!centre || !is_sector_form(form)) return completion;
  // Kept to detect a change by comparing bytes after the store.
  const Centre before = *centre;
  SectorFormData d{};
  kit::FormGet(form, d);
  for (int r = 0; r < 4; ++r) {
    Sector& s = centre->sectors[kSectorOfRow[r]];
    s.min_north = grid(d.rows[r].min_north);
    s.max_north = grid(d.rows[r].max_north);
    s.min_east = grid(d.rows[r].min_east);
    s.max_east = grid(d.rows[r].max_east);
    // An unchanged frequency keeps its stored word (its digits need not be decimal).
    s.frequency =
        kept_value(s.frequency, int(d.rows[r].frequency), decode_frequency, encode_frequency);
  }
  // Only ever set here, so a later sub-form left unchanged does not hide an earlier change.
  if (std::memcmp(&before, centre, sizeof before) != 0) context(ctx)->sectors_changed = true;
  return completion;
}

// The row number is a template argument because the body takes nothing from its field arguments;
// each row is bound to its own instance.
template <int Row>
int enter_row(void* ctx, kit::Field*, void*, int) {
  if (CentreScreenContext* c = context(ctx); c && c->tables) c->tables->selected_centre = Row;
  return 0;
}

int exit_row(void*, kit::Field*, void*, int mode) {
  return mode;
}

// Each index pairs a name with its instance of `enter_row`. The name arrays hold ten entries, so a
// larger `centre_count` needs more names here.
template <int... Rows>
void bind_rows(CentreScreenContext& ctx, std::integer_sequence<int, Rows...>) {
  static constexpr const char* enter_names[] = {
      "enter_sub0", "enter_sub1", "enter_sub2", "enter_sub3", "enter_sub4",
      "enter_sub5", "enter_sub6", "enter_sub7", "enter_sub8", "enter_sub9"};
  static constexpr const char* exit_names[] = {"exit_sub0", "exit_sub1", "exit_sub2", "exit_sub3",
                                               "exit_sub4", "exit_sub5", "exit_sub6", "exit_sub7",
                                               "exit_sub8", "exit_sub9"};
  (bind_user_procedure(enter_names[Rows], kit::FieldProc(&enter_row<Rows>), &ctx), ...);
  (bind_user_procedure(exit_names[Rows], kit::FieldProc(&exit_row), &ctx), ...);
}

// Empties the airport name list; it lives only while "center" is shown.
void free_airport_names(CentreScreenContext& ctx) {
  // Push and pop bring back whichever list the caller had current.
  kit::ListPush();
  kit::ListSelect(&ctx.airport_names);
  kit::ListFreeAll();
  kit::ListSave(&ctx.airport_names);
  kit::ListPop();
}

}  // namespace

void fill_centre_form(kit::Form* form, CentreFormData& data, CentreScreenContext& ctx) {
  // Reading the form first preserves what is not set below, such as the `sectors` handle.
  kit::FormGet(form, data);
  kit::ListPush();
  kit::ListSelect(&ctx.airport_names);
  kit::ListFreeAll();
  for (const PrimaryAirport& a : ctx.tables->airports) kit::ListAppend(name_of(a));
  for (int j = 0; j < centre_count; ++j) {
    const Centre& c = ctx.tables->centres[std::size_t(j)];
    CentreRow& row = data.rows[j];
    // Works on a copy because CentreRow is packed. Every row's cell receives the header of the
    // same name list, built once above.
    kit::ChoiceCell cell = row.airport;
    kit::ListSave(&cell.state.header);
    cell.selected = kit::ListNth(c.airport_index);  // none for an index outside the table
    row.airport = cell;
    row.min_north = shown(c.min_north);
    row.max_north = shown(c.max_north);
    row.min_east = shown(c.min_east);
    row.max_east = shown(c.max_east);
  }
  kit::ListSave(&ctx.airport_names);
  kit::ListPop();
  kit::FormPut(form, data);
}

// Needs the name list still filled, since a choice is turned back into an airport index by its
// node's position in that list.
void store_centre_form(kit::Form* form, CentreFormData& data, CentreScreenContext& ctx) {
  kit::FormGet(form, data);
  kit::ListPush();
  kit::ListSelect(&ctx.airport_names);
  for (int j = 0; j < centre_count; ++j) {
    Centre& c = ctx.tables->centres[std::size_t(j)];
    const CentreRow& row = data.rows[j];
    // A row without a choice (its index was outside the table) keeps the centre's airport.
    const int index = kit::ListIndexOf(row.airport.selected);
    if (index >= 0) c.airport_index = std::int16_t(index);
    c.min_east = grid(row.min_east);
    c.max_east = grid(row.max_east);
    c.min_north = grid(row.min_north);
    c.max_north = grid(row.max_north);
  }
  kit::ListPop();
}

int edit_control_centres(CentreScreenContext& ctx) {
  if (!ctx.tables) return 0;
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "center");
  if (!form) return 0;
  CentreFormData data{};
  fill_centre_form(form, data, ctx);
  // Cleared before the run, because `exit_sub` sets it while the form is running.
  ctx.sectors_changed = false;
  const int code = kit::FormRun(form);
  if (code == kit::kCompletionChanged) store_centre_form(form, data, ctx);
  kit::FormFree(form);
  // Comes after the store, which still looks up nodes in this list.
  free_airport_names(ctx);
  // Sector changes are already in the tables, so they are reported even when the form itself was
  // abandoned.
  return ctx.sectors_changed ? kit::kCompletionChanged : code;
}

// The procedures receive the address of `ctx`, so it must outlive their use.
void bind_centre_screen_procedures(CentreScreenContext& ctx) {
  bind_user_procedure("enter_sub", kit::FormProc(&enter_sub), &ctx);
  bind_user_procedure("exit_sub", kit::FormProc(&exit_sub), &ctx);
  bind_rows(ctx, std::make_integer_sequence<int, centre_count>{});
}

}  // namespace zav
