// The terminal backend's picture: the bytes of every update replayed on a small emulator of the
// xterm sequences must leave the terminal showing exactly the wanted cells, through scrolls,
// highlight moves, windows and blanks, in colour, without colour and with the line-drawing set,
// in a terminal of the picture's size and in a larger one with the picture centred.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/backend_ncurses_output.hpp"

namespace zav::kit {
namespace {

// The part of xterm the backend's sequences use; anything else fails the test.
class Emulator {
 public:
  // `bce`: erasing fills with the set background; without it, with the terminal's own colours.
  Emulator(int lines, int cols, bool bce = true)
      : lines_(lines), cols_(cols), bce_(bce), cells_(lines * cols), bottom_(lines - 1) {}

  // Cells are stored row by row, both indices from 0.
  Glyph& at(int r, int c) { return cells_[std::size_t(r) * cols_ + c]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool full_region() const { return top_ == 0 && bottom_ == lines_ - 1; }
  const Look& look() const { return sgr_; }

  // Cursor, region, attributes and character set carry over from one call to the next, as an
  // update sends changes only. A sequence must be whole within one call, since no half-read one is
  // kept.
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = bytes[i];
      if (b == 0x1B) {
        // Escape takes the index after the ESC byte and returns that of the first byte it did not
        // use.
        i = Escape(bytes, i + 1);
      } else if (b == '\n') {
        // A line feed keeps the column; going to column 0 takes a carriage return.
        LineFeed();
        ++i;
      } else if (b == '\r') {
        col_ = 0;
        wrap_ = false;
        ++i;
      } else if (b == 0x0F) {  // shift in: the normal character set (in some sgr0 strings)
        ++i;
      } else if (b < 0x20) {
        ADD_FAILURE() << "control byte " << int(b);
        ++i;
      } else {
        char32_t ch = b;
        int n = 1;
        if (b >= 0xF0)
          ch = b & 0x07, n = 4;
        else if (b >= 0xE0)
          ch = b & 0x0F, n = 3;
        else if (b >= 0xC0)
          ch = b & 0x1F, n = 2;
        // Each following byte adds six bits: E2 95 90 gives 2, then 0x95, then 0x2550, the double
        // horizontal line.
        for (int k = 1; k < n && i + k < bytes.size(); ++k) ch = ch << 6 | (bytes[i + k] & 0x3F);
        Print(ch);
        i += std::size_t(n);
      }
    }
  }

 private:
  // What an erase or a scroll leaves behind. Attributes are dropped even with bce, so an erased
  // cell is neither reversed nor underlined.
  Glyph Blank() const {
    return bce_ ? Glyph{U' ', false, Look{0, sgr_.fg, sgr_.bg}} : Glyph{U' ', false, Look{}};
  }

  // A character in the last column leaves the cursor there and only notes the wrap; the next
  // character carries it out. Without this delay, filling the bottom right cell would scroll the
  // whole picture up.
  void Print(char32_t ch) {
    if (wrap_) {
      col_ = 0;
      LineFeed();
      wrap_ = false;
    }
    at(row_, col_) = Glyph{ch, acs_, sgr_};
    if (col_ == cols_ - 1)
      wrap_ = true;
    else
      ++col_;
  }

  // Only the region's bottom row scrolls. Below the region the cursor still moves down, and it
  // stops at the terminal's last line.
  void LineFeed() {
    if (row_ == bottom_)
      ScrollUp(1);
    else if (row_ < lines_ - 1)
      ++row_;
  }

  // Only rows top_ to bottom_ move, over the full width. Copying runs downwards so that each row
  // is read before it is overwritten; ScrollDown runs the other way for the same reason.
  void ScrollUp(int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = top_; r < bottom_; ++r)
        for (int c = 0; c < cols_; ++c) at(r, c) = at(r + 1, c);
      for (int c = 0; c < cols_; ++c) at(bottom_, c) = Blank();
    }
  }

  void ScrollDown(int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = bottom_; r > top_; --r)
        for (int c = 0; c < cols_; ++c) at(r, c) = at(r - 1, c);
      for (int c = 0; c < cols_; ++c) at(top_, c) = Blank();
    }
  }

  std::size_t Escape(const std::string& s, std::size_t i) {
    if (i >= s.size()) return i;
    if (s[i] == '(' && i + 1 < s.size()) {
      acs_ = s[i + 1] == '0';
      return i + 2;
    }
    // Reverse index, the opposite of a line feed: one row up, or the region scrolled down when the
    // cursor is on its top row.
    if (s[i] == 'M') {
      if (row_ == top_)
        ScrollDown(1);
      else if (row_ > 0)
        --row_;
      return i + 1;
    }
    if (s[i] != '[') {
      ADD_FAILURE() << "escape " << s[i];
      return i + 1;
    }
    ++i;
    std::vector<int> p;
    // -1 marks a parameter left out: "[;5H" gives -1 and 5, and a bare "[m" gives a single -1.
    int v = -1;
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'); ++i) {
      if (s[i] == ';') {
        p.push_back(v);
        v = -1;
      } else {
        v = (v < 0 ? 0 : v * 10) + (s[i] - '0');
      }
    }
    p.push_back(v);
    if (i >= s.size()) return i;
    auto arg = [&](std::size_t k, int def) { return k < p.size() && p[k] >= 0 ? p[k] : def; };
    // Every sequence that starts with a bracket drops a noted wrap, a change of attributes
    // included; the next character then overwrites the last column.
    wrap_ = false;
    switch (s[i]) {
      case 'H':
        // Rows and columns are sent counting from 1 and kept counting from 0.
        row_ = arg(0, 1) - 1;
        col_ = arg(1, 1) - 1;
        break;
      case 'G':
        col_ = arg(0, 1) - 1;
        break;
      case 'C':
        col_ = std::min(cols_ - 1, col_ + arg(0, 1));
        break;
      case 'r':
        top_ = arg(0, 1) - 1;
        bottom_ = arg(1, lines_) - 1;
        // Setting the region also homes the cursor, so output that sets one has to place the
        // cursor again afterwards.
        row_ = col_ = 0;
        break;
      case 'S':
        ScrollUp(arg(0, 1));
        break;
      case 'T':
        ScrollDown(arg(0, 1));
        break;
      case 'X':
        // Erases within the line and leaves the cursor where it is.
        for (int c = col_; c < std::min(cols_, col_ + arg(0, 1)); ++c) at(row_, c) = Blank();
        break;
      case 'J': {  // 0: from the cursor to the end; 2: everything
        const int how = arg(0, 0);
        EXPECT_TRUE(how == 0 || how == 2) << how;
        const std::size_t from = how == 2 ? 0 : std::size_t(row_) * cols_ + col_;
        for (std::size_t k = from; k < cells_.size(); ++k) cells_[k] = Blank();
        break;
      }
      case 'm':
        // Parameters apply from left to right, so in "0;1;37;44" the reset comes first and bold,
        // foreground 7 and background 4 stay. One left out counts as 0, the reset.
        for (int x : p) {
          x = x < 0 ? 0 : x;
          if (x == 0)
            sgr_ = Look{};
          else if (x == 1)
            sgr_.attr |= kAttrBold;
          else if (x == 2)
            sgr_.attr |= kAttrDim;
          else if (x == 4)
            sgr_.attr |= kAttrUnderline;
          else if (x == 7)
            sgr_.attr |= kAttrReverse;
          else if (x >= 30 && x <= 37)
            sgr_.fg = short(x - 30);
          else if (x >= 40 && x <= 47)
            sgr_.bg = short(x - 40);
          else
            ADD_FAILURE() << "attribute " << x;
        }
        break;
      default:
        ADD_FAILURE() << "sequence " << s[i];
    }
    return i + 1;
  }

  int lines_, cols_;
  bool bce_;
  std::vector<Glyph> cells_;
  // The region's rows count from 0 and both ends belong to it.
  int row_ = 0, col_ = 0, top_ = 0, bottom_;
  bool wrap_ = false, acs_ = false;
  Look sgr_;
};

// As the user sees it: a blank shows its background only, unless it keeps its foreground.
bool Looks(const Glyph& shown, const Glyph& want) {
  if (shown.ch != want.ch || shown.acs != want.acs) return false;
  const std::uint8_t fg = kAttrReverse | kAttrUnderline;
  // On a plain blank a different foreground, bold or dim cannot be seen, so the output may leave
  // any of them. Reverse and underline do show the foreground, so a blank that has them, or should
  // have them, is not let through on its background alone.
  if (want.ch == U' ' && !want.acs && !want.exact && !(want.look.attr & fg))
    return shown.look.bg == want.look.bg && !(shown.look.attr & fg);
  return shown.look == want.look;
}

struct Case {
  const char* name;
  int lines, cols;
  bool colour, acs;
  const char* term = "xterm";  // screen and tmux have no bce: erasing shows their own colours
};

class TerminalOutput : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalOutput, EveryUpdateShowsThePicture) {
  TermCaps caps;
  const Case& t = GetParam();
  if (!LoadTermCaps(t.term, &caps)) GTEST_SKIP() << "no terminfo entry for " << t.term;
  // A terminal without colour is made from the same entry by emptying its two colour capabilities.
  if (!t.colour) caps.setaf.clear(), caps.setab.clear();
  // The margins around the centred picture: 31 by 100 gives 3 rows above and 10 columns to the
  // left.
  const int top = (t.lines - kRows) / 2, left = (t.cols - kCols) / 2;
  TermOutput out(caps, ExpandTermCap);
  // The emulator erases the way the entry says the terminal does, so output that relies on the
  // wrong kind of erasing leaves a wrong background and fails.
  Emulator emu(t.lines, t.cols, caps.bce);
  out.Place(t.lines, t.cols, top, left);
  const Look desktop = t.colour ? Look{0, 4, 0} : Look{};
  // The bytes of this clear stay in the buffer and reach the emulator with those of the first
  // update.
  out.Clear(desktop);

  std::vector<Look> looks;
  if (t.colour)
    looks = {{0, 0, 6}, {kAttrBold, 7, 6}, {kAttrBold, 7, 4}, {kAttrBold, 7, 2}, {0, 4, 0}};
  else
    looks = {{},
             {kAttrReverse, -1, -1},
             {kAttrBold, -1, -1},
             {kAttrUnderline, -1, -1},
             {kAttrDim, -1, -1}};
  // A fixed seed with a plain remainder gives the same pictures on every run, so a failure at a
  // given step can be repeated.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  // A third each of blanks, letters and line characters. About one blank in four is exact and must
  // keep its foreground too.
  auto glyph = [&]() {
    Glyph g;
    g.look = looks[std::size_t(pick(int(looks.size())))];
    const int k = pick(6);
    if (k < 2) {
      g.ch = U' ';
      g.exact = pick(4) == 0;
    } else if (k < 4) {
      g.ch = char32_t('A' + pick(26));
    } else if (t.acs) {
      g.ch = pick(2) ? U'q' : U'x';
      g.acs = true;
    } else {
      g.ch = pick(2) ? U'\u2550' : U'\u2551';
    }
    return g;
  };
  std::vector<Glyph> pic(kRows * kCols, Glyph{U' ', false, desktop});
  auto cell = [&](int r, int c) -> Glyph& { return pic[std::size_t(r) * kCols + c]; };
  // About two thirds of the cells share one glyph, which gives runs of equal cells broken by odd
  // ones.
  auto new_row = [&](int r) {
    const Glyph base = glyph();
    for (int c = 0; c < kCols; ++c) cell(r, c) = pick(3) ? base : glyph();
  };

  for (int step = 0; step < 400; ++step) {
    // Rows a to b always lie within the picture, and k is 1 to 3.
    const int a = pick(kRows), b = a + pick(kRows - a), k = 1 + pick(3);
    switch (pick(5)) {
      case 0:  // a list scrolled up or down by k rows within rows a..b
        // At least two rows must survive the scroll. With a = 5, b = 8 and k = 2, scrolling up
        // copies rows 7 and 8 to 5 and 6, then fills 7 and 8 anew.
        if (b - a > k) {
          if (pick(2)) {
            for (int r = a; r + k <= b; ++r)
              for (int c = 0; c < kCols; ++c) cell(r, c) = cell(r + k, c);
            for (int r = b - k + 1; r <= b; ++r) new_row(r);
          } else {
            // Downwards the copy starts at the bottom, or it would read rows it had already
            // overwritten.
            for (int r = b; r - k >= a; --r)
              for (int c = 0; c < kCols; ++c) cell(r, c) = cell(r - k, c);
            for (int r = a; r < a + k; ++r) new_row(r);
          }
        }
        break;
      case 1:  // the highlight moves to another row
        for (int c = 0; c < kCols; ++c)
          cell(a, c).look = looks[std::size_t(pick(int(looks.size())))];
        break;
      case 2:  // a window opens over rows a..b
        for (int r = a; r <= b; ++r)
          for (int c = 10; c < 60; ++c)
            cell(r, c) = (r == a || r == b) ? glyph() : Glyph{U' ', false, looks[0]};
        break;
      case 3:  // a few cells change
        for (int n = 0; n < 5; ++n) cell(pick(kRows), pick(kCols)) = glyph();
        break;
      default:  // nothing changed
        break;
    }
    // The whole picture is handed over at each step, changed or not; finding the difference is
    // left to Update.
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) out.Want(r, c) = cell(r, c);
    const bool visible = pick(2);
    // The last column is left out as a cursor position.
    const int crow = pick(kRows), ccol = pick(kCols - 1);
    out.Update(visible, crow, ccol);
    emu.Feed(out.out());
    // The buffer is emptied here by its reader; otherwise the next step would replay these bytes
    // on a screen that has moved on.
    out.out().clear();
    // The whole terminal is compared, margins included, so an erase or scroll that spills out of
    // the centred picture is caught.
    for (int r = 0; r < t.lines; ++r)
      for (int c = 0; c < t.cols; ++c) {
        const bool inside = r >= top && r < top + kRows && c >= left && c < left + kCols;
        const Glyph want = inside ? cell(r - top, c - left) : Glyph{U' ', false, desktop};
        ASSERT_TRUE(Looks(emu.at(r, c), want))
            << "step " << step << " row " << r << " col " << c << ": shows U+" << std::hex
            << unsigned(emu.at(r, c).ch) << " bg " << std::dec << emu.at(r, c).look.bg
            << ", wanted U+" << std::hex << unsigned(want.ch) << " bg " << std::dec << want.look.bg
            << " exact " << want.exact << " attr " << int(want.look.attr) << "/"
            << int(emu.at(r, c).look.attr) << " fg " << want.look.fg << "/" << emu.at(r, c).look.fg;
      }
    // A hidden cursor may be left anywhere, so its place counts only when it is visible.
    if (visible) {
      EXPECT_EQ(emu.row(), top + crow) << "step " << step;
      EXPECT_EQ(emu.col(), left + ccol) << "step " << step;
    }
  }
  // Handed back: no scrolling region left, attributes normal.
  out.Normal();
  emu.Feed(out.out());
  EXPECT_TRUE(emu.full_region());
  EXPECT_EQ(emu.look(), Look{});
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalOutput,
                         ::testing::Values(Case{"Colour", 25, 80, true, false},
                                           Case{"Centred", 31, 100, true, false},
                                           Case{"NoColour", 25, 80, false, false},
                                           Case{"LineDrawingSet", 27, 90, true, true},
                                           Case{"ScreenColour", 25, 80, true, false, "screen"},
                                           Case{"ScreenCentred", 31, 100, true, false, "screen"},
                                           Case{"ScreenNoColour", 25, 80, false, false, "screen"},
                                           Case{"LinuxCentred", 31, 100, true, false, "linux"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list scrolled by one row is one scroll of its rows and the new row, not a redraw.
TEST(TerminalOutputBytes, AOneRowScrollSendsTheNewRowOnly) {
  TermCaps caps;
  if (!LoadTermCaps("xterm", &caps)) GTEST_SKIP() << "no terminfo entry for xterm";
  TermOutput out(caps, ExpandTermCap);
  out.Place(kRows, kCols, 0, 0);
  out.Clear(Look{0, 4, 0});
  // Shows the list starting at the given item and returns the number of bytes that took. Each call
  // builds on the picture of the one before, so the order of the two calls below matters.
  auto show = [&](int first) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const std::string text = "ITEM " + std::to_string(first + r);
        // The list fills rows 2 to 21. From show(0) to show(1) row 2 changes from ITEM 2 to ITEM
        // 3, which stood on row 3, and only ITEM 22 on row 21 is new.
        const bool in = r >= 2 && r < 22 && c < int(text.size());
        out.Want(r, c) = Glyph{in ? char32_t(text[std::size_t(c)]) : U' ', false, Look{1, 7, 4}};
      }
    out.Update(false, 0, 0);
    const std::size_t n = out.out().size();
    out.out().clear();
    return n;
  };
  const std::size_t full = show(0);
  const std::size_t scroll = show(1);
  // The new row has 7 characters, which leaves 32 bytes at most for region, scroll, cursor and
  // attributes. Repainting would need a digit on each of 20 rows and cursor moves between them,
  // well over the limit.
  EXPECT_LT(scroll, 40u) << "a full paint is " << full;
}

}  // namespace
}  // namespace zav::kit
