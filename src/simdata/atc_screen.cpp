// The ATC frequency view: the data gathered from the primary airports and centres, and the
// browse of its two lists.
#include "simdata/atc_screen.hpp"


#include "kit/kit.hpp"
#include "screen/browse.hpp"

namespace zav {

namespace {

constexpr int kEnrouteField = 11;
constexpr int kRunwayField = 12;

// One step of a list's viewer; the current row follows the first shown one.
void scroll(kit::TableState& s, int code) {
  s.top = browse_top(s.top, s.rows, s.visible, code);
  s.current = s.top;
}

// The current list shows its row bar, the other one does not.
void mark_current(kit::Field* lists[2], int current) {
  for (int i = 0; i < 2; ++i) {
    if (!lists[i]) continue;
    if (i == current)
      lists[i]->flags &= std::uint16_t(~kit::kFieldNoBar);
    else
      lists[i]->flags |= kit::kFieldNoBar;
  }
}

void browse(kit::Form* form) {
  kit::Field* lists[2] = {kit::FormField(form, kEnrouteField), kit::FormField(form, kRunwayField)};
  int current = 0;
  mark_current(lists, current);
  kit::FormRedraw();
  for (;;) {
    kit::Event ev;
    const int kind = kit::EventGet(ev);
    int code = kit::key::Nothing;
    if (kind == kit::kEventKey) {
      code = ev.code;
    } else if (kind == kit::kEventMouse && ev.button == 1) {
      for (int i = 0; i < 2; ++i) {
        if (!lists[i] || !kit::FieldRect(lists[i]).Contains(ev.row, ev.col)) continue;
        current = i;
        kit::TableState copy = *kit::ListFieldState(lists[i]);
        const int row = kit::ListFieldMouse(lists[i], copy, ev);
        const int was = kit::ListFieldState(lists[i])->current;
        if (row > was) code = kit::key::PageDown;
        if (row >= 0 && row < was) code = kit::key::PageUp;
      }
    } else if (kind == kit::kEventMouse && ev.button == 2) {
      code = kit::key::Leave;
    }
    if (code == kit::key::Leave) break;
    if (code == kit::key::Next || code == kit::key::Right || code == kit::key::Previous)
      current = 1 - current;
    if (lists[current]) scroll(*kit::ListFieldState(lists[current]), code);
    mark_current(lists, current);
    kit::FormRedraw();
  }
}

}  // namespace

bool show_atc_frequencies(SimulatorTables& simulator, int departure, int destination,
                          std::string_view departure_text, std::string_view destination_text,
                          std::span<const AtcRoutePoint> route, AtcFrequencyData& data) {
  SceneryLookup& scenery = simulator.scenery;
  const AtcVariation variation = [&scenery](int east, int north) {
    return scenery.lookup_variation(east, north);
  };
  if (!atc_frequency_fill(data, simulator.airports, simulator.centres, departure, destination,
                          departure_text, destination_text, route, variation))
    return false;
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "ATCFREQ");
  if (!form) return true;
  if (kit::FormDataSize(form) != int(sizeof data)) {  // a library whose form does not fit
    kit::FormFree(form);
    return true;
  }
  kit::FormPut(form, data);
  run_browsed_form(form, browse);
  return true;
}

}  // namespace zav
