// The log and results browsers and editors, and the results form's procedures.
#include "careers/pilot_screens.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "careers/pilot_form_data.hpp"
#include "screen/browse.hpp"
#include "screen/procedures.hpp"

namespace zav {
namespace {

constexpr int kResultColumns = 4;  // row number, C, A, B

// Loads a form whose data has the layout of Record, with the pilot's name in its title.
template <class Record>
kit::Form* load_form(std::string_view name, std::string_view pilot_name) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), name);
  if (!form) return nullptr;
  if (kit::FormDataSize(form) != int(sizeof(Record))) {
    kit::FormFree(form);
    return nullptr;
  }
  if (!pilot_name.empty())
    kit::FormSetTitle(form, kit::FormatText("%s %s", {form->title, pilot_name}));
  return form;
}

void mark_rows_in_use(kit::Form* form) {
  for (int g = 0; g < 2; ++g) {
    kit::Field* table = kit::FormField(form, g);
    const int rows = kit::ListFieldState(table)->rows;
    for (int r = 0; r < rows; ++r) *kit::ListFieldCell(table, r, 0).attr |= kit::kCellMarked;
  }
}

// The action of an event in a browser; on "results" (two groups) a click also picks the group.
int browse_action(const kit::Event& ev, kit::Form* form, int groups, int& group) {
  if (ev.kind == kit::kEventKey) return ev.code;
  if (ev.kind != kit::kEventMouse) return kit::key::Nothing;
  if (ev.button == 2) return kit::key::Leave;
  if (ev.button != 1) return kit::key::Nothing;
  for (int g = 0; g < groups && groups > 1; ++g)
    if (kit::FieldRect(kit::FormField(form, g)).Contains(ev.row, ev.col)) group = g;
  kit::Field* table = kit::FormField(form, group);
  kit::TableState copy = *kit::ListFieldState(table);
  const int row = kit::ListFieldMouse(table, copy, ev);
  const int current = kit::ListFieldState(table)->current;
  if (row < 0 || row == current) return kit::key::Nothing;
  return row > current ? kit::key::PageDown : kit::key::PageUp;
}

// Shows the form (already filled) and scrolls its groups until the user leaves.
int browse(kit::Form* form, int groups) {
  kit::Form* previous = kit::FormSetCurrent(form);
  kit::FormDisplay(form);
  int group = 0;
  for (;;) {
    kit::Event ev;
    kit::EventGet(ev);
    const int action = browse_action(ev, form, groups, group);
    if (action == kit::key::Leave) break;
    if (groups > 1 &&
        (action == kit::key::Next || action == kit::key::Right || action == kit::key::Previous)) {
      group = 1 - group;
      continue;
    }
    kit::TableState* s = kit::ListFieldState(kit::FormField(form, group));
    s->top = browse_top(s->top, s->rows, s->visible, action);
    s->current = s->top;
    kit::FormRedraw();
  }
  kit::WindowClose(kit::FormWindow(form));
  kit::FormSetCurrent(previous);
  kit::FormFree(form);
  return 0;
}

// The results form as this code knows it: its record's size and two tables of four columns
// holding 96 and 33 rows.
bool results_layout(kit::Form* form) {
  if (!form || kit::FormDataSize(form) != int(sizeof(ResultsFormData))) return false;
  const int max_rows[2] = {kAssignmentRows, kAdditionalRows};
  for (int g = 0; g < 2; ++g) {
    kit::Field* t = kit::FormField(form, g);
    if (!kit::ListFieldState(t) || t->table.max_rows != max_rows[g] ||
        int(t->columns.size()) != kResultColumns)
      return false;
  }
  return true;
}

void recompute_results(kit::Form* form) {
  if (!results_layout(form)) return;
  auto data = std::make_unique<ResultsFormData>();
  kit::FormGet(form, *data);
  kit::Field* tables[2] = {kit::FormField(form, 0), kit::FormField(form, 1)};
  const int rows[2] = {std::min<int>(data->assignment_rows, kAssignmentRows),
                       std::min<int>(data->additional_rows, kAdditionalRows)};
  std::uint8_t noted[2][kAssignmentRows][kResultColumns] = {};
  bool marks[2][kAssignmentRows] = {};
  for (int g = 0; g < 2; ++g)
    for (int r = 0; r < rows[g]; ++r) {
      std::uint8_t(&cells)[kResultColumns] = noted[g][r];
      for (int c = 0; c < kResultColumns; ++c) cells[c] = *kit::ListFieldCell(tables[g], r, c).attr;
      // The row mark says whether the row counts. F9 marks the cell it is on; on a value cell
      // it stands for the row, so it turns the row mark over and the value cell is cleared.
      if ((cells[1] | cells[2] | cells[3]) & kit::kCellMarked) {
        cells[0] ^= kit::kCellMarked;
        for (int c = 1; c < kResultColumns; ++c) cells[c] &= std::uint8_t(~kit::kCellMarked);
      }
      marks[g][r] = cells[0] & kit::kCellMarked;
    }
  set_result_averages(*data, marks[0], marks[1]);
  for (int i = 0; i < kAssignmentRows; ++i) data->assignment[i].number = std::int16_t(i + 1);
  for (int j = 0; j < kAdditionalRows; ++j) data->additional[j].number = std::int16_t(j + 1);
  kit::FormPut(form, *data);
  for (int g = 0; g < 2; ++g)
    for (int r = 0; r < rows[g]; ++r)
      for (int c = 0; c < kResultColumns; ++c)
        kit::ListFieldCellStyle(kit::ListFieldCell(tables[g], r, c), noted[g][r][c]);
  kit::FormRedraw();
}

}  // namespace

int browse_flights(std::string_view pilot_name, std::span<const LogEntry> entries) {
  kit::Form* form = load_form<FlightFormData>("flight", pilot_name);
  if (!form) return 0;
  auto data = std::make_unique<FlightFormData>();
  kit::FormGet(form, *data);
  log_to_form(entries, *data);
  kit::FormPut(form, *data);
  for (int i = 0; i < kit::FormFieldCount(form); ++i)
    kit::FormField(form, i)->flags |= kit::kFieldNoBar;
  return browse(form, 1);
}

int browse_results(std::string_view pilot_name, const CareerSummary& summary) {
  kit::Form* form = load_form<ResultsFormData>("results", pilot_name);
  if (form && !results_layout(form)) kit::FormFree(std::exchange(form, nullptr));
  if (!form) return 0;
  auto data = std::make_unique<ResultsFormData>();
  kit::FormGet(form, *data);
  summary_to_form(summary, *data);
  kit::FormPut(form, *data);
  return browse(form, 2);
}

int edit_flights(std::string_view pilot_name, std::span<LogEntry> image, std::int16_t& count) {
  kit::Form* form = load_form<FlightFormData>("flight", pilot_name);
  if (!form) return kit::kCompletionAbandoned;
  auto data = std::make_unique<FlightFormData>();
  kit::FormGet(form, *data);
  const std::size_t in_use =
      std::min<std::size_t>(std::size_t(std::max<int>(count, 0)), image.size());
  log_to_form(image.first(in_use), *data);
  kit::FormPut(form, *data);
  // Each row carries the number of its entry, so inserting and deleting rows never hands one
  // flight's texts to another.
  kit::Field* table = kit::FormField(form, 0);
  for (int r = 0; r < kFlightRows; ++r)
    if (std::uint32_t* tag = kit::ListFieldRowTag(table, r))
      *tag = r < int(in_use) ? std::uint32_t(r + 1) : 0;
  const int code = kit::FormRun(form);
  if (code != -2 && code != kit::kCompletionAbandoned) {
    kit::FormGet(form, *data);
    std::vector<std::uint32_t> sources(kFlightRows);
    for (int r = 0; r < kFlightRows; ++r)
      if (const std::uint32_t* tag = kit::ListFieldRowTag(table, r)) sources[std::size_t(r)] = *tag;
    form_to_log(*data, image, count, sources);
  }
  kit::FormFree(form);
  return code;
}

int edit_results(std::string_view pilot_name, CareerSummary& summary) {
  kit::Form* form = load_form<ResultsFormData>("results", pilot_name);
  if (form && !results_layout(form)) kit::FormFree(std::exchange(form, nullptr));
  if (!form) return kit::kCompletionAbandoned;
  auto data = std::make_unique<ResultsFormData>();
  kit::FormGet(form, *data);
  summary_to_form(summary, *data);
  kit::FormPut(form, *data);
  mark_rows_in_use(form);
  const int code = kit::FormRun(form);
  if (code != -2 && code != kit::kCompletionAbandoned) {
    kit::FormGet(form, *data);
    form_to_summary(*data, summary);
  }
  kit::FormFree(form);
  return code;
}

// Leaving a result cell recomputes; whether the row counts stays as F9 left it.
int calc_result(void*, kit::Field* field, void*, int mode) {
  recompute_results(field ? field->form : kit::FormCurrent());
  return mode;
}

int calc1_result(void*, kit::Form* form, int completion, void*) {
  kit::Form* current = kit::FormCurrent();
  recompute_results(current ? current : form);
  return completion;
}

// A new row is a row in use like the others and counts until F9 takes it out.
int ins_result(void*, kit::Field* table, int row) {
  if (kit::ListFieldInsertRow(table, row) == 0)
    *kit::ListFieldCell(table, row, 0).attr |= kit::kCellMarked;
  recompute_results(table ? table->form : nullptr);
  return row;
}

int del_result(void*, kit::Field* table, int row) {
  kit::ListFieldDeleteRow(table, row);
  recompute_results(table ? table->form : nullptr);
  return row;
}

void bind_result_procedures() {
  bind_user_procedure("calc_result", kit::FieldProc(&calc_result));
  bind_user_procedure("calc1_result", kit::FormProc(&calc1_result));
  bind_user_procedure("ins_result", kit::TableProc(&ins_result));
  bind_user_procedure("del_result", kit::TableProc(&del_result));
}

}  // namespace zav
