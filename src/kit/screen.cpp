// The layered screen: windows over the desktop, composed on flush and compared with what the
// terminal already shows, so only changed cells are sent.
#include "kit/screen.hpp"

#include <algorithm>

#include "kit/backend.hpp"

namespace zav::kit {

// Keeps a stack of windows, each with its own cells, and sends the terminal only what changed.
// Drawing calls write to one window and send nothing. Compose paints the windows in vector order,
// then the help and keys text, and Flush compares that picture with the copy of what was last
// sent. The constructor puts the desktop in first, covering the whole screen, and it stays first,
// so the stack is never empty.
Screen::Screen() {
  Window desk;
  desk.id = 0;
  desk.rows = kRows;
  desk.cols = kCols;
  desk.cells.assign(kRows * kCols, Cell{});
  windows_.push_back(std::move(desk));
}

int Screen::Open(int row, int col, int rows, int cols, std::uint8_t set) {
  // Compose copies whole window rows without clipping, so a window must lie fully on the screen
  // before it enters the stack: at row 20, 5 rows fit and 6 are refused.
  if (rows <= 0 || cols <= 0 || row < 0 || col < 0 || row + rows > kRows || col + cols > kCols)
    return 0;
  Window w;
  // Ids only count up and are not handed out again, so an id kept after its window closed finds
  // nothing rather than a newer window.
  w.id = next_id_++;
  w.row = row;
  w.col = col;
  w.rows = rows;
  w.cols = cols;
  w.set = set;
  w.cells.assign(std::size_t(rows) * cols, Cell{' ', Role::Normal, set});
  windows_.push_back(std::move(w));
  return windows_.back().id;
}

int Screen::Close(int id) {
  // Refusing id 0 keeps the desktop in place; Top and Compose read an end of the vector without
  // checking for an empty one.
  if (id <= 0) return 0;
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.id == id; });
  if (it == windows_.end()) return 0;
  windows_.erase(it);
  return 1;
}

// The pointer leads into the window vector, so a later Open or Close can make it dangle; keep the
// id and look it up again.
Window* Screen::Find(int id) {
  for (auto& w : windows_)
    if (w.id == id) return &w;
  return nullptr;
}

int Screen::Top() const {
  return windows_.back().id;
}

void Screen::Put(int id, int row, int col, std::string_view text, Role role) {
  Window* w = Find(id);
  if (!w || row < 0 || row >= w->rows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + int(i);
    // Cells left of the window are skipped while the text index moves on: "Hello" at column -2
    // shows "llo" from column 0.
    if (c < 0) continue;
    if (c >= w->cols) break;
    w->at(row, c) = Cell{std::uint8_t(text[i]), role, w->set};
  }
}

void Screen::PutCh(int id, int row, int col, std::uint8_t ch, Role role, int count) {
  Window* w = Find(id);
  if (!w || row < 0 || row >= w->rows) return;
  for (int i = 0; i < count; ++i) {
    int c = col + i;
    if (c < 0) continue;
    if (c >= w->cols) break;
    w->at(row, c) = Cell{ch, role, w->set};
  }
}

void Screen::Fill(int id, int row, int col, int rows, int cols, std::uint8_t ch, Role role) {
  // Clipping is left to PutCh, row by row, so a rectangle may reach past the window's edges.
  for (int r = row; r < row + rows; ++r) PutCh(id, r, col, ch, role, cols);
}

void Screen::FrameBox(int id, std::string_view title) {
  Window* w = Find(id);
  if (!w || w->rows < 2 || w->cols < 2) return;
  PutCh(id, 0, 0, 0xC9, Role::Frame);
  PutCh(id, 0, 1, 0xCD, Role::Frame, w->cols - 2);
  PutCh(id, 0, w->cols - 1, 0xBB, Role::Frame);
  for (int r = 1; r < w->rows - 1; ++r) {
    PutCh(id, r, 0, 0xBA, Role::Frame);
    PutCh(id, r, w->cols - 1, 0xBA, Role::Frame);
  }
  PutCh(id, w->rows - 1, 0, 0xC8, Role::Frame);
  PutCh(id, w->rows - 1, 1, 0xCD, Role::Frame, w->cols - 2);
  PutCh(id, w->rows - 1, w->cols - 1, 0xBC, Role::Frame);
  if (!title.empty()) {
    // The cut leaves room for a space on each side of the title and two frame cells beyond them:
    // in 20 columns a title keeps at most 14 characters, becomes 16 with its spaces and starts at
    // column 2.
    std::string t = ' ' + std::string(title.substr(0, std::size_t(std::max(0, w->cols - 6)))) + ' ';
    Put(id, 0, (w->cols - int(t.size())) / 2, t, Role::Title);
  }
}

void Screen::Cursor(int row, int col, bool visible) {
  cur_row_ = row;
  cur_col_ = col;
  cur_visible_ = visible;
}

void Screen::HelpLine(std::string_view text) {
  // Held to one screen width, as is the keys text below.
  help_ = std::string(text.substr(0, kCols));
}

std::vector<int> Screen::Stack() const {
  std::vector<int> ids;
  for (const auto& w : windows_) ids.push_back(w.id);
  return ids;
}

void Screen::HelpKeys(std::string_view keys) {
  keys_ = std::string(keys.substr(0, kCols));
}

void Screen::Compose() {
  // Later windows overwrite earlier ones. The composed cells need no clearing first, because the
  // desktop covers them all.
  for (const auto& w : windows_)
    for (int r = 0; r < w.rows; ++r)
      std::copy_n(&w.cells[std::size_t(r) * w.cols], w.cols,
                  &composed_[(w.row + r) * kCols + w.col]);
  if (help_.empty() && keys_.empty()) return;
  std::uint8_t set = windows_.front().set;
  // A line of the help colour with `left` from its start and `right` against its end.
  auto line = [&](int row, std::string_view left, std::string_view right) {
    Cell* cells = &composed_[row * kCols];
    for (int c = 0; c < kCols; ++c) cells[c] = Cell{' ', Role::Help, set};
    for (std::size_t c = 0; c < left.size() && c < std::size_t(kCols); ++c)
      cells[c].ch = std::uint8_t(left[c]);
    // The start column cannot go below zero, because HelpKeys has already cut the keys to the
    // screen width.
    for (std::size_t c = 0; c < right.size(); ++c)
      cells[kCols - right.size() + c].ch = std::uint8_t(right[c]);
  };
  if (keys_.empty())
    line(kRows - 1, help_, "");
  else if (help_.size() + 2 + keys_.size() <= std::size_t(kCols))
    line(kRows - 1, help_, keys_);
  else {
    // The description does not share the line with the keys: it takes the line above.
    line(kRows - 2, help_, "");
    line(kRows - 1, "", keys_);
  }
}

int Screen::Flush(Backend& backend) {
  Compose();
  int sent = 0;
  for (int r = 0; r < kRows; ++r) {
    const Cell* now = &composed_[r * kCols];
    Cell* was = &shown_[r * kCols];
    int c = 0;
    while (c < kCols) {
      // Until a first flush has completed, or after Invalidate, the stored copy counts for nothing
      // and every cell is taken as changed.
      if (valid_ && now[c] == was[c]) {
        ++c;
        continue;
      }
      int start = c;
      while (c < kCols && (!valid_ || !(now[c] == was[c]))) ++c;
      // Neighbouring changed cells go out as one run: changes in columns 10 to 12 make a single
      // call with start 10 and count 3.
      backend.Draw(r, start, now + start, c - start);
      std::copy(now + start, now + c, was + start);
      sent += c - start;
    }
  }
  valid_ = true;
  // Moving a hidden cursor is no change worth sending; its position goes out once it is shown.
  bool cursor_changed = cur_visible_ != sent_visible_ ||
                        (cur_visible_ && (cur_row_ != sent_row_ || cur_col_ != sent_col_));
  if (cursor_changed || !cur_sent_) {
    backend.Cursor(cur_row_, cur_col_, cur_visible_);
    sent_row_ = cur_row_;
    sent_col_ = cur_col_;
    sent_visible_ = cur_visible_;
    cur_sent_ = true;
  }
  if (sent || cursor_changed) backend.Flush();
  return sent;
}

void Screen::Invalidate() {
  valid_ = false;
  cur_sent_ = false;
}

std::string Screen::Dump(bool utf8) {
  // Composes afresh, so drawing not yet flushed is included; the copy of what was sent is
  // untouched and the next flush still sends it.
  Compose();
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      std::uint8_t ch = composed_[r * kCols + c].ch;
      if (utf8)
        AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
      else
        out += char(ch);
    }
    out += '\n';
  }
  return out;
}

}  // namespace zav::kit
