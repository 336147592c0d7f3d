// The kit's screen: 25 x 80 cells of CP437 characters with logical roles, stacked windows
// composed over the desktop, and a copy of what was last sent so a flush sends only changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zav::kit {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// What a cell is for; the backend turns (colour set, role) into a colour.
enum class Role : std::uint8_t {
  Normal = 0,
  Frame,
  Title,
  Label,
  Field,
  ActiveField,
  Selected,
  Unavailable,
  Error,
  Help,
  Marked,
  Button,
  ActiveButton,
  Count
};
inline constexpr int kRoleCount = static_cast<int>(Role::Count);

struct Cell {
  std::uint8_t ch = ' ';  // CP437
  Role role = Role::Normal;
  std::uint8_t set = 0;  // colour set
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Backend;

// One layer of the screen. Window 0 is the desktop and is never closed.
struct Window {
  int id = 0;
  int row = 0, col = 0, rows = 0, cols = 0;
  std::uint8_t set = 0;
  std::vector<Cell> cells;  // rows * cols, relative to the window
  Cell& at(int r, int c) { return cells[std::size_t(r) * cols + c]; }
};

class Screen {
 public:
  Screen();
  // Opens a window; returns its id (> 0), or 0 when it does not fit the screen.
  int Open(int row, int col, int rows, int cols, std::uint8_t set);
  // Closes a window (not the desktop); what it covered shows again. 0 when unknown.
  int Close(int id);
  Window* Find(int id);
  int Top() const;  // id of the topmost window (0 = desktop)

  // Drawing relative to a window; text is CP437 and clipped to the window.
  void Put(int id, int row, int col, std::string_view text, Role role);
  void PutCh(int id, int row, int col, std::uint8_t ch, Role role, int count = 1);
  void Fill(int id, int row, int col, int rows, int cols, std::uint8_t ch, Role role);
  void FrameBox(int id, std::string_view title);  // frame along the window's edge
  void Cursor(int row, int col, bool visible);    // absolute position
  struct CursorState {
    int row, col;
    bool visible;
  };
  CursorState CursorAt() const { return {cur_row_, cur_col_, cur_visible_}; }
  // Window ids from the desktop up to the topmost.
  std::vector<int> Stack() const;

  // The help line (row 24) lies above every window.
  void HelpLine(std::string_view text);
  // The keys of the current screen, shown at the end of the help line. A description too long
  // to share the line with them moves to the line above.
  void HelpKeys(std::string_view keys);
  const std::string& HelpKeys() const { return keys_; }
  const std::string& HelpText() const { return help_; }

  // Composes the layers and sends the cells that differ from the last flush.
  // Returns the number of cells sent.
  int Flush(Backend& backend);
  // Forgets what was sent, so the next flush sends everything (after a resize).
  void Invalidate();

  const Cell& Shown(int row, int col) const { return shown_[row * kCols + col]; }
  // The composed screen as 25 lines of text (UTF-8 when utf8, else CP437 bytes).
  std::string Dump(bool utf8 = true);

 private:
  void Compose();
  std::vector<Window> windows_;
  int next_id_ = 1;
  std::string help_, keys_;
  Cell composed_[kRows * kCols];
  Cell shown_[kRows * kCols];
  bool valid_ = false;
  int cur_row_ = 0, cur_col_ = 0;
  bool cur_visible_ = false, cur_sent_ = false;
  int sent_row_ = -1, sent_col_ = -1;
  bool sent_visible_ = false;
};

// CP437 to Unicode, and back (0 when the character has no CP437 form).
char32_t Cp437ToUnicode(std::uint8_t ch);
std::uint8_t UnicodeToCp437(char32_t u);
// Resource texts are UTF-8; the screen holds CP437. Characters CP437 lacks become "?".
std::string Utf8ToCp437(std::string_view text);
void AppendUtf8(std::string& out, char32_t u);

}  // namespace zav::kit
