// What the terminal shows, cell by cell, and the fewest bytes that bring it to a new picture:
// shifted rows scrolled in a scrolling region, only changed cells written, attributes and the
// two colours changed one at a time, blanks written in whatever colour they show alike, runs of
// blanks erased, cursor moves by the shortest of the terminal's own sequences.
#pragma once
#include <cstdint>
#include <string>

#include "kit/screen.hpp"

namespace zav::kit {

// The terminal's own sequences (terminfo strings, parameterised ones unexpanded); an empty one
// is a capability the terminal lacks.
struct TermCaps {
  std::string cup, hpa, cuf, cuf1, csr, ind, indn, ri, rin, ech, clear;
  std::string sgr0, bold, dim, rev, smul, setaf, setab, smacs, rmacs;
  bool bce = false;   // erasing and scrolling fill with the current background colour
  bool am = false;    // writing the last column wraps
  bool xenl = false;  // ... only on the next character, so the last cell is safe to write
};

// Attribute bits of a look.
enum : std::uint8_t { kAttrBold = 1, kAttrDim = 2, kAttrReverse = 4, kAttrUnderline = 8 };

struct Look {
  std::uint8_t attr = 0;
  short fg = -1, bg = -1;  // -1: the terminal's own colour (no colour set)
  friend bool operator==(const Look&, const Look&) = default;
};

struct Glyph {
  char32_t ch = U' ';  // a Unicode character, or with acs the terminal's line-drawing letter
  bool acs = false;
  Look look;
  bool exact = false;  // a blank that keeps its own foreground (where a block cursor stands)
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The sequences of terminal type `term` from the terminfo database, and the expansion of a
// parameterised one (both in the ncurses backend). False when the type is not known.
bool LoadTermCaps(const char* term, TermCaps* caps);
std::string ExpandTermCap(const std::string& cap, int a, int b);

class TermOutput {
 public:
  // Expands a parameterised sequence with one or two numbers.
  using Expand = std::string (*)(const std::string& cap, int a, int b);
  TermOutput(TermCaps caps, Expand expand) : caps_(std::move(caps)), expand_(expand) {}

  // The terminal's size and where the 80 x 25 picture sits in it.
  void Place(int lines, int cols, int top, int left);
  // The cell the next picture wants at (row, col) of the 80 x 25 picture.
  Glyph& Want(int row, int col) { return want_[row][col]; }
  const Glyph& Shown(int row, int col) const { return shown_[row][col]; }

  // Clears the whole terminal in `look`; the picture is then blank in it.
  void Clear(const Look& look);
  // The bytes that make the terminal show the wanted picture, with the cursor at (row, col)
  // when it is visible; appended to out().
  void Update(bool cursor_visible, int row, int col);
  // Attributes back to normal, for handing the terminal back.
  void Normal();
  // Someone else wrote to the terminal: the attributes and the cursor are unknown.
  void Forget();

  std::string& out() { return out_; }

 private:
  static bool Blank(const Glyph& g) { return g.ch == U' ' && !g.acs; }
  // A blank that shows only its background.
  static bool Loose(const Glyph& g);
  // An erased cell: its background is known, its foreground is the terminal's affair.
  static constexpr short kUnknownColour = -2;
  static Glyph Erased(const Look& look);
  // Whether two cells look the same: a blank shows only its background (and reverse or
  // underline), so its foreground and intensity do not matter.
  static bool Same(const Glyph& a, const Glyph& b);
  bool RowSame(const Glyph* a, const Glyph* b) const;
  void Scroll();
  void MoveTo(int row, int col);
  void SetLook(const Look& look);
  void Put(const Glyph& g);
  void Emit(const std::string& s) { out_ += s; }
  std::string Param(const std::string& cap, int a, int b = 0) const { return expand_(cap, a, b); }

  TermCaps caps_;
  Expand expand_;
  int lines_ = kRows, cols_ = kCols, top_ = 0, left_ = 0;
  Glyph want_[kRows][kCols];
  Glyph shown_[kRows][kCols];
  Look fill_;                                 // what the terminal was last cleared with
  Look cur_;                                  // the attributes and colours now set
  bool cur_known_ = false;                    // false: the next change starts from a reset
  int acs_ = -1;                              // line-drawing set: 1 on, 0 off, -1 unknown
  int row_ = -1, col_ = -1;                   // terminal cursor in picture cells; -1: unknown
  int region_top_ = -1, region_bottom_ = -1;  // the scrolling region set, in terminal rows
  int first_row_ = 0;                         // where an update starts writing
  std::string out_;
};

}  // namespace zav::kit
