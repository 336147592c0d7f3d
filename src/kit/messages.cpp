// Numbered messages: error and notice boxes, boxes that stay open, Yes/No questions, and the
// program's formatted slot -2.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "kit/internal.hpp"

namespace zav::kit {
using detail::K;

namespace detail {

// Fills lines word by word. With width 5, "ab cd efg" gives "ab cd" and "efg". An empty text gives
// one empty line, so a box has at least one row of text.
std::vector<std::string> WrapText(const std::string& text, int width) {
  // At least 1: with a limit of 0 the cutting loop below would remove nothing and never end.
  const std::size_t limit = std::size_t(std::max(1, width));
  std::vector<std::string> out;
  std::string line;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      flush();
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
    std::string word = text.substr(i, j - i);
    // A word longer than a line is cut: with width 4, ten letters give two lines of 4, and the
    // last 2 start a line that further words may join.
    while (word.size() > limit) {
      if (!line.empty()) flush();
      out.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (!line.empty() && line.size() + 1 + word.size() > limit) flush();
    if (!line.empty()) line += ' ';
    line += word;
    i = j;
    // One blank is consumed per word, which also moves the loop on when the word is empty. Further
    // blanks stay in the line.
    if (i < text.size() && text[i] == ' ') ++i;
  }
  if (!line.empty() || out.empty()) flush();
  return out;
}

}  // namespace detail

namespace {

constexpr int kMaxText = 70;

std::vector<std::string> Wrap(const std::string& text) {
  return detail::WrapText(text, kMaxText);
}

// Gives null for a number the library does not know, which callers must test. For the slot it
// points into the slot's string, so the text must be copied before the slot changes.
const char* Raw(int n) {
  if (n == kMessageSlot) return K().slot.c_str();
  return K().lib.Message(n);
}

struct Box {
  int window = 0, row = 0, col = 0, rows = 0, cols = 0;
};

// Opens a framed box with the lines; extra rows below for buttons.
Box OpenBox(const std::string& title, const std::vector<std::string>& lines, int extra, int row,
            int col, int set) {
  Box b;
  int w = int(title.size()) + 4;
  for (auto& l : lines) w = std::max(w, int(l.size()) + 4);
  b.cols = std::min(kCols, std::max(w, 20));
  b.rows = int(lines.size()) + 2 + extra;
  // A box taller than the screen is not opened; window stays 0 and the callers answer -2.
  if (b.rows > kRows) return b;
  detail::Place(row, col, b.rows, b.cols);
  // The position after Place is kept, because MessageAsk needs it to turn mouse positions into
  // button hits.
  b.row = row;
  b.col = col;
  b.window = K().screen.Open(row, col, b.rows, b.cols, std::uint8_t(set));
  if (!b.window) return b;
  K().screen.FrameBox(b.window, title);
  for (std::size_t i = 0; i < lines.size(); ++i)
    K().screen.Put(b.window, int(i) + 1, 2, lines[i], Role::Normal);
  return b;
}

}  // namespace

const char* MessageText(int n) {
  if (!K().running) return "";
  const char* t = Raw(n);
  return t ? t : "";
}

// Returns the full length even when the buffer is too small: a 10-letter text in a buffer of 8
// leaves 7 letters and a zero, and returns 10. The text is completed before the slot is set, so an
// argument may point into the old slot.
int MessageFormat(int slot, std::span<char> buffer, std::string_view format, MsgArgs args) {
  std::string text = FormatText(format, args);
  if (slot == kMessageSlot) K().slot = text;
  if (!buffer.empty()) {
    std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = 0;
  }
  return int(text.size());
}

// With wait 0 the box stays and its handle is returned for the caller to close with WindowClose.
// Otherwise it returns 0 after a key, a character or a mouse button. -2 means no such message or
// no room.
int MessageBox(int title, int wait, int row, int col, int set, int n, MsgArgs args) {
  auto& k = K();
  if (!k.running) return -2;
  const char* raw = Raw(n);
  if (!raw) return -2;
  std::string text = FormatText(raw, args);
  std::string head = title >= 0 || title == kMessageSlot ? MessageText(title) : "";
  Box b = OpenBox(head, Wrap(text), 0, row, col, set);
  if (!b.window) return -2;
  if (!wait) {
    ScreenUpdate();
    return b.window;
  }
  detail::KeysScope keys(detail::HelpText("notice_keys"), true);
  // No cursor on the box while it waits; it comes back where it was (the field being edited).
  Screen::CursorState cursor = k.screen.CursorAt();
  k.screen.Cursor(0, 0, false);
  for (;;) {
    Event ev;
    int kind = EventGet(ev);
    if (kind == kEventKey || kind == kEventChar || (kind == kEventMouse && ev.button)) break;
  }
  WindowClose(b.window);
  k.screen.Cursor(cursor.row, cursor.col, cursor.visible);
  return 0;
}

int MessageError(int n, int row, int col, MsgArgs args) {
  return MessageBox(-1, 1, row, col, 4, n, args) == -2 ? -2 : 0;
}

// Answers 1 for Yes, 0 for No, -1 when left without a choice and -2 when the question could not be
// shown.
int MessageAsk(int n, int row, int col, int default_yes, int set, int owner, MsgArgs args) {
  (void)owner;
  auto& k = K();
  if (!k.running) return -2;
  const char* raw = Raw(n);
  if (!raw) return -2;
  // Without arguments the text is taken as it stands. ExitConfirm depends on this, since its
  // question is already formatted and may contain a percent sign.
  std::string text = args.size() ? FormatText(raw, args) : std::string(raw);
  std::string yes = k.lib.Text("yes", "Yes"), no = k.lib.Text("no", "No");
  Box b = OpenBox("", Wrap(text), 2, row, col, set);
  if (!b.window) return -2;
  int choice = default_yes ? 1 : 0;
  // The selected button is bracketed as well as coloured, so it shows without colours too.
  auto button = [](const std::string& text, bool selected) {
    return (selected ? "[ " : "  ") + text + (selected ? " ]" : "  ");
  };
  // Each button is 4 wider than its word, with 2 columns between them. With Yes and No in a box 20
  // wide, the total is 15, so the buttons start at columns 2 and 11.
  int total = int(yes.size() + no.size()) + 10;
  int yc = std::max(1, (b.cols - total) / 2), nc = yc + int(yes.size()) + 6;
  // The extra two rows are a blank one and this one, just above the frame.
  int brow = b.rows - 2;
  detail::KeysScope keys(detail::HelpText("ask_keys"), true);
  Screen::CursorState cursor = k.screen.CursorAt();
  int answer = -2;
  for (;;) {
    k.screen.Put(b.window, brow, yc, button(yes, choice == 1),
                 choice == 1 ? Role::ActiveButton : Role::Button);
    k.screen.Put(b.window, brow, nc, button(no, choice == 0),
                 choice == 0 ? Role::ActiveButton : Role::Button);
    // Hidden, but placed on the first letter of the selected button.
    k.screen.Cursor(b.row + brow, b.col + (choice ? yc : nc) + 2, false);
    Event ev;
    int kind = EventGet(ev);
    if (kind == kEventKey) {
      if (ev.code == key::Leave) {
        answer = -1;
        break;
      }
      if (ev.code == key::Enter || ev.code == key::Accept) {
        answer = choice;
        break;
      }
      if (ev.code == key::Left || ev.code == key::Right || ev.code == key::Next ||
          ev.code == key::Previous || ev.code == key::Up || ev.code == key::Down)
        choice = 1 - choice;
    } else if (kind == kEventChar) {
      int c = std::toupper(ev.code);
      // Yes is tested first, so it wins if both words begin with the same letter.
      if (!yes.empty() && c == std::toupper((unsigned char)yes[0])) {
        answer = 1;
        break;
      }
      if (!no.empty() && c == std::toupper((unsigned char)no[0])) {
        answer = 0;
        break;
      }
      if (c == ' ') choice = 1 - choice;
    } else if (kind == kEventMouse) {
      if (ev.button == 2) {
        answer = -1;
        break;
      }
      if (ev.button == 1 && ev.row == b.row + brow) {
        // Made relative to the box, like yc and nc; a click between the buttons is ignored.
        int c = ev.col - b.col;
        if (c >= yc && c < yc + int(yes.size()) + 4) {
          answer = 1;
          break;
        }
        if (c >= nc && c < nc + int(no.size()) + 4) {
          answer = 0;
          break;
        }
      }
    }
  }
  WindowClose(b.window);
  k.screen.Cursor(cursor.row, cursor.col, cursor.visible);
  return answer;
}

}  // namespace zav::kit
