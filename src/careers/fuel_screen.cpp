// The "fuel" screen: an event loop of its own around a form that is only displayed, since
// every key either steps the plan or leaves.
#include "careers/fuel_screen.hpp"

#include <string>

#include "careers/compare_screen.hpp"
#include "careers/flight_plan_report.hpp"
#include "careers/fuel_planner.hpp"
#include "kit/kit.hpp"
#include "screen/report_outcome.hpp"
#include "screen/keys.hpp"

namespace zav {
namespace {

inline constexpr int no_valid_type_message = 200;
inline constexpr int title_limit_on = 210;
inline constexpr int title_limit_off = 211;
inline constexpr int distance_doubtful_message = 365;
inline constexpr int flight_too_long_message = 366;
inline constexpr int payload_message = 286;

// The window title tells the state of the 300-knot switch, which the plan record cannot show.
// Without the messages the form's own title stays.
void show_switch(kit::Form* form, const std::string& form_title, bool limit300) {
  const char* title = kit::MessageText(limit300 ? title_limit_on : title_limit_off);
  kit::FormSetTitle(form, *title ? std::string_view(title) : std::string_view(form_title));
}

// The payload the plan is computed with, on the free line above the phases; the plan record
// has no field for it.
void show_payload(kit::Form* form, std::int32_t payload_lb) {
  const char* format = kit::MessageText(payload_message);
  if (!*format) return;
  kit::KitScreen().Put(kit::FormWindow(form), 4, 1, kit::FormatText(format, {payload_lb}),
                       kit::Role::Label);
}

}  // namespace

int plan_fuel(const FlightPlanRequest& req, std::string_view print_destination, bool form_feed,
              bool* limit300, bool distance_doubtful) {
  std::optional<FuelPlanState> st = start_fuel_plan(req);
  if (!st) {
    kit::MessageError(no_valid_type_message, kit::kCentre, kit::kCentre);
    return 0;
  }
  if (plan_too_long(req)) {
    kit::MessageError(flight_too_long_message, kit::kCentre, kit::kCentre,
                      {int(req.distance), int(kCruiseMinutesMax)});
    return 0;
  }
  if (distance_doubtful)
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, distance_doubtful_message,
                    {int(req.distance)});
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "fuel");
  if (!form || kit::FormDataSize(form) != int(sizeof(FlightPlanResult))) {
    kit::FormFree(form);
    return st->level;
  }
  const std::string form_title = form->title;
  kit::FormPut(form, st->shown);
  show_switch(form, form_title, st->limit300);
  kit::FormDisplay(form);
  show_payload(form, req.payload_lb);
  kit::Form* previous = kit::FormSetCurrent(form);
  // Only FormRun shows a form's help line; this screen never runs its form.
  kit::default_entry_proc(nullptr, form->def.help);

  for (;;) {
    const int action = kit::KeyWait();
    if (action == view_key) {
      show_plan_comparison(st->request);
      kit::default_entry_proc(nullptr, form->def.help);
      continue;
    }
    const FuelPlanStep step = fuel_plan_action(*st, action);
    if (!step.keep_running) break;
    if (!step.changed) continue;
    kit::FormPut(form, st->shown);
    show_switch(form, form_title, st->limit300);
    kit::FormRedraw();
    show_payload(form, req.payload_lb);
  }

  kit::FormSetCurrent(previous);
  kit::FormFree(form);  // closes its window as well
  kit::default_entry_proc(nullptr, "");

  if (limit300) *limit300 = st->limit300;
  const int printed = print_flight_plan(
      st->shown, req.payload_lb, print_destination, form_feed,
      [](int n) { return std::string(kit::MessageText(n)); },
      [] { return kit::MessageAsk(flight_plan_question, kit::kCentre, kit::kCentre, 0, 0, -1); });
  // Said as the route report says it, naming the destination.
  if (printed == 1 || printed == flight_plan_not_written)
    show_report_outcome(print_destination, printed == 1);
  return st->level;
}

}  // namespace zav
