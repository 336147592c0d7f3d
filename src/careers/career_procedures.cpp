// The editor's UserProcedures: the weather panels read from and written to the record buffer
// as the cursor enters and leaves them, the airport lists' display text, and the runway list
// that follows the destination.
#include <cstring>
#include <optional>

#include "careers/assignment_screens.hpp"
#include "careers/list_slots.hpp"
#include "careers/weather_form.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

// Binds the assignment form to the record through procedures registered by name, all sharing one
// CareerScreenContext passed by pointer, which must stay alive while they can be called. Entering
// a weather field converts one of the record's three blocks into its sub-form; leaving it converts
// back and commits only when the conversion returns 0. The enter and exit pairs differ just in the
// member pointer they hand on. The runway procedure instead takes the whole form buffer, rebuilds
// one list slot in it and puts the buffer back.
constexpr int kAltitudeTooHigh = 201;

CareerScreenContext* context(void* ctx) {
  return static_cast<CareerScreenContext*>(ctx);
}

// The data size is the only test of the form's kind, and it has to match before FormGet or FormPut
// moves a WeatherFormData.
bool is_panel(kit::Form* panel) {
  return panel && kit::FormDataSize(panel) == int(sizeof(WeatherFormData));
}

// The sub-form of a weather field, titled after the field.
kit::Form* panel_of(kit::Field* field) {
  kit::Form* panel = kit::FieldSubForm(field);
  if (!is_panel(panel)) return nullptr;
  if (!field->def.text.empty()) kit::FormSetTitle(panel, field->def.text);
  return panel;
}

int enter_weather(void* ctx, kit::Field* field, WeatherBlock CareerRecord::*block) {
  CareerScreenContext* c = context(ctx);
  kit::Form* panel = panel_of(field);
  if (c && c->record && panel) weather_to_panel(panel, c->record->*block);
  return 0;
}

// Refuses a panel whose altitude does not fit: the message names the value, and the panel
// opens again on that field.
int exit_weather(void* ctx, kit::Field* field, int mode, WeatherBlock CareerRecord::*block) {
  CareerScreenContext* c = context(ctx);
  kit::Form* panel = panel_of(field);
  if (!c || !c->record || !panel) return mode;
  // Converts into a copy that starts as the record's block, so a refused panel leaves the record
  // untouched and whatever the conversion does not write keeps its value.
  WeatherBlock b = c->record->*block;
  const int bad = weather_from_panel(panel, b);
  if (bad == 0) {
    c->record->*block = b;
    return mode;
  }
  WeatherFormData w{};
  kit::FormGet(panel, w);
  std::int32_t feet;
  // A nonzero result is used as the byte offset of the refused 32-bit value within
  // WeatherFormData; memcpy reads it without relying on alignment.
  std::memcpy(&feet, reinterpret_cast<const std::uint8_t*>(&w) + bad, sizeof feet);
  kit::MessageError(kAltitudeTooHigh, kit::kCentre, kit::kCentre, {long(feet)});
  // Form fields carry the same data offsets, so the offset that located the value also finds the
  // field to return to.
  for (int i = 0; i < kit::FormFieldCount(panel); ++i)
    if (kit::FormField(panel, i)->offset == bad) kit::FormSetCurrentField(panel, i);
  return -1;
}

}  // namespace

void weather_to_panel(kit::Form* panel, const WeatherBlock& block) {
  if (!is_panel(panel)) return;
  WeatherFormData w{};
  kit::FormGet(panel, w);
  const int condition = weather_to_form(block, w);
  slot_select(w.conditions, condition);
  kit::FormPut(panel, w);
  // The first layer's lower bound is the surface unless the record says otherwise: the field is
  // on show (over the word "surface") only for a bound that is not 0.
  for (int i = 0; i < kit::FormFieldCount(panel); ++i) {
    kit::Field* f = kit::FormField(panel, i);
    if (f->offset != int(offsetof(WeatherFormData, wind1_lower_ft))) continue;
    if (block.wind[0].lower != 0)
      f->flags &= std::uint16_t(~kit::kFieldHidden);
    else
      f->flags |= kit::kFieldHidden;
  }
}

int weather_from_panel(kit::Form* panel, WeatherBlock& block) {
  if (!is_panel(panel)) return 0;
  WeatherFormData w{};
  kit::FormGet(panel, w);
  // Only a condition the user chose is stored: one passed through keeps the stored value, also
  // one outside the list that the panel cannot show.
  return weather_from_form(w, slot_chosen(w.conditions) ? slot_position(w.conditions) : -1, block);
}

namespace procs {

int enter_depweather(void* ctx, kit::Field* field, void*, int) {
  return enter_weather(ctx, field, &CareerRecord::departure_weather);
}
int exit_depweather(void* ctx, kit::Field* field, void*, int mode) {
  return exit_weather(ctx, field, mode, &CareerRecord::departure_weather);
}
int enter_routeweather(void* ctx, kit::Field* field, void*, int) {
  return enter_weather(ctx, field, &CareerRecord::route_weather);
}
int exit_routeweather(void* ctx, kit::Field* field, void*, int mode) {
  return exit_weather(ctx, field, mode, &CareerRecord::route_weather);
}
int enter_destweather(void* ctx, kit::Field* field, void*, int) {
  return enter_weather(ctx, field, &CareerRecord::destination_weather);
}
int exit_destweather(void* ctx, kit::Field* field, void*, int mode) {
  return exit_weather(ctx, field, mode, &CareerRecord::destination_weather);
}

int listairports(void*, kit::ListNode node, int, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  const std::string_view name = kit::ListNodeData(node);
  return zav::listairports(kit::ListNodeText(node),
                           name.empty() ? std::nullopt : std::optional<std::string_view>(name),
                           std::span<char>(buf, std::size_t(size)));
}

// The destination changed to *node: the runway list becomes that airport's, with the record's
// runway selected (or the last one, when it has fewer).
int listrunways(void* ctx, int action, kit::ListNode* node, void*) {
  CareerScreenContext* c = context(ctx);
  if (!c || !c->editor || !c->record || !c->airports || !node) return action;
  if (kit::FormDataSize(c->editor) != int(sizeof(CareerFormBuffer))) return action;
  // The slot helpers work on the kit's current list, so the caller's is saved here and restored by
  // ListPop. Every early return stands before this line, which keeps the pair balanced.
  kit::ListPush();
  CareerFormBuffer buf{};
  kit::FormGet(c->editor, buf);
  const kit::ListNode destination = *node;
  FormListSlot dest = buf.data.destination;
  // The new node goes into a copy of the slot, so the airport position follows the node passed in,
  // whatever selection the buffer still holds.
  dest.selected = destination;
  const RunwayRefresh r = refresh_runways(*c->airports, slot_position(dest), c->record->runway,
                                          slot_count(buf.data.runway));
  // Without a new runway list the old entries stay, but the selection is still set.
  if (r.runways) slot_fill(buf.data.runway, *r.runways);
  slot_select(buf.data.runway, r.selected);
  kit::FormPut(c->editor, buf);
  kit::ListPop();
  kit::FormRedraw();
  return action;
}

}  // namespace procs

void bind_career_procedures(CareerScreenContext& ctx) {
  bind_user_procedure("enter_depweather", kit::FieldProc(&procs::enter_depweather), &ctx);
  bind_user_procedure("exit_depweather", kit::FieldProc(&procs::exit_depweather), &ctx);
  bind_user_procedure("enter_routeweather", kit::FieldProc(&procs::enter_routeweather), &ctx);
  bind_user_procedure("exit_routeweather", kit::FieldProc(&procs::exit_routeweather), &ctx);
  bind_user_procedure("enter_destweather", kit::FieldProc(&procs::enter_destweather), &ctx);
  bind_user_procedure("exit_destweather", kit::FieldProc(&procs::exit_destweather), &ctx);
  bind_user_procedure("listairports", kit::DisplayProc(&procs::listairports), &ctx);
  bind_user_procedure("listrunways", kit::ListProc(&procs::listrunways), &ctx);
}

}  // namespace zav
