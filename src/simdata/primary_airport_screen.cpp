// The primary-airport editor on the kit: the choice list, the fill and store of "primairports",
// and the procedures of its runway table and runway-name list.
#include "simdata/primary_airport_screen.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/kept_value.hpp"
#include "kit/kit.hpp"
#include "screen/procedures.hpp"
#include "simdata/frequency.hpp"

namespace zav {
namespace {

constexpr int kDeleteOneName = 16;
constexpr int kDeleteMarkedNames = 17;
constexpr int kTooManyNames = 430;
constexpr int kGridBias = 16384;
constexpr std::size_t kInputBuffer = 80;

PrimaryAirportScreen* screen_of(void* ctx) {
  return static_cast<PrimaryAirportScreen*>(ctx);
}

bool abandoned(int completion) {
  return (completion & kit::kCompletionAbandoned) != 0;
}

// A form whose data has the layout of the program's record; null otherwise.
kit::Form* load_form(std::string_view name, std::size_t size) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), name);
  if (form && kit::FormDataSize(form) != int(size)) {
    kit::FormFree(form);
    form = nullptr;
  }
  return form;
}

std::string_view text_of(const char* field, std::size_t width) {
  return std::string_view(field, strnlen(field, width));
}

// Copies at most width - 1 characters and zero-fills the rest of the field.
void set_text(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

// Makes the cell's list current (creating one for a cell that has none) and empties it.
void select_cell_list(kit::ChoiceCell& cell) {
  kit::ListHeader h = cell.state.header;
  kit::ListSelect(&h);
  cell.state.header = h;
}

void save_cell_list(kit::ChoiceCell& cell) {
  kit::ListHeader h = cell.state.header;
  kit::ListSave(&h);
  cell.state.header = h;
}

void clear_list() {
  while (kit::ListNode n = kit::ListFirst()) kit::ListDelete(n);
}

// A text field back into its record field: kept byte for byte (bytes after the terminator
// included) while it shows what the record holds.
void store_text(char* field, std::size_t width, std::string_view shown, std::size_t shown_width) {
  if (text_of(field, std::min(width, shown_width)) == shown) return;
  set_text(field, width, shown);
}

// The editor shows positions with four decimals and headings with one.
constexpr SameAtDecimals same_position{4};
constexpr SameAtDecimals same_heading{1};

std::uint16_t kept_frequency(std::uint16_t stored, std::uint16_t shown) {
  return kept_value(stored, int(shown), decode_frequency, encode_frequency);
}

// A position and its heading, as "primairports" shows them, back into the record's Position.
// `before` is what the form was filled from: an unchanged value stays as stored.
Position kept_position(const Position& before, float north, float east, float heading,
                       const PositionVariation& variation) {
  Position p;
  p.north = kept_value(
      before.north, double(north), shown_position,
      [](double v) { return stored_position(float(v)); }, same_position);
  p.east = kept_value(
      before.east, double(east), shown_position, [](double v) { return stored_position(float(v)); },
      same_position);
  const float shown_e = shown_position(before.east), shown_n = shown_position(before.north);
  p.heading = kept_value(
      before.heading, double(heading),
      [&](std::int16_t h) {
        return double(shown_heading(h, int(shown_e), int(shown_n), variation));
      },
      [&](double v) { return stored_heading(float(v), int(east), int(north), variation); },
      same_heading);
  return p;
}

// "selectprim": sets the selected index unless the choice is cancelled. 0, 1 or -1.
int choose_airport(SimulatorTables& tables) {
  kit::Form* form = load_form("selectprim", sizeof(kit::ChoiceCell));
  if (!form) return -1;
  tables.selected_airport = std::clamp(tables.selected_airport, 0, primary_airport_count - 1);
  kit::ChoiceCell cell{};
  kit::FormGet(form, cell);
  kit::ListPush();
  select_cell_list(cell);
  clear_list();
  for (const PrimaryAirport& a : tables.airports)
    kit::ListInsert(0, text_of(a.code, 3), text_of(a.name, sizeof a.name));
  save_cell_list(cell);
  cell.selected = kit::ListNth(tables.selected_airport);
  kit::ListPop();
  kit::FormPut(form, cell);
  int result = 1;
  if (!abandoned(kit::FormRun(form))) {
    kit::FormGet(form, cell);
    kit::ListPush();
    select_cell_list(cell);
    const int position = kit::ListIndexOf(cell.selected);
    kit::ListPop();
    if (position >= 0 && position < primary_airport_count) tables.selected_airport = position;
    result = 0;
  }
  kit::FormFree(form);
  return result;
}

kit::Form* runway_form(kit::Field* field) {
  kit::Form* sub = kit::FieldSubForm(field);
  return sub && kit::FormDataSize(sub) == int(sizeof(RunwayFormData)) ? sub : nullptr;
}

}  // namespace

double PrimaryAirportScreen::variation_at(int east, int north) {
  if (variation) return variation(east, north);
  return tables ? tables->scenery.lookup_variation(east, north) : 0.0;
}

PositionVariation PrimaryAirportScreen::variation_function() {
  return [this](int east, int north) { return variation_at(east, north); };
}

void fill_primary_airport_form(kit::Form* form, PrimaryAirportFormData& data,
                               const PrimaryAirport& rec, const PositionVariation& variation) {
  kit::FormGet(form, data);
  set_text(data.foreign_name, sizeof data.foreign_name,
           text_of(rec.foreign_name, sizeof rec.foreign_name));
  const Position first = rec.first_position, second = rec.second_position;
  data.first_north = shown_position(first.north);
  data.first_east = shown_position(first.east);
  data.first_heading =
      shown_heading(first.heading, int(data.first_east), int(data.first_north), variation);
  data.second_north = shown_position(second.north);
  data.second_east = shown_position(second.east);
  data.second_heading =
      shown_heading(second.heading, int(data.second_east), int(data.second_north), variation);
  data.height_ft = shown_height(rec.height);
  const std::uint16_t words[5] = {rec.frequency_1, rec.frequency_2, rec.frequency_3,
                                  rec.frequency_4, rec.frequency_5};
  for (int i = 0; i < 5; ++i) data.frequency[i] = std::uint16_t(decode_frequency(words[i]));
  set_text(data.code, sizeof data.code, text_of(rec.code, 3));
  set_text(data.name, sizeof data.name, text_of(rec.name, sizeof rec.name));

  kit::ChoiceCell names = data.runway_names;
  kit::ListPush();
  select_cell_list(names);
  clear_list();
  const int count = std::clamp<int>(rec.runway_name_count, 0, max_runway_names);
  for (int i = 0; i < count; ++i) kit::ListAppend(text_of(rec.runway_names[i], 3));
  save_cell_list(names);
  names.selected = kit::ListFirst();
  kit::ListPop();
  data.runway_names = names;

  if (kit::Form* sub = kit::FormFromHandle(data.runways))
    kit::FormFlagWord(sub) = rec.runway_entry_count != 0 ? 1 : 0;
  kit::FormPut(form, data);
}

void store_primary_airport_form(kit::Form* form, PrimaryAirportFormData& data, PrimaryAirport& rec,
                                const PositionVariation& variation) {
  kit::FormGet(form, data);
  // `rec` still holds what the form was filled from: every field that shows it unchanged keeps
  // its stored bytes, so an accepted edit changes only what was typed.
  store_text(rec.foreign_name, sizeof rec.foreign_name,
             text_of(data.foreign_name, sizeof data.foreign_name), sizeof data.foreign_name);
  rec.first_position = kept_position(rec.first_position, data.first_north, data.first_east,
                                     data.first_heading, variation);
  rec.second_position = kept_position(rec.second_position, data.second_north, data.second_east,
                                      data.second_heading, variation);
  rec.height = kept_value(rec.height, data.height_ft, shown_height, stored_height);
  rec.frequency_1 = kept_frequency(rec.frequency_1, data.frequency[0]);
  rec.frequency_2 = kept_frequency(rec.frequency_2, data.frequency[1]);
  rec.frequency_3 = kept_frequency(rec.frequency_3, data.frequency[2]);
  rec.frequency_4 = kept_frequency(rec.frequency_4, data.frequency[3]);
  rec.frequency_5 = kept_frequency(rec.frequency_5, data.frequency[4]);
  store_text(rec.code, sizeof rec.code, text_of(data.code, 3), 3);
  store_text(rec.name, sizeof rec.name, text_of(data.name, sizeof data.name), sizeof data.name);

  kit::ChoiceCell names = data.runway_names;
  kit::ListPush();
  select_cell_list(names);
  int count = 0;
  while (kit::ListNode n = kit::ListFirst()) {
    if (count < max_runway_names) store_text(rec.runway_names[count++], 4, kit::ListNodeText(n), 3);
    kit::ListDelete(n);
  }
  rec.runway_name_count = std::int16_t(count);
  save_cell_list(names);
  kit::ListPop();
}

int edit_primary_airport(PrimaryAirportScreen& screen) {
  if (!screen.tables) return -1;
  SimulatorTables& tables = *screen.tables;
  const int chosen = choose_airport(tables);
  if (chosen != 0) return chosen;

  kit::Form* form = load_form("primairports", sizeof(PrimaryAirportFormData));
  if (!form) return -1;
  PrimaryAirport& target = tables.airports[std::size_t(tables.selected_airport)];
  PrimaryAirport work = target;
  screen.selected = &work;
  const PositionVariation variation = screen.variation_function();
  PrimaryAirportFormData data{};
  fill_primary_airport_form(form, data, work, variation);
  const int completion = kit::FormRun(form);
  int result = -2;
  if (!abandoned(completion) && (completion & kit::kCompletionChanged)) {
    store_primary_airport_form(form, data, work, variation);
    target = work;
    result = 0;
  }
  screen.selected = nullptr;
  kit::FormFree(form);
  return result;
}

namespace {

bool runway_row_empty(const RunwayFormRow& r) {
  return text_of(r.name, 3).find_first_not_of(' ') == std::string_view::npos && r.heading == 0.0f &&
         r.frequency == 0 && r.length_ft == 0 && r.north == 0 && r.east == 0;
}

// A runway row back into the entry `e` it was filled from: what the row still shows as filled
// keeps the entry's stored value.
void store_runway_row(const RunwayFormRow& row, RunwayEntry& e,
                      const PositionVariation& variation) {
  store_text(e.name, sizeof e.name, text_of(row.name, 3), 3);
  const std::int16_t shown_north = std::int16_t(e.north + kGridBias);
  const std::int16_t shown_east = std::int16_t(e.east + kGridBias);
  e.heading = kept_value(
      e.heading, double(row.heading),
      [&](std::int16_t h) { return double(shown_heading(h, shown_east, shown_north, variation)); },
      [&](double v) { return stored_heading(float(v), row.east, row.north, variation); },
      same_heading);
  e.north = std::int16_t(row.north - kGridBias);
  e.east = std::int16_t(row.east - kGridBias);
  e.frequency = kept_frequency(e.frequency, row.frequency);
  e.length_m = kept_value(e.length_m, row.length_ft, feet_of_metres, metres_of_feet);
}

}  // namespace

namespace procs {

int enter_atcrunway(void* ctx, kit::Field* field, void*, int) {
  PrimaryAirportScreen* screen = screen_of(ctx);
  kit::Form* sub = runway_form(field);
  if (!screen || !screen->selected || !sub) return 0;
  const PrimaryAirport& rec = *screen->selected;
  RunwayFormData d{};
  kit::FormGet(sub, d);
  const int rows = std::clamp<int>(rec.runway_entry_count, 0, kRunwayFormRows);
  d.rows = std::uint16_t(rows);
  const PositionVariation variation = screen->variation_function();
  for (int i = 0; i < kRunwayFormRows; ++i) {
    RunwayFormRow& row = d.row[i];
    row = RunwayFormRow{};  // rows past the last start empty when the user adds one
    if (i >= rows) continue;
    const RunwayEntry e = rec.runway_entries[i];
    set_text(row.name, sizeof row.name, text_of(e.name, 3));
    row.north = std::int16_t(e.north + kGridBias);
    row.east = std::int16_t(e.east + kGridBias);
    row.heading = shown_heading(e.heading, row.east, row.north, variation);
    row.frequency = std::uint16_t(decode_frequency(e.frequency));
    row.length_ft = feet_of_metres(e.length_m);
  }
  kit::FormPut(sub, d);
  // Each row is tagged with the 1-based index of its entry, so that the exit keeps what a row
  // still shows unchanged whatever rows were inserted or deleted around it.
  kit::Field* table = kit::FormField(sub, 0);
  for (int i = 0; std::uint32_t* tag = kit::ListFieldRowTag(table, i); ++i)
    *tag = i < rows ? std::uint32_t(i + 1) : 0;
  return 0;
}

// Rows past the sub-form's eight stay in the record after the shown ones.
int exit_atcrunway(void* ctx, kit::Field* field, void*, int mode) {
  PrimaryAirportScreen* screen = screen_of(ctx);
  kit::Form* sub = runway_form(field);
  if (!screen || !screen->selected || !sub) return mode;
  PrimaryAirport& rec = *screen->selected;
  RunwayFormData d{};
  kit::FormGet(sub, d);
  // Each row with the 0-based index of the entry it was filled from (-1: added by the user). A
  // row added and left empty is no runway: it is dropped before anything is converted.
  kit::Field* table = kit::FormField(sub, 0);
  int origins[kRunwayFormRows] = {};
  int rows = 0;
  for (int i = 0; i < std::min<int>(d.rows, kRunwayFormRows); ++i) {
    const std::uint32_t* tag = kit::ListFieldRowTag(table, i);
    const int origin = tag ? int(*tag) - 1 : -1;
    if (origin < 0 && runway_row_empty(d.row[i])) continue;
    origins[rows] = origin;
    d.row[rows++] = d.row[i];
  }
  const int old_count = std::clamp<int>(rec.runway_entry_count, 0, max_runway_entries);
  const int hidden = std::max(0, old_count - kRunwayFormRows);
  RunwayEntry entries[max_runway_entries] = {};
  for (int i = 0; i < hidden; ++i) entries[rows + i] = rec.runway_entries[kRunwayFormRows + i];
  const PositionVariation variation = screen->variation_function();
  for (int i = 0; i < rows; ++i) {
    const RunwayFormRow row = d.row[i];
    RunwayEntry& e = entries[i];
    const int origin = origins[i];
    if (origin >= 0 && origin < std::min(old_count, kRunwayFormRows)) {
      e = rec.runway_entries[origin];
      store_runway_row(row, e, variation);
      continue;
    }
    set_text(e.name, sizeof e.name, text_of(row.name, 3));
    e.north = std::int16_t(row.north - kGridBias);
    e.east = std::int16_t(row.east - kGridBias);
    e.heading = stored_heading(row.heading, row.east, row.north, variation);
    e.frequency = encode_frequency(row.frequency);
    e.length_m = metres_of_feet(row.length_ft);
    e.spare = 0;
  }
  std::memcpy(rec.runway_entries, entries, sizeof entries);
  rec.runway_entry_count = std::int16_t(rows + hidden);
  kit::FormFlagWord(sub) = rec.runway_entry_count != 0 ? 1 : 0;
  return mode;
}

int exitrunwaylist(void*, int action, kit::ListNode* node, void*) {
  const kit::ListNode current = node ? *node : 0;
  if (action == kit::kListDelete) {
    kit::ListDeleteAsk(kDeleteOneName, kDeleteMarkedNames, current);
    return -1;
  }
  if (action != kit::kListAdd) return 0;
  if (kit::ListCount() >= max_runway_names) {
    kit::MessageError(kTooManyNames, kit::kCentre, kit::kCentre);
    return -1;
  }
  kit::ListPush();
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "inputshort");
  if (!form) {
    kit::ListPop();
    return -1;
  }
  char text[kInputBuffer] = {};
  kit::FormPut(form, text, sizeof text);
  if (kit::FormRun(form) == kit::kCompletionChanged && kit::FormGet(form, text, sizeof text) == 0) {
    kit::ListPop();
    text[sizeof text - 1] = 0;
    // An empty answer adds nothing: a runway without a name cannot be told apart.
    const std::string_view name = text_of(text, 3);
    if (!name.empty()) kit::ListInsert(current, name);
  } else {
    kit::ListPop();
  }
  kit::FormFree(form);
  return -1;
}

}  // namespace procs

void bind_primary_procedures(PrimaryAirportScreen& screen) {
  bind_user_procedure("enter_atcrunway", kit::FieldProc(&procs::enter_atcrunway), &screen);
  bind_user_procedure("exit_atcrunway", kit::FieldProc(&procs::exit_atcrunway), &screen);
  bind_user_procedure("exitrunwaylist", kit::ListProc(&procs::exitrunwaylist), &screen);
}

}  // namespace zav
