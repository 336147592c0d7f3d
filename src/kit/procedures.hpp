// The program's table of named routines (UserProcedures) and the signatures the kit calls.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zav::kit {

struct Form;
struct Field;
struct Menu;
using ListNode = std::uint32_t;  // handle of a list element; 0 is none

// Every routine gets the context it was registered with as its first argument.
// Form entry/exit: (form, completion, extra arguments); an exit returning -1 runs the form
// again, any other value becomes the completion.
using FormProc = int (*)(void* ctx, Form* form, int completion, void* args);
// Field entry/exit: (field, value, mode). value points at the field's bytes (for a cell of a
// table: the cell's bytes, field is the table). mode is the logical key that moves the cursor
// (0 on entry). An exit returning -1 keeps the cursor in the field.
using FieldProc = int (*)(void* ctx, Field* field, void* value, int mode);
// Table insert / delete row: (table field, row). The routine does the work (ListFieldInsertRow,
// ListFieldDeleteRow). Its result is not used: the cursor stays on the row where the user was.
using TableProc = int (*)(void* ctx, Field* table, int row);
// Edit procedure of a line editor, key 59: (edit text, byte, extra arguments). The text buffer
// holds kEditTextSize bytes; a non-zero result takes the (rewritten) text as the field's text.
using EditProc = int (*)(void* ctx, char* text, int byte, void* args);
// Display procedure of a list: writes the node's text into buf (at most size - 1 characters and
// a zero); returns 1 when something was cut.
using DisplayProc = int (*)(void* ctx, ListNode node, int unused, char* buf, int size);
// List procedure: (action, reference to the node, extra arguments). Actions: kListSelect,
// kListAdd, kListChoose, kListDelete. -1 says the program handled it; 0 lets the kit go on.
using ListProc = int (*)(void* ctx, int action, ListNode* node, void* args);
// Comparison of two list entries for ordered insertion: < 0, 0, > 0.
using CompareProc = int (*)(void* ctx, ListNode a, ListNode b);
// Menu procedure, at the start of every run of a menu or submenu: (menu, state arguments).
using MenuProc = int (*)(void* ctx, Menu* menu, std::span<const std::int32_t> state);
// Description procedure: shows the description of the menu entry or field the cursor entered.
using DescriptionProc = int (*)(void* ctx, std::string_view text);

inline constexpr int kEditTextSize = 96;
inline constexpr int kListSelect = 1, kListAdd = 2, kListChoose = 3, kListDelete = 4;

using Routine = std::variant<std::monostate, FormProc, FieldProc, TableProc, EditProc, DisplayProc,
                             ListProc, CompareProc, MenuProc, DescriptionProc>;

struct UserProcedure {
  const char* name;  // the table ends with the name "zzzzz"
  Routine routine;
  void* context = nullptr;
};

// The kit's collating sequence: letters without regard to case, "_" as a blank.
int ProcNameCompare(std::string_view a, std::string_view b);
// Checks a table: ascending, ended by "zzzzz" within 4096 entries. Returns the number of
// entries before "zzzzz", or -1 with a reason.
int ProcTableCheck(const UserProcedure* table, std::string* error = nullptr);
// Binary search, ignoring case; null when absent or when the routine is not of kind T.
const UserProcedure* ProcFind(const UserProcedure* table, int count, std::string_view name);

// The routines the kit supplies for the program's table.
int compare_null(void* ctx, ListNode a, ListNode b);
int compare_text(void* ctx, ListNode a, ListNode b);
int default_entry_proc(void* ctx, std::string_view text);  // description on the help line
int lotus_entry_proc(void* ctx, std::string_view text);    // description under the menu bar

}  // namespace zav::kit
