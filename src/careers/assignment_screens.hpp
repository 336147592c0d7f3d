// The assignment screens: the number prompt "assnumber", the read-only view and the editor on
// "cfedit" with its three weather panels, and the procedures the editor's fields call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "careers/career_form.hpp"
#include "careers/career_record.hpp"
#include "kit/kit.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

#pragma pack(push, 1)
// The whole data buffer of "cfedit": the record's fields, then the handles of the three
// weather panels' sub-forms, which only the kit reads.
struct CareerFormBuffer {
  CareerFormData data;
  std::uint32_t weather[3];
};
#pragma pack(pop)
static_assert(sizeof(CareerFormBuffer) == 178);
static_assert(offsetof(CareerFormBuffer, data) == 0);
static_assert(offsetof(CareerFormBuffer, weather) == 166);

// What the editor's procedures work on: the command loop's record buffer, the airport
// database, and the editor form while edit_assignment runs.
struct CareerScreenContext {
  CareerRecord* record = nullptr;
  const AirportTable* airports = nullptr;
  kit::Form* editor = nullptr;
};

// Asks for an assignment number, showing `number`; what was typed is stored back whatever the
// completion, a number outside 1-96 as 1. Returns the completion.
int select_assignment(std::uint16_t& number);

// Shows `rec` (assignment `number`) until a key asks for another assignment or to leave:
// 0 leave, 20 previous, 21 next, 16 first, 17 last; any other code shows the record again.
int view_assignment(const CareerRecord& rec, int number, const AirportTable& airports, int year);

// Edits *ctx.record (assignment `number`) and stores it unless abandoned (-2 or 1). The
// weather panels write into *ctx.record as soon as they are left, also in an abandoned run.
int edit_assignment(CareerScreenContext& ctx, int number, int year);

// Today's year, for the date field.
int current_year();

// Binds the editor's UserProcedures to `ctx`, before the kit starts.
void bind_career_procedures(CareerScreenContext& ctx);

// The UserProcedures, under their names in the program's table.
namespace procs {
int enter_depweather(void* ctx, kit::Field* field, void* value, int mode);
int exit_depweather(void* ctx, kit::Field* field, void* value, int mode);
int enter_routeweather(void* ctx, kit::Field* field, void* value, int mode);
int exit_routeweather(void* ctx, kit::Field* field, void* value, int mode);
int enter_destweather(void* ctx, kit::Field* field, void* value, int mode);
int exit_destweather(void* ctx, kit::Field* field, void* value, int mode);
int listairports(void* ctx, kit::ListNode node, int unused, char* buf, int size);
int listrunways(void* ctx, int action, kit::ListNode* node, void* args);
}  // namespace procs

// A weather panel's sub-form from a block, and back. weather_from_panel returns 0 when stored,
// else the offset in WeatherFormData of the first altitude that does not fit (nothing stored).
void weather_to_panel(kit::Form* panel, const WeatherBlock& block);
int weather_from_panel(kit::Form* panel, WeatherBlock& block);

}  // namespace zav
