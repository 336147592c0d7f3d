// Conversions between an assignment record and the assignment editor's data record.
#include "careers/career_form.hpp"

#include "common/kept_value.hpp"

namespace zav {

// The order matters: the airport count bounds the destination, and the selected destination
// decides which runways are listed. Only then can the record's runway be placed among them.
CareerFormLists fill_career_form(CareerFormData& form, const CareerRecord& rec, int assignment,
                                 const AirportTable& airports, const CareerFormListSizes& sizes,
                                 int year, int kept_airports, int kept_runways) {
  form.assignment = std::int16_t(assignment);
  form.payload_lb = kg_to_lb(rec.payload_kg);
  form.weight_lb = kg_to_lb(rec.weight_kg);
  form.number = rec.number;

  CareerFormLists lists;
  lists.airports = fill_airport_list(airports, false);
  // Without an airport table the lists keep their old elements, so positions are bounded by the
  // old count.
  const int airport_count = lists.airports ? int(lists.airports->size()) : kept_airports;
  // The record counts aircraft from 1 and the list from 0: a stored 3 asks for position 2.
  // store_career_form adds the 1 back.
  lists.selected.aircraft = stepped_position(rec.aircraft - 1, sizes.aircraft);
  lists.selected.departure = stepped_position(rec.departure, airport_count);
  lists.selected.destination = stepped_position(rec.destination, airport_count);
  lists.selected.option = stepped_position(rec.option, sizes.option);

  // With no destination selected (-1) this yields an empty list, not nullopt, so the old runways
  // are cleared.
  lists.runways = fill_runway_list(airports, lists.selected.destination);
  const int runway_count = lists.runways ? int(lists.runways->size()) : kept_runways;
  lists.selected.runway = stepped_position(rec.runway, runway_count);

  form.date = {std::int16_t(year), rec.month, rec.day};
  form.time = {rec.hour, rec.minute, 0};
  // Bits 0 and 2 hold the two switches: 0x05 sets both, 0x04 only the second.
  form.switch1 = (rec.switches & 0x01) ? 1 : 0;
  form.switch2 = (rec.switches & 0x04) ? 1 : 0;
  return lists;
}

namespace {

// A list's stored index: kept while the list still selects what the fill selected for it.
template <class Raw>
Raw kept_position(Raw stored, int selected, int shown, int offset = 0) {
  // No selection or an unmoved one returns the stored value itself, which need not equal the
  // position the list showed for it. A moved one is converted: position 4 with offset 1 stores 5.
  if (selected < 0 || selected == shown) return stored;
  return Raw(selected + offset);
}

// The inverse of the fill: switch1 goes to bit 0 and switch2 to bit 2, so 1 and 1 give 0x05. The
// masks keep other bits of the form's bytes out.
std::uint8_t switches_of(const CareerFormData& form) {
  return std::uint8_t((form.switch1 & 1) | ((form.switch2 & 1) << 2));
}

}  // namespace

// `rec` must still hold the values the form was filled from, as each field is compared with its
// old content before being overwritten. With the default `shown` of -1 every list that has a
// selection counts as changed.
void store_career_form(const CareerFormData& form, const CareerSelections& selected,
                       CareerRecord& rec, const CareerSelections& shown) {
  // Both conversions are passed so that the pounds in the form can be compared with what the
  // stored kilograms show; only a changed figure is converted back.
  rec.payload_kg = kept_value(rec.payload_kg, form.payload_lb, kg_to_lb, lb_to_kg);
  rec.weight_kg = kept_value(rec.weight_kg, form.weight_lb, kg_to_lb, lb_to_kg);
  rec.number = form.number;
  rec.departure = kept_position(rec.departure, selected.departure, shown.departure);
  rec.destination = kept_position(rec.destination, selected.destination, shown.destination);
  rec.runway = kept_position(rec.runway, selected.runway, shown.runway);
  rec.option = kept_position(rec.option, selected.option, shown.option);
  rec.aircraft = kept_position(rec.aircraft, selected.aircraft, shown.aircraft, 1);
  // Only the low byte of each date and time field is stored. The year and the seconds have no
  // place in the record and are dropped.
  rec.month = std::int8_t(std::uint8_t(form.date.month));
  rec.day = std::int8_t(std::uint8_t(form.date.day));
  rec.hour = std::int8_t(std::uint8_t(form.time.hours));
  rec.minute = std::int8_t(std::uint8_t(form.time.minutes));
  // The switches byte shows two of its bits; the others are written as 0 once a switch changes.
  const auto shown_switches = [](std::uint8_t stored) { return std::uint8_t(stored & 0x05); };
  // A stored 0x0F shows as 0x05. If the form still gives 0x05 the byte stays 0x0F; with the first
  // switch turned off it becomes 0x04.
  rec.switches = kept_value(rec.switches, switches_of(form), shown_switches,
                            [](std::uint8_t typed) { return typed; });
}

// Takes the record's runway, not the one selected on screen, and places it in the new airport's
// list by the same rule as the fill. The record is not changed here.
RunwayRefresh refresh_runways(const AirportTable& airports, int destination_position,
                              int record_runway, int kept_runways) {
  RunwayRefresh r;
  r.runways = fill_runway_list(airports, destination_position);
  r.selected = stepped_position(record_runway, r.runways ? int(r.runways->size()) : kept_runways);
  return r;
}

}  // namespace zav
