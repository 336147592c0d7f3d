// The resource library as plain data: messages, menus, forms, the key map and the colour sets,
// loaded from every *.toml file of the library's folder. No screen is needed to load or test it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav::kit {

enum class FieldType : std::uint8_t {
  I8,
  U8,
  I16,
  U16,
  I32,
  U32,
  F32,
  String,   // fixed width, zero-terminated within its width
  YesNo,    // one byte 0 / 1
  Date,     // three 16-bit words: year, month, day
  Time,     // three 16-bit words: hour, minute, second
  Choice,   // 28-byte list cell shown as one line with a drop-down list
  List,     // 28-byte list cell shown as a scrolling list of several rows
  SubForm,  // 4 bytes: the handle of the sub-form
  Table,    // 16-bit row count, then the rows of its columns
};

// Bytes a value of the type takes in a form buffer (String: its width; Table: see FieldDef).
int TypeWidth(FieldType type, int width);
std::optional<FieldType> TypeFromName(std::string_view name);
const char* TypeName(FieldType type);

struct FieldDef {
  std::string name;  // optional, for FieldFind
  FieldType type = FieldType::I16;
  int row = 0, col = 0;  // inside the window, frame included (row 1 is the first inner row)
  int width = 6;         // columns shown (String: also its bytes, terminator included)
  int decimals = 2;      // F32
  std::optional<double> min, max;
  std::uint16_t flags = 0;  // see kFieldReadOnly, ...
  std::string help;         // help line while the cursor is in the field
  std::string entry, exit, edit, display, list_proc, compare;  // procedure names
  std::string insert_proc, delete_proc;                        // Table
  std::string mark_proc;  // Table: a form procedure run after the mark key changed a cell
  std::vector<std::string> entries;                            // Choice / List: fixed entries
  int rows = 1;                                                // List / Table: rows shown
  int max_rows = 1;                                            // Table: rows the buffer holds
  std::string subform;                                         // SubForm: the form's name
  std::string text;                                            // SubForm: what the field shows
  std::vector<FieldDef> columns;  // Table: column definitions (row and col unused; col offset = x)
  int line = 0;                   // line in its file, for messages

  bool operator==(const FieldDef&) const = default;
};

struct ExitKeyDef {
  int key = 0;         // logical code
  int code = 0;        // completion bits
  bool accept = true;  // checks the fields and keeps the values, as Accept does

  bool operator==(const ExitKeyDef&) const = default;
};

struct FormDef {
  std::string name;
  int row = 255, col = 255, rows = 10, cols = 40;  // 255 centres
  std::string title;
  std::vector<std::string> picture;  // label lines drawn inside the frame from row 1
  int colours = 1;
  std::string entry, exit;  // form procedures
  std::string help;
  std::string keys;  // the key line while it runs; empty: the kit's line for its kind
  // An editor: leaving it with Escape (or the right button) while it holds changes asks "Drop
  // the changes?" first; No goes on editing with the changes in place.
  bool ask_drop = false;
  std::vector<ExitKeyDef> exit_keys;
  std::vector<FieldDef> fields;
  std::string file;
  int line = 0;

  bool operator==(const FormDef&) const = default;
};

struct MenuEntryDef {
  std::string text;
  std::string description;
  std::uint16_t command = 0;
  std::uint8_t flags = 0;
  bool separator = false;
  std::string submenu;  // name of another menu

  bool operator==(const MenuEntryDef&) const = default;
};

struct MenuDef {
  std::string name;
  bool bar = false;
  int row = 1, col = 0;
  int colours = 1;
  std::string procedure;    // called at the start of every run of the menu and its submenus
  std::string description;  // description procedure (default_entry_proc / lotus_entry_proc)
  std::string help;
  std::vector<MenuEntryDef> entries;
  std::string file;
  int line = 0;

  bool operator==(const MenuDef&) const = default;
};

struct Colour {
  int fg = 7, bg = 0;  // 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white
  bool bold = false, reverse = false, dim = false;

  bool operator==(const Colour&) const = default;
};
struct ColourSet {
  Colour role[13];  // indexed by Role

  bool operator==(const ColourSet&) const = default;
};
struct ColourSets {
  std::map<int, ColourSet> sets;

  bool operator==(const ColourSets&) const = default;
};

struct ResourceLibrary {
  std::string name, folder;
  std::map<int, std::string> messages;
  std::map<std::string, MenuDef> menus;
  std::map<std::string, FormDef> forms;
  std::map<std::string, int> keys;           // physical key name -> logical code
  std::map<std::string, std::string> texts;  // the kit's own texts (yes, no, exit question, ...)
  std::map<std::string, std::string> helps;  // default help lines: "form", "menu", "list", ...
  // The help window (F1) of each form and menu, by its name.
  std::map<std::string, std::string> screen_helps;
  ColourSets colours;

  const FormDef* Form(std::string_view n) const;
  const MenuDef* Menu(std::string_view n) const;
  const char* Message(int n) const;  // null when absent
  std::string Text(std::string_view key, std::string_view fallback) const;

  bool operator==(const ResourceLibrary&) const = default;
};

// Loads every *.toml file of a folder (sorted by name) into one library. Duplicate message
// numbers, forms or menus across files are errors. On failure: nullopt and "file:line: what".
std::optional<ResourceLibrary> LoadLibraryFolder(const std::string& folder, std::string* error);
// Loads one file's text into a library (used by the loader and by tests).
bool LoadLibraryText(ResourceLibrary& lib, std::string_view text, const std::string& file,
                     std::string* error);
// Where KitStart looks for the library NAME: $NAME_RESOURCES (upper case), the installed
// folder ../share/zavutil/resources/NAME relative to the executable's folder, the folder
// resources/NAME beside the executable or up to three levels above it (a build tree), the
// folder of the configured install prefix.
std::optional<std::string> FindLibraryFolder(std::string_view name);

}  // namespace zav::kit
