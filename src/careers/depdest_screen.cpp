// The "depdest" screen: the form's own lists filled with the airports, the request's positions
// selected in them, and the selections read back as positions.
#include "careers/depdest_screen.hpp"

#include <cstring>
#include <vector>

#include "careers/airport_lists.hpp"
#include "careers/depdest_form.hpp"
#include "kit/kit.hpp"

namespace zav {
namespace {

// A list slot of the form buffer as the kit's cell, and back (both are 28 packed bytes).
kit::ChoiceCell cell_of(const FormListSlot& slot) {
  kit::ChoiceCell c;
  std::memcpy(&c, &slot, sizeof c);
  return c;
}
void put_cell(FormListSlot& slot, const kit::ChoiceCell& c) {
  std::memcpy(&slot, &c, sizeof slot);
}
static_assert(sizeof(kit::ChoiceCell) == sizeof(FormListSlot));

// Inside ListPush ... ListPop: makes the slot's list current.
kit::ChoiceCell select_list(const FormListSlot& slot) {
  kit::ChoiceCell c = cell_of(slot);
  kit::ListSelect(&c.state.header);
  return c;
}

void fill_airports(FormListSlot& slot, const std::vector<AirportListEntry>& airports) {
  kit::ChoiceCell c = select_list(slot);
  kit::ListFreeAll();
  for (const AirportListEntry& e : airports) {
    char text[3 + 1 + 14 + 1];
    listairports(e.code, e.name, text);
    kit::ListAppend(text);
  }
  kit::ListSave(&c.state.header);
  put_cell(slot, c);
}

void select_position(FormListSlot& slot, int position) {
  kit::ChoiceCell c = select_list(slot);
  c.selected = kit::ListNth(position);
  put_cell(slot, c);
}

int selected_position(const FormListSlot& slot) {
  kit::ChoiceCell c = select_list(slot);
  return c.selected ? kit::ListIndexOf(c.selected) : -1;
}

int list_size(const FormListSlot& slot) {
  select_list(slot);
  return kit::ListCount();
}

}  // namespace

int ask_departure_destination(FlightPlanRequest& req, const AirportTable& airports) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "depdest");
  if (!form || kit::FormDataSize(form) != int(sizeof(DepDestFormData))) {
    kit::FormFree(form);
    return kit::kCompletionAbandoned;
  }
  DepDestFormData data{};
  kit::FormGet(form, data);

  kit::ListPush();
  // An empty database leaves the lists as they are: empty, so nothing is selected or stored.
  if (const auto list = fill_airport_list(airports, true)) {
    fill_airports(data.departure, *list);
    fill_airports(data.destination, *list);
  }
  const DepDestSelections at =
      fill_depdest_form(req, data, list_size(data.departure), list_size(data.aircraft));
  select_position(data.departure, at.departure);
  select_position(data.destination, at.destination);
  select_position(data.aircraft, at.aircraft);
  kit::ListPop();

  kit::FormPut(form, data);
  const int code = kit::FormRun(form);
  if (code != -2 && code != kit::kCompletionAbandoned) {
    kit::FormGet(form, data);
    kit::ListPush();
    const DepDestSelections chosen{selected_position(data.departure),
                                   selected_position(data.destination),
                                   selected_position(data.aircraft)};
    kit::ListPop();
    store_depdest_form(data, chosen, req);
  }
  kit::FormFree(form);
  return code;
}

}  // namespace zav
