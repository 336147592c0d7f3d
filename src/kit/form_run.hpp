// The state of one FormRun and the pieces its loop is made of: moving between fields and cells
// (form_focus.cpp) and the keys of each kind of field (field_*.cpp). Internal to the kit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/event.hpp"
#include "kit/internal.hpp"

namespace zav::kit::run {

struct Run {
  Form* f = nullptr;
  void* args = nullptr;
  bool sub_changed = false;  // a sub-form or a list changed what the form's bytes do not show
  const std::vector<std::uint8_t>* snapshot = nullptr;  // the form's bytes as the run began
  // Line editor of the current field or cell.
  bool editing = false, fresh = true, dirty = false;
  std::string text;
  int cursor = 0;
  std::string prefix;  // type-ahead of choice and list fields
};

// --- form_focus.cpp: the current field or cell, entering and leaving it.
void Notice(const std::string& text);
bool Enterable(const Field& f);
// The field (or column) the cursor is on and its bytes; null for a table without columns.
Field* Target(Run& r, std::uint8_t** bytes);
// Loads the line editor from the value of the target.
void Load(Run& r);
// Writes the editor's text into the value; false (with a message) when it is not valid.
bool Commit(Run& r);
// Shows the help line of the target.
void Help(Run& r);
// Entry procedure of the cell's column, then help and editor.
void EnterTarget(Run& r);
// Leaving a cell or field with key `mode`: commit, then the exit procedure (-1 stays).
bool LeaveTarget(Run& r, int mode, bool cell_only);
void EnterField(Run& r, int index);
int NextField(Form* f, int from, int dir);
int LastEnterable(Form* f);
// Every field's value on accepting; moves to the first that fails.
bool CheckAll(Run& r);

// --- field_text.cpp: the line editor of number, text, date and time fields and cells.
bool TextKey(Run& r, Field* t, const Event& ev);
// The field's edit procedure (the Edit key) over the editor's text.
void EditProcedure(Run& r, Field* t);

// --- field_yesno.cpp
bool YesNoKey(std::uint8_t* p, const Event& ev);

// --- field_choice.cpp: choice fields and cells (a value picked from a list, drop-down on Enter).
bool ChoiceKey(Run& r, Field* t, std::uint8_t* p, const Event& ev);
// Shared with list fields.
ChoiceCell GetCell(const std::uint8_t* p);
// `chosen`: the user picked the value in a choice field or cell, which marks the cell as chosen
// (ListState::chosen) even when the value is the one it showed.
void Select(Run& r, Field* t, std::uint8_t* p, ListNode n, bool chosen = false);
// Index in the list's order `delta` steps from `cur` (clamped), -1 for no list.
int Step(detail::ListObj* l, ListNode cur, int delta);
bool TypeAheadSelect(Run& r, Field* t, std::uint8_t* p, const ChoiceCell& c, int ch,
                     bool chosen = false);

// --- field_list.cpp: list fields (a list shown in rows, Insert/Delete through the program).
bool ListKey(Run& r, Field* t, std::uint8_t* p, const Event& ev);

// --- field_subform.cpp
void OpenSub(Run& r, std::uint8_t* p);

// --- field_table.cpp: table fields, their cell cursor, rows inserted and deleted.
// Moves the cell cursor; *leave is -1 / +1 when the move leaves the table by its first / last
// column, 0 otherwise.
void TableMove(Run& r, Field& t, int drow, int dcol, int mode, int* leave);
// A key on a table field. True when handled; otherwise *code may have become Next or Previous
// (the cursor left the table sideways) for the loop to move between fields.
bool TableFieldKey(Run& r, Field& fl, Field* t, std::uint8_t* p, const Event& ev, int* code);

}  // namespace zav::kit::run
