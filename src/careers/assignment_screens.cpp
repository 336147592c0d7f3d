// The assignment prompt, view and editor: each fills its form from the record, runs it through
// the kit, and (the editor) stores the form back into the record.
#include "careers/assignment_screens.hpp"

#include <ctime>

#include "careers/assignment_browse.hpp"
#include "careers/list_slots.hpp"

namespace zav {
namespace {

constexpr int kViewHelp = 220;

// The completions after which edit_assignment leaves the form's contents unstored.
bool abandoned(int completion) {
  return completion == -2 || completion == 1;
}

// "cfedit" with the layout of CareerFormBuffer; null when the library lacks it or its fields
// do not match.
kit::Form* load_career_form() {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "cfedit");
  // The form's data is exchanged as one packed struct, so a form of another size must not get as
  // far as FormGet or FormPut.
  if (form && kit::FormDataSize(form) != int(sizeof(CareerFormBuffer))) {
    kit::FormFree(form);
    form = nullptr;
  }
  return form;
}

// The record into the form: the plain fields, the airport and runway lists, the selections.
// Returns the positions selected, which the store compares with what the lists select then.
CareerSelections put_record(kit::Form* form, const CareerRecord& rec, int number, const AirportTable& airports,
                int year) {
  CareerFormBuffer buf{};
  // Read first because the buffer also carries the list slots and sub-form handles the form
  // already holds. Putting back a zeroed buffer would wipe them.
  kit::FormGet(form, buf);
  CareerFormData& d = buf.data;
  const CareerFormListSizes sizes{slot_count(d.aircraft), slot_count(d.option)};
  // The slot counts are taken before any list is refilled; the departure and runway counts matter
  // only when the airport table is empty and the lists keep their contents.
  const CareerFormLists lists = fill_career_form(d, rec, number, airports, sizes, year,
                                                 slot_count(d.departure), slot_count(d.runway));
  if (lists.airports) {
    slot_fill(d.departure, *lists.airports);
    slot_fill(d.destination, *lists.airports);
  }
  if (lists.runways) slot_fill(d.runway, *lists.runways);
  // Selected after the filling, since the positions refer to the new contents.
  slot_select(d.departure, lists.selected.departure);
  slot_select(d.destination, lists.selected.destination);
  slot_select(d.aircraft, lists.selected.aircraft);
  slot_select(d.runway, lists.selected.runway);
  slot_select(d.option, lists.selected.option);
  kit::FormPut(form, buf);
  return lists.selected;
}

CareerSelections selections(CareerFormData& d) {
  CareerSelections s;
  s.departure = slot_position(d.departure);
  s.destination = slot_position(d.destination);
  s.aircraft = slot_position(d.aircraft);
  s.runway = slot_position(d.runway);
  s.option = slot_position(d.option);
  return s;
}

// The positions the fill showed, with the lists the user has chosen in marked as such.
CareerSelections chosen(const CareerFormData& d, CareerSelections shown) {
  if (slot_chosen(d.departure)) shown.departure = chosen_in_list;
  if (slot_chosen(d.destination)) shown.destination = chosen_in_list;
  if (slot_chosen(d.aircraft)) shown.aircraft = chosen_in_list;
  if (slot_chosen(d.runway)) shown.runway = chosen_in_list;
  if (slot_chosen(d.option)) shown.option = chosen_in_list;
  return shown;
}

// Any panel other than 13 and 14 gets the destination block.
const WeatherBlock& panel_block(const CareerRecord& rec, int panel) {
  if (panel == departure_weather_field) return rec.departure_weather;
  if (panel == route_weather_field) return rec.route_weather;
  return rec.destination_weather;
}

}  // namespace

int select_assignment(std::uint16_t& number) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "assnumber");
  if (!form) return kit::kCompletionAbandoned;
  std::int16_t value = std::int16_t(number);
  kit::FormPut(form, value);
  const int code = kit::FormRun(form);
  // Read back before the form is freed, and without looking at the completion. The value is
  // checked while still signed, so 0, -5 and 97 all become 1.
  kit::FormGet(form, value);
  kit::FormFree(form);
  number = std::uint16_t(value >= 1 && value <= career_assignments ? value : 1);
  return code;
}

int view_assignment(const CareerRecord& rec, int number, const AirportTable& airports, int year) {
  kit::Form* form = load_career_form();
  if (!form) return 0;
  put_record(form, rec, number, airports, year);
  kit::default_entry_proc(nullptr, kit::MessageText(kViewHelp));
  int panel = destination_weather_field;
  int code = 0;
  do {
    kit::FormSetCurrentField(form, panel);
    kit::Form* shown = nullptr;
    for (int p = departure_weather_field; p <= destination_weather_field; ++p) {
      kit::Field* field = kit::FormField(form, p);
      kit::Form* sub = kit::FieldSubForm(field);
      if (!sub) continue;
      // The filled square in front of a weather field marks the panel on show.
      kit::FormFlagWord(sub) = p == panel ? 1 : 0;
      if (p != panel) continue;
      if (!field->def.text.empty()) kit::FormSetTitle(sub, field->def.text);
      weather_to_panel(sub, panel_block(rec, p));
      shown = sub;
    }
    kit::FormDisplay(form);
    kit::Form* previous = kit::FormSetCurrent(form);
    kit::FormRedraw();
    kit::FormSetCurrent(previous);
    const int sub_window = shown ? kit::FormDisplay(shown) : 0;
    if (sub_window) {
      // The panel is only shown here: the keys and the description stay those of browsing,
      // on the bottom line, below the panel's frame.
      kit::KitScreen().HelpKeys(kit::KitLibrary()->Text("view_keys", "Esc Back"));
      kit::default_entry_proc(nullptr, kit::MessageText(kViewHelp));
    }

    kit::Event ev;
    code = kit::KeyWait(&ev);
    panel = step_weather_panel(panel, code);
    if (ev.kind == kit::kEventMouse) {
      const int panel_rows[3] = {kit::FieldRect(kit::FormField(form, 13)).row,
                                 kit::FieldRect(kit::FormField(form, 14)).row,
                                 kit::FieldRect(kit::FormField(form, 15)).row};
      const ViewMouse m = view_mouse_action(
          ev.button, ev.row, kit::FieldRect(kit::FormField(form, 0)).row, panel_rows, panel);
      code = m.code;
      panel = m.panel;
    }
    if (sub_window) kit::WindowClose(sub_window);
  } while (view_continues(code));
  kit::WindowClose(kit::FormWindow(form));
  kit::FormFree(form);
  kit::default_entry_proc(nullptr, {});
  return code;
}

int edit_assignment(CareerScreenContext& ctx, int number, int year) {
  if (!ctx.record || !ctx.airports) return kit::kCompletionAbandoned;
  kit::Form* form = load_career_form();
  if (!form) return kit::kCompletionAbandoned;
  ctx.editor = form;
  const CareerSelections shown = put_record(form, *ctx.record, number, *ctx.airports, year);
  const int code = kit::FormRun(form);
  if (!abandoned(code)) {
    CareerFormBuffer buf{};
    kit::FormGet(form, buf);
    store_career_form(buf.data, selections(buf.data), *ctx.record, chosen(buf.data, shown));
  }
  ctx.editor = nullptr;
  kit::FormFree(form);
  return code;
}

int current_year() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r returns null when the time cannot be converted; otherwise tm_year counts from
  // 1900, so 95 means 1995.
  if (!localtime_r(&now, &local)) return 1970;
  return local.tm_year + 1900;
}

}  // namespace zav
