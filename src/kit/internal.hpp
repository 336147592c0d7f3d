// The kit's program-wide state, shared by its units; not part of the public face.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/kit.hpp"

namespace zav::kit::detail {

struct NodeObj {
  std::uint32_t list = 0;
  std::string text, data;
  bool marked = false;
};

struct ListObj {
  std::vector<std::uint32_t> order;
  const UserProcedure* compare = nullptr;
  std::uint16_t top = 0;
};

struct KitState {
  bool running = false;
  ResourceLibrary lib;
  Backend* backend = nullptr;
  std::unique_ptr<Backend> owned_backend;
  Screen screen;
  const UserProcedure* procs = nullptr;
  int proc_count = 0;
  int style = 1;
  std::vector<int> style_stack;
  std::function<void(int)> exit_handler;
  int exit_message = -1;
  bool exit_enabled = false, in_exit = false;
  std::function<bool()> exit_key_proc;
  bool stepped = false;
  bool input_ended = false;  // the backend will deliver nothing more
  std::string slot;
  Form* current_form = nullptr;
  std::map<std::uint32_t, Form*> forms;
  std::uint32_t next_form = 1;
  std::vector<Menu*> menus;
  std::unordered_map<std::uint32_t, ListObj> lists;
  std::unordered_map<std::uint32_t, NodeObj> nodes;
  std::uint32_t next_list = 1, next_node = 1;
  std::uint32_t current_list = 0;
  std::vector<std::uint32_t> list_stack;
  int busy_window = 0, title_window = 0;
  std::string default_help;
  std::string menu_topic;  // the menu run last, for the help window
  bool in_help = false;    // the help window is open
  bool terminal_failed = false;  // the last KitStart found no usable terminal
};

KitState& K();

// Procedure calls; each checks that the bound routine has the right kind.
int CallForm(const UserProcedure* p, Form* form, int completion, void* args, int fallback);
int CallField(const UserProcedure* p, Field* field, void* value, int mode, int fallback);
int CallTable(const UserProcedure* p, Field* table, int row, int fallback);
int CallEdit(const UserProcedure* p, char* text, int byte, void* args, int fallback);
int CallDisplay(const UserProcedure* p, ListNode node, char* buf, int size);
int CallList(const UserProcedure* p, int action, ListNode* node, void* args, int fallback);
int CallMenu(const UserProcedure* p, Menu* menu, std::span<const std::int32_t> state);
void CallDescription(const UserProcedure* p, std::string_view text);
const UserProcedure* Bind(std::string_view name);

// Places a box of rows x cols at row/col (255 centres) inside the screen.
void Place(int& row, int& col, int rows, int cols);
// A list's text for drawing (display procedure when given).
std::string NodeLabel(ListNode node, const UserProcedure* display, int width);
// Modal drop-down over a list; returns the chosen node or 0 when left.
ListNode DropDown(std::uint32_t list, ListNode selected, int row, int col, int width, int rows,
                  const UserProcedure* display, int set);
ListObj* FindList(std::uint32_t id);
std::uint32_t NewList();
void ForgetList(std::uint32_t id);
bool ValidHeader(const ListHeader& h);
ListHeader HeaderOf(std::uint32_t id);
void SetHelp(std::string_view text);
// A help text of the kit ([help] of the resources), "" when there is none.
std::string HelpText(const std::string& name);

// The key line of a screen for as long as the scope lasts (and, with clear_help, no description);
// both come back as they were.
class KeysScope {
 public:
  explicit KeysScope(std::string_view keys, bool clear_help = false);
  ~KeysScope();
  KeysScope(const KeysScope&) = delete;
  KeysScope& operator=(const KeysScope&) = delete;

 private:
  std::string keys_, help_;
};

// Breaks a text into lines of at most width characters at blanks and at "\n".
std::vector<std::string> WrapText(const std::string& text, int width);
// The form or menu whose help F1 shows: that of the topmost window belonging to one.
std::string HelpTopic();
// The help window of the current screen; Esc (or F1, Enter) closes it.
void ShowScreenHelp();

}  // namespace zav::kit::detail
