// The screen kit's public operations: start and end, screen, events, messages, menus, forms,
// lists and table fields. Screens include this header only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/backend.hpp"
#include "kit/event.hpp"
#include "kit/form.hpp"
#include "kit/procedures.hpp"
#include "kit/resources.hpp"
#include "kit/screen.hpp"

namespace zav::kit {

// ---- start and end ----------------------------------------------------------------------
struct KitOptions {
  std::string library = "zavutil";            // found through FindLibraryFolder
  std::string folder;                         // when set: load this folder instead
  std::string extra_folder;                   // when set: its *.toml files are merged in as well
  std::vector<std::string> extra_files;       // single *.toml files merged in after them
  Backend* backend = nullptr;                 // when null: the ncurses backend on the terminal
  const UserProcedure* procedures = nullptr;  // sorted, ended by "zzzzz"
};
// Loads the library, checks the procedure table and opens the screen. On failure: writes the
// reason (file and line for a broken file) to stderr and returns null; the program decides
// how to end.
ResourceLibrary* KitStart(const KitOptions& options);
ResourceLibrary* KitStart(Backend* driver, const char* library, const UserProcedure* procedures);
// Closes every window, frees every form, menu and list, restores the terminal.
void KitEnd();
// Whether the last KitStart failed for want of a terminal (not a terminal, unknown type) rather
// than for its resources; the program then ends with status 1.
bool KitTerminalFailed();
bool KitRunning();
ResourceLibrary* KitLibrary();
Screen& KitScreen();
Backend* KitBackend();
// What the exit key does on Yes (default: KitEnd, then exit with the status). Tests replace
// it; when the handler returns, the event that asked is delivered as "leave".
void KitSetExitHandler(std::function<void(int status)> handler);
// Run by the terminal backend when a hang-up, terminate or interrupt signal ends the program,
// after the terminal is given back and before the signal's own end. It runs inside the signal
// handler: only async-signal-safe calls (write, unlink) on data prepared beforehand. Null: none.
using SignalCleanup = void (*)(int sig);
void KitSetSignalCleanup(SignalCleanup cleanup);

// ---- screen -----------------------------------------------------------------------------
// Colour sets: 0 notices, 3 exit notes, 4 errors and questions, 6 desktop; forms name theirs.
int ScreenStylePush(int set);    // makes set current, keeps the previous one; returns it
int ScreenStyleSelect(int set);  // makes set current; returns the previous one
int ScreenStylePop();            // back to the set before the last push; returns it
// Fills a rectangle of the desktop with a character in the current set; attribute is a Role.
int ScreenFill(int row, int col, int rows, int cols, int ch, int attribute);
// The title window: a one-row bar at the top with two messages side by side. Returns its window.
int TitleBarOpen(int left_message, int right_message);
// A small "working" box, drawn at once. 255 centres.
int BusyShow(int row = 255, int col = 255);
void BusyHide();
int WindowClose(int window);  // 0 when there is no such window
int WindowCurrent();          // the topmost window, 0 for the desktop
// Sends what changed to the terminal.
void ScreenUpdate();

// ---- events -----------------------------------------------------------------------------
// Next event: 2 character, 3 logical key, 4 mouse. The exit key is handled inside.
int EventGet(Event& event);
// Waits for a key or mouse event (typed characters are passed over); returns the logical code
// for a key and 11 for a mouse event (the event tells which button and where).
int KeyWait(Event* event = nullptr);

// ---- messages ---------------------------------------------------------------------------
// An argument for a message's printf-style format. Conversions are checked against the
// arguments: a mismatch or a missing argument prints "?" instead of reading garbage.
class MsgArg {
 public:
  MsgArg(int v) : v_(static_cast<long long>(v)) {}
  MsgArg(unsigned v) : v_(static_cast<long long>(v)) {}
  MsgArg(long v) : v_(static_cast<long long>(v)) {}
  MsgArg(unsigned long v) : v_(static_cast<long long>(v)) {}
  MsgArg(long long v) : v_(v) {}
  MsgArg(short v) : v_(static_cast<long long>(v)) {}
  MsgArg(unsigned short v) : v_(static_cast<long long>(v)) {}
  MsgArg(double v) : v_(v) {}
  MsgArg(const char* s) : v_(std::string(s ? s : "")) {}
  MsgArg(std::string s) : v_(std::move(s)) {}
  MsgArg(std::string_view s) : v_(std::string(s)) {}
  const std::variant<long long, double, std::string>& value() const { return v_; }

 private:
  std::variant<long long, double, std::string> v_;
};
using MsgArgs = std::initializer_list<MsgArg>;
std::string FormatText(std::string_view format, std::span<const MsgArg> args);
std::string FormatText(std::string_view format, MsgArgs args);
// Why the arguments do not fit the format ("" when they do): a conversion given an argument of
// another kind, a conversion without an argument, or arguments left over.
std::string FormatProblem(std::string_view format, std::span<const MsgArg> args);

inline constexpr int kCentre = 255;
inline constexpr int kMessageSlot = -2;  // the program's formatted text

// Error box in colour set 4; waits for a key.
int MessageError(int n, int row, int col, MsgArgs args = {});
// A box with the message (and title message, -1 none). wait != 0: waits for a key, closes and
// returns 0. wait == 0: stays open and returns its window (close with WindowClose). -2 when the
// message does not exist or the box does not fit.
int MessageBox(int title, int wait, int row, int col, int set, int n, MsgArgs args = {});
// Yes/No question: 1 Yes, 0 No, -1 Escape, -2 could not be shown.
int MessageAsk(int n, int row, int col, int default_yes, int set, int owner, MsgArgs args = {});
// The text of message n (the formatted slot for -2); "" when there is none.
const char* MessageText(int n);
// Formats into the slot -2 (and into buffer, when one is given, cut to fit). Returns the
// length of the text.
int MessageFormat(int slot, std::span<char> buffer, std::string_view format, MsgArgs args = {});
// From now on the exit key asks the exit question, which names message n.
void ExitKeyEnable(int n);
// The exit key runs `proc` in place of the bare exit question: it asks what the program needs
// to ask and tidies what it must before the kit ends the program; true leaves, false stays.
// An empty function brings the bare question back.
void ExitKeyProcedure(std::function<bool()> proc);
// The exit question, Yes preselected unless `yes_preselected` is false: 1 leave (also when it
// cannot be shown), 0 stay.
int ExitConfirm(bool yes_preselected = true);

// ---- menus ------------------------------------------------------------------------------
Menu* MenuLoad(ResourceLibrary* lib, std::string_view name);
void MenuFree(Menu* menu);
// Runs the menu: 2 when left without a choice, else 0 with the chosen entry's MenuCommand in
// menu->command. The menu procedure is called with the state at the start of every run of the
// menu and of each submenu.
int MenuRun(Menu* menu, std::span<const std::int32_t> state = {});
int MenuRun(Menu* menu, std::initializer_list<std::int32_t> state);
// Sets the current entry; past the last entry means the last one.
void MenuSetPosition(Menu* menu, int position);
inline std::uint16_t MenuCommand(const Menu* menu) {
  return menu ? menu->command : 0;
}

// ---- forms ------------------------------------------------------------------------------
inline constexpr int kCompletionChanged = 128;
inline constexpr int kCompletionAbandoned = 1;
inline constexpr int kCompletionNoWindow = 256;
inline constexpr int kCompletionNoFields = 512;

Form* FormLoad(ResourceLibrary* lib, std::string_view name);
void FormFree(Form* form);
// Bytes of the form's data buffer (its data fields packed in form order).
int FormDataSize(const Form* form);
// Copy between the fields and a buffer; -1 (nothing copied) when the buffer is smaller than
// the form's data.
int FormPut(Form* form, const void* buffer, std::size_t size);
int FormGet(Form* form, void* buffer, std::size_t size);
template <class T>
int FormPut(Form* form, const T& record) {
  return FormPut(form, &record, sizeof(T));
}
template <class T>
int FormGet(Form* form, T& record) {
  return FormGet(form, &record, sizeof(T));
}
// Runs the form for input: the completion code.
int FormRun(Form* form, void* args = nullptr);
// Opens the form's window if needed and draws it (values too when values != 0). Its window.
int FormDisplay(Form* form, int values = 1);
// Draws the kit's current form again from its values; sends only what changed.
void FormRedraw();
Form* FormCurrent();
Form* FormSetCurrent(Form* form);  // returns the previous one
int FormWindow(const Form* form);
void FormSetTitle(Form* form, std::string_view title);
int FormFieldCount(const Form* form);
Field* FormField(Form* form, int index);
Field* FormFieldNamed(Form* form, std::string_view name);
void FormSetCurrentField(Form* form, int index);
std::uint16_t& FormFlagWord(Form* form);
Form* FormFromHandle(std::uint32_t handle);  // the sub-form a 4-byte field value names
Form* FieldSubForm(Field* field);            // a sub-form field's form (current row in a table)
// A field's rectangle on the screen (absolute), while its form's window is open.
struct Rect {
  int row = 0, col = 0, rows = 0, cols = 0;
  bool Contains(int r, int c) const {
    return r >= row && r < row + rows && c >= col && c < col + cols;
  }
};
Rect FieldRect(const Field* field);

// ---- lists ------------------------------------------------------------------------------
// The current list: ListSelect makes a list current, ListPush/ListPop keep and restore it.
int ListSelect(ListHeader* header);  // creates a list for a zero or unknown header
int ListSave(ListHeader* header);    // writes the current list's header
int ListPush();
int ListPop();
ListNode ListFirst();
ListNode ListNext(ListNode node);
ListNode ListNth(int n);  // 0 past the end
ListNode ListAppend(std::string_view text);
// Inserts before `before` (0: at the end, or in order when the list has a comparison).
ListNode ListInsert(ListNode before, std::string_view text, std::string_view data = {});
ListNode ListDelete(ListNode node);  // returns the node after it
int ListIndexOf(ListNode node);      // -1 when not in the current list
int ListCount();
int ListReset();    // clears the marks and the viewer of the current list
int ListFreeAll();  // removes every element of the current list
// Asks message msg_one (one marked element) or msg_several and deletes the marked elements
// (the current one when none is marked) on Yes. Returns the number deleted.
int ListDeleteAsk(int msg_one, int msg_several, ListNode current = 0);
const char* ListNodeText(ListNode node);  // "" for no node
std::string_view ListNodeData(ListNode node);
bool ListNodeMarked(ListNode node);
void ListNodeMark(ListNode node, bool marked);
// The comparison used by ListInsert(0, ...) of the current list.
void ListSetCompare(const UserProcedure* compare);

// ---- table fields -----------------------------------------------------------------------
TableState* ListFieldState(Field* table);
int ListFieldInsertRow(Field* table, int row);  // 0, or -1 when full or out of range
int ListFieldDeleteRow(Field* table, int row);  // 0, or -1 out of range
TableCell ListFieldCell(Field* table, int row, int col);
// The program's tag of a row, which moves with the row when rows are inserted or deleted and is 0
// on a row the user added: a screen tags the rows it fills to know where each row came from.
// Null outside the table's rows.
std::uint32_t* ListFieldRowTag(Field* table, int row);
// Sets a cell's attribute (attr >= 0) and has it drawn again.
int ListFieldCellStyle(const TableCell& cell, int attr = -1);
// Moves state.current (a copy the program holds) to the row under a mouse event; returns that
// row, or -1 when the event is outside the table's rows.
int ListFieldMouse(Field* table, TableState& state, const Event& event);

}  // namespace zav::kit
