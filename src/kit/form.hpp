// The kit's runtime objects that screens reach into: forms and their fields, table state, menus,
// and the packed list cells that live in form buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/procedures.hpp"
#include "kit/resources.hpp"

namespace zav::kit {

// Field flags (Field::flags, also settable in the resources).
inline constexpr std::uint16_t kFieldReadOnly = 0x01;  // shown, never entered
inline constexpr std::uint16_t kFieldHidden = 0x02;    // neither shown nor entered
inline constexpr std::uint16_t kFieldNoBar = 0x10;     // a table or list shown without its row bar
inline constexpr std::uint16_t kFieldTypedRange = 0x40;  // min and max limit what is typed; a
                                                         // value the program put in is kept
inline constexpr std::uint16_t kFieldAnyYear = 0x20;   // a date whose year is not kept: 29 February
                                                       // is a day of every year

// Cell attributes of table cells (TableCell::attr).
inline constexpr std::uint8_t kCellMarked = 0x01;  // the row mark when it is the row's first cell
inline constexpr std::uint8_t kCellBlank = 0x02;   // drawn blank, value kept

#pragma pack(push, 1)
// The header of a list as the program keeps it: which kit list, and its size when saved.
struct ListHeader {
  std::uint32_t list;   // kit list id; 0 or unknown makes ListSelect create a list
  std::uint32_t count;  // number of elements at the last ListSave
  std::uint32_t check;  // list ^ 0x4C495354, so stray bytes are not taken for a list
};
// A list's state in a form buffer: the header, then the viewer.
struct ListState {
  ListHeader header;
  std::uint16_t top;      // first shown element
  std::uint16_t visible;  // rows shown
  std::uint32_t reserved1;
  // 1 once the user has chosen a value in a choice field or cell (Enter on its list, Left/Right,
  // typing), even the value it showed; the kit never clears it: the program puts 0 when it
  // fills the cell.
  std::uint32_t chosen;
};
// The 28-byte value of a list or choice field (and of a choice cell of a table).
struct ChoiceCell {
  std::uint32_t selected;  // handle of the selected element, 0 none
  ListState state;
};
#pragma pack(pop)
static_assert(sizeof(ListHeader) == 12);
static_assert(offsetof(ListHeader, list) == 0 && offsetof(ListHeader, count) == 4 &&
              offsetof(ListHeader, check) == 8);
static_assert(sizeof(ListState) == 24);
static_assert(offsetof(ListState, header) == 0 && offsetof(ListState, top) == 12 &&
              offsetof(ListState, visible) == 14 && offsetof(ListState, reserved1) == 16 &&
              offsetof(ListState, chosen) == 20);
static_assert(sizeof(ChoiceCell) == 28);
static_assert(offsetof(ChoiceCell, selected) == 0 && offsetof(ChoiceCell, state) == 4);

// Viewer of a table field. The program may change top and current, then FormRedraw.
struct TableState {
  int rows = 0;     // rows in use (the buffer's row count)
  int top = 0;      // first shown row
  int current = 0;  // current row
  int column = 0;   // current column
  int visible = 1;  // rows shown
  int max_rows = 1;
};

// One cell of a table field, as ListFieldCell hands it out. value is null for no cell.
struct TableCell {
  Field* table = nullptr;
  int row = -1, col = -1;
  FieldType type = FieldType::I16;
  int width = 0;                  // bytes
  std::uint8_t* value = nullptr;  // the cell's bytes inside the kit's copy of the table
  std::uint8_t* attr = nullptr;   // display attribute (kCellMarked, kCellBlank, ...)
};

struct Field {
  Form* form = nullptr;
  int index = 0;  // in the form (or in the table, for a column)
  FieldDef def;
  FieldType type = FieldType::I16;
  std::uint16_t flags = 0;
  int offset = 0;  // in the form buffer (a column: in the row)
  int size = 0;    // bytes
  // Bound procedures (null when the form names none or the program has none).
  const UserProcedure *entry = nullptr, *exit = nullptr, *edit = nullptr, *display = nullptr,
                      *list_proc = nullptr, *compare = nullptr, *insert_proc = nullptr,
                      *delete_proc = nullptr, *mark_proc = nullptr;
  // Choice / List: the list the field created for its fixed entries.
  std::uint32_t own_list = 0;
  // Table.
  TableState table;
  std::vector<Field> columns;
  int row_size = 0;
  std::vector<std::uint8_t> attrs;  // max_rows * columns
  std::vector<Form*> cell_forms;    // sub-forms of sub-form columns, max_rows * columns
  std::vector<std::uint32_t> row_tags;  // the program's tag of each row (0 on a new row)
  // SubForm.
  Form* sub = nullptr;
};

struct Form {
  std::uint32_t handle = 0;
  FormDef def;
  std::string title;
  const ResourceLibrary* lib = nullptr;
  std::vector<Field> fields;
  std::vector<std::uint8_t> data;  // the form's values, laid out as the program's buffer
  int current = 0;                 // current field
  int window = 0;                  // open window, 0 none
  // The key line before FormDisplay showed this form's; it comes back when the window closes.
  std::string keys_before;
  bool keys_saved = false;
  int row = 0, col = 0;            // window position once placed
  std::uint16_t flag_word = 0;     // the program's flag word of a sub-form
  const UserProcedure *entry = nullptr, *exit = nullptr;
  Form* parent = nullptr;
  std::vector<Form*> owned;  // sub-forms it created
};

struct MenuItem {
  std::string text, description;
  std::uint16_t command = 0;
  std::uint8_t flags = 0;  // bit 0: unavailable
  bool separator = false;
  struct Menu* sub = nullptr;
};

struct Menu {
  MenuDef def;
  std::vector<MenuItem> items;
  int position = 0;           // current entry
  std::uint16_t command = 0;  // the MenuCommand of the entry chosen last
  const UserProcedure *proc = nullptr, *description = nullptr;
  Menu* parent = nullptr;
  int window = 0;
};

}  // namespace zav::kit
