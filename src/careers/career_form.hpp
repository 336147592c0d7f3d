// The assignment editor's data record (form "cfedit") and the conversions between it and a
// career record. The kit's list handles are the screen's business: these conversions work with
// the 0-based positions of the selected list elements.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "careers/airport_lists.hpp"
#include "careers/career_record.hpp"
#include "careers/form_types.hpp"
#include "careers/units.hpp"

namespace zav {

#pragma pack(push, 1)
struct CareerFormData {
  std::int16_t assignment;  // 1-96
  FormListSlot departure;
  FormListSlot destination;
  FormListSlot aircraft;
  std::int32_t payload_lb;
  FormDate date;  // current year, month, day
  FormTime time;  // hour, minute, 0
  std::int16_t number;
  FormListSlot runway;
  std::int32_t weight_lb;
  FormListSlot option;
  std::uint8_t switch1;
  std::uint8_t switch2;
};
#pragma pack(pop)

static_assert(sizeof(CareerFormData) == 166);
static_assert(offsetof(CareerFormData, assignment) == 0);
static_assert(offsetof(CareerFormData, departure) == 2);
static_assert(offsetof(CareerFormData, destination) == 30);
static_assert(offsetof(CareerFormData, aircraft) == 58);
static_assert(offsetof(CareerFormData, payload_lb) == 86);
static_assert(offsetof(CareerFormData, date) == 90);
static_assert(offsetof(CareerFormData, time) == 96);
static_assert(offsetof(CareerFormData, number) == 102);
static_assert(offsetof(CareerFormData, runway) == 104);
static_assert(offsetof(CareerFormData, weight_lb) == 132);
static_assert(offsetof(CareerFormData, option) == 136);
static_assert(offsetof(CareerFormData, switch1) == 164);
static_assert(offsetof(CareerFormData, switch2) == 165);

// The form's field numbers of the three weather panels.
inline constexpr int departure_weather_field = 13;
inline constexpr int route_weather_field = 14;
inline constexpr int destination_weather_field = 15;

// 0-based positions of the selected element of each list; -1 when the list is empty. As the
// positions a fill showed, `chosen_in_list` marks a list the user has chosen in since.
inline constexpr int chosen_in_list = -2;
struct CareerSelections {
  int departure = -1;
  int destination = -1;
  int aircraft = -1;
  int runway = -1;
  int option = -1;
};

// What the screen puts into the form's lists besides the plain fields.
struct CareerFormLists {
  std::optional<std::vector<AirportListEntry>> airports;  // both airport lists; nullopt: keep
  std::optional<std::vector<std::string>> runways;        // nullopt: keep
  CareerSelections selected;
};

// Sizes of the lists whose entries the form itself defines.
struct CareerFormListSizes {
  int aircraft = 5;
  int option = 1;
};

// record -> form: fills the plain fields of `form` (lists untouched) and returns the list
// contents and the positions to select. `year` is today's year. When the airport table is
// empty the lists keep what they hold and the airport sizes are taken from `kept_airports`
// and `kept_runways`.
CareerFormLists fill_career_form(CareerFormData& form, const CareerRecord& rec, int assignment,
                                 const AirportTable& airports, const CareerFormListSizes& sizes,
                                 int year, int kept_airports = 0, int kept_runways = 0);

// form -> record: the plain fields and the selected positions. `rec` still holds what the form was
// filled from and `shown` the positions the fill selected: a field or list that still shows what
// the fill put there keeps its stored value, so an unchanged edit stores the record as it was. A
// list without a selection (-1) leaves its record field as it was. A list the user chose in
// (`chosen_in_list` in `shown`) stores its selection, even the entry the fill showed for a stored
// value outside the list. The weather blocks are not touched.
void store_career_form(const CareerFormData& form, const CareerSelections& selected,
                       CareerRecord& rec, const CareerSelections& shown = {});

// The runway refresh when the destination changes while the editor runs: the runways of the
// airport at `destination_position` and the position of the record's runway among them.
struct RunwayRefresh {
  std::optional<std::vector<std::string>> runways;  // nullopt: the list is left as it is
  int selected = -1;
};
RunwayRefresh refresh_runways(const AirportTable& airports, int destination_position,
                              int record_runway, int kept_runways = 0);

}  // namespace zav
