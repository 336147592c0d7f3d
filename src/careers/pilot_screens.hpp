// The pilot's log and results screens on the forms "flight" and "results", and the procedures of
// the results form that keep its averages up to date while it is edited.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "careers/pilot_records.hpp"
#include "kit/kit.hpp"

namespace zav {

// Read-only scrolling views; both return 0.
int browse_flights(std::string_view pilot_name, std::span<const LogEntry> entries);
int browse_results(std::string_view pilot_name, const CareerSummary& summary);

// Editors: the completion code of the form. Unless it is -2 or 1 the edit went into the image
// (`image` holds the 500 entries of the log, `count` the entries in use). A form that cannot be
// loaded, or whose data does not have the layout of its record, gives 1 and changes nothing.
int edit_flights(std::string_view pilot_name, std::span<LogEntry> image, std::int16_t& count);
int edit_results(std::string_view pilot_name, CareerSummary& summary);

// The results form's procedures. A row counts in the live averages while its row mark is set:
// the editor marks the rows it loads, and leaving a value cell of a row in use marks that row
// (F9 on a row's first cell takes it out until it is edited again).
// calc_result: exit procedure of a value cell; recomputes and returns mode.
int calc_result(void* ctx, kit::Field* field, void* value, int mode);
// calc1_result: the recomputation of the kit's current form; returns completion.
int calc1_result(void* ctx, kit::Form* form, int completion, void* args);
// ins_result / del_result: insert an empty row / delete the row, recompute, return the row.
int ins_result(void* ctx, kit::Field* table, int row);
int del_result(void* ctx, kit::Field* table, int row);

// Binds the four procedures to their names in the program's procedure table.
void bind_result_procedures();

}  // namespace zav
