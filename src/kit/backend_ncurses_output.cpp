// The terminal's picture and the bytes of an update; see backend_ncurses_output.hpp. Plain
// string work over the terminal's sequences, so tests can replay the bytes.
#include "kit/backend_ncurses_output.hpp"

#include <algorithm>
#include <map>

namespace zav::kit {
namespace {

constexpr std::uint8_t kShowsForeground = kAttrReverse | kAttrUnderline;

// A row's hash that agrees with Same(): equal rows hash alike.
std::uint64_t RowHash(const Glyph* g) {
  std::uint64_t h = 1469598103934665603ull;
  for (int c = 0; c < kCols; ++c) {
    const Glyph& x = g[c];
    const bool loose = x.ch == U' ' && !x.acs && !x.exact && !(x.look.attr & kShowsForeground);
    std::uint64_t v = std::uint64_t(x.ch) | std::uint64_t(x.acs) << 21 |
                      std::uint64_t(std::uint16_t(x.look.bg)) << 22;
    if (!loose)
      v |= std::uint64_t(x.look.attr) << 38 | std::uint64_t(std::uint16_t(x.look.fg)) << 46;
    h = (h ^ v) * 1099511628211ull;
  }
  return h;
}

}  // namespace

void TermOutput::Place(int lines, int cols, int top, int left) {
  lines_ = lines;
  cols_ = cols;
  top_ = top;
  left_ = left;
  row_ = col_ = -1;
}

Glyph TermOutput::Erased(const Look& look) {
  return Glyph{U' ', false, Look{0, kUnknownColour, look.bg}};
}

bool TermOutput::Loose(const Glyph& g) {
  return Blank(g) && !g.exact && !(g.look.attr & kShowsForeground);
}

bool TermOutput::Same(const Glyph& a, const Glyph& b) {
  if (a.ch != b.ch || a.acs != b.acs) return false;
  if (Loose(a) && Loose(b)) return a.look.bg == b.look.bg;
  return a.look == b.look;
}

bool TermOutput::RowSame(const Glyph* a, const Glyph* b) const {
  for (int c = 0; c < kCols; ++c)
    if (!Same(a[c], b[c])) return false;
  return true;
}

void TermOutput::Clear(const Look& look) {
  if (!caps_.csr.empty()) Emit(Param(caps_.csr, 0, lines_ - 1));
  region_top_ = 0;
  region_bottom_ = lines_ - 1;
  SetLook(look);
  const bool erases = !(look.attr & kShowsForeground) && (caps_.bce || look.bg < 0);
  if (erases && !caps_.clear.empty()) {
    Emit(caps_.clear);
  } else {
    // Without an erase in colour, blanks are written over the whole terminal; the last cell is
    // left alone where writing it would scroll.
    for (int r = 0; r < lines_; ++r) {
      Emit(Param(caps_.cup, r, 0));
      const bool last = r == lines_ - 1 && caps_.am && !caps_.xenl;
      out_.append(std::size_t(cols_ - (last ? 1 : 0)), ' ');
    }
  }
  for (auto& row : shown_)
    for (auto& g : row) g = Erased(look);
  fill_ = look;
  row_ = col_ = -1;
}

void TermOutput::Normal() {
  if (!caps_.csr.empty() && (region_top_ != 0 || region_bottom_ != lines_ - 1)) {
    Emit(Param(caps_.csr, 0, lines_ - 1));
    region_top_ = 0;
    region_bottom_ = lines_ - 1;
    row_ = col_ = -1;
  }
  if (!caps_.sgr0.empty()) Emit(caps_.sgr0);
  if (acs_ != 0 && !caps_.rmacs.empty()) Emit(caps_.rmacs);
  acs_ = 0;
  cur_ = Look{};
  cur_known_ = true;
}

void TermOutput::Forget() {
  region_top_ = region_bottom_ = -1;
  cur_known_ = false;
  acs_ = -1;
  row_ = col_ = -1;
}

void TermOutput::SetLook(const Look& look) {
  const std::uint8_t dropped = cur_.attr & ~look.attr;
  if (!cur_known_ || dropped || (look.fg < 0 && cur_.fg >= 0) || (look.bg < 0 && cur_.bg >= 0)) {
    Emit(caps_.sgr0);
    cur_ = Look{};
    cur_known_ = true;
    if (acs_ == 1) acs_ = -1;  // a reset may or may not leave the line-drawing set
  }
  const std::uint8_t added = look.attr & ~cur_.attr;
  if (added & kAttrBold) Emit(caps_.bold);
  if (added & kAttrDim) Emit(caps_.dim);
  if (added & kAttrReverse) Emit(caps_.rev);
  if (added & kAttrUnderline) Emit(caps_.smul);
  if (look.fg >= 0 && look.fg != cur_.fg) Emit(Param(caps_.setaf, look.fg));
  if (look.bg >= 0 && look.bg != cur_.bg) Emit(Param(caps_.setab, look.bg));
  cur_ = look;
}

void TermOutput::MoveTo(int row, int col) {
  if (row_ == row && col_ == col) return;
  std::string best = Param(caps_.cup, top_ + row, left_ + col);
  auto consider = [&best](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (row_ == row && col_ >= 0) {
    if (!caps_.hpa.empty()) consider(Param(caps_.hpa, left_ + col));
    const int gap = col - col_;
    if (gap == 1 && !caps_.cuf1.empty()) consider(caps_.cuf1);
    if (gap > 0 && !caps_.cuf.empty()) consider(Param(caps_.cuf, gap));
    // Writing the cells in between again costs a byte or three each, when the set attributes
    // show them as they are.
    if (gap > 0 && gap < int(best.size())) {
      std::string again;
      bool ok = true;
      for (int c = col_; c < col && ok; ++c) {
        const Glyph& g = shown_[row][c];
        ok = !g.acs && acs_ == 0 && cur_known_ &&
             (Loose(g) && Loose(want_[row][c])
                  ? g.look.bg == cur_.bg && !(cur_.attr & kShowsForeground)
                  : g.look == cur_);
        AppendUtf8(again, g.ch);
      }
      if (ok && again.size() < best.size()) {
        for (int c = col_; c < col; ++c) shown_[row][c].look = cur_;
        best = std::move(again);
      }
    }
  }
  Emit(best);
  row_ = row;
  col_ = col;
}

void TermOutput::Put(const Glyph& g) {
  if (g.acs) {
    if (acs_ != 1) Emit(caps_.smacs);
    acs_ = 1;
    out_ += char(g.ch);
  } else {
    if (acs_ != 0) Emit(caps_.rmacs);
    acs_ = 0;
    AppendUtf8(out_, g.ch);
  }
}

void TermOutput::Scroll() {
  if (caps_.csr.empty()) return;
  for (int pass = 0; pass < 4; ++pass) {
    std::uint64_t wh[kRows], sh[kRows];
    for (int r = 0; r < kRows; ++r) {
      wh[r] = RowHash(want_[r]);
      sh[r] = RowHash(shown_[r]);
    }
    auto same = [&](int w, int s) { return wh[w] == sh[s] && RowSame(want_[w], shown_[s]); };
    // The longest run of rows that the same shift brings into place, less the rows in place
    // that the scroll would blank; a scroll costs about a row's redraw.
    int best_gain = 1, best_k = 0, best_r0 = 0, best_r1 = 0;
    for (int k = 1 - kRows; k < kRows; ++k) {
      if (k == 0) continue;
      if (k > 0 && caps_.ind.empty() && caps_.indn.empty()) continue;
      if (k < 0 && caps_.ri.empty() && caps_.rin.empty()) continue;
      const int rend = std::min(kRows, kRows - k);
      for (int r = std::max(0, -k); r < rend;) {
        if (!same(r, r + k)) {
          ++r;
          continue;
        }
        const int r0 = r;
        int gain = 0;
        for (; r < rend && same(r, r + k); ++r)
          if (!same(r, r)) ++gain;
        const int r1 = r - 1;
        const int lo = k > 0 ? r1 + 1 : r0 + k, hi = k > 0 ? r1 + k : r0 - 1;
        for (int x = lo; x <= hi; ++x)
          if (same(x, x)) --gain;
        if (gain > best_gain) {
          best_gain = gain;
          best_k = k;
          best_r0 = r0;
          best_r1 = r1;
        }
      }
    }
    if (!best_k) return;
    const int k = best_k;
    const int top = k > 0 ? best_r0 : best_r0 + k, bottom = k > 0 ? best_r1 + k : best_r1;
    const int lo = k > 0 ? best_r1 + 1 : best_r0 + k, hi = k > 0 ? best_r1 + k : best_r0 - 1;

    // The rows the scroll brings in are blank in the set background (with bce), else in the
    // terminal's own. Beside a picture narrower than the terminal they must stay the desktop's;
    // the full width is ours, the colour the new rows need most is taken.
    Look fill = fill_;
    if (!caps_.bce) {
      if (fill_.bg >= 0 && cols_ > kCols) return;
      fill = Look{};
    } else if (cols_ == kCols) {
      std::map<short, int> count;
      for (int x = lo; x <= hi; ++x)
        for (const Glyph& g : want_[x])
          if (Loose(g)) ++count[g.look.bg];
      int most = 0;
      for (auto [bg, n] : count)
        if (n > most) {
          most = n;
          fill.bg = bg;
        }
      if (fill.bg < 0) fill = Look{};
    }
    if (caps_.bce) {
      // Only the background fills; the foreground and intensity set stay.
      if (cur_known_ && !(cur_.attr & kShowsForeground) && (cur_.fg >= 0) == (fill.fg >= 0))
        fill = Look{cur_.attr, cur_.fg, fill.bg};
      SetLook(fill);
    }
    // The region stays set for the next scroll of the same rows (a list scrolled line by
    // line), unless a write in its last column could scroll it.
    if (region_top_ != top_ + top || region_bottom_ != top_ + bottom) {
      Emit(Param(caps_.csr, top_ + top, top_ + bottom));
      region_top_ = top_ + top;
      region_bottom_ = top_ + bottom;
    }
    const int n = k > 0 ? k : -k;
    Emit(Param(caps_.cup, top_ + (k > 0 ? bottom : top), 0));
    const std::string& one = k > 0 ? caps_.ind : caps_.ri;
    const std::string& many = k > 0 ? caps_.indn : caps_.rin;
    if (!many.empty() && (n > 1 || one.empty()))
      Emit(Param(many, n));
    else
      for (int i = 0; i < n; ++i) Emit(one);
    if (caps_.am && !caps_.xenl) {
      Emit(Param(caps_.csr, 0, lines_ - 1));
      region_top_ = 0;
      region_bottom_ = lines_ - 1;
      row_ = col_ = -1;
    } else {
      // The cursor stays on a row brought in, where the writing starts.
      row_ = k > 0 ? bottom : top;
      col_ = left_ == 0 ? 0 : -1;
      first_row_ = lo;
    }

    if (k > 0)
      for (int r = top; r + k <= bottom; ++r) std::copy_n(shown_[r + k], kCols, shown_[r]);
    else
      for (int r = bottom; r - n >= top; --r) std::copy_n(shown_[r - n], kCols, shown_[r]);
    for (int x = lo; x <= hi; ++x)
      for (auto& g : shown_[x]) g = Erased(caps_.bce ? fill : Look{});
  }
}

void TermOutput::Update(bool cursor_visible, int crow, int ccol) {
  first_row_ = 0;
  Scroll();
  const bool safe_last = !caps_.am || caps_.xenl;
  for (int i = 0; i < kRows; ++i) {
    const int r = (first_row_ + i) % kRows;
    for (int c = 0; c < kCols;) {
      const Glyph& w = want_[r][c];
      if (Same(w, shown_[r][c])) {
        ++c;
        continue;
      }
      const bool plain_blank = Loose(w);
      // A blank takes the attributes already set when they show the same background, and
      // otherwise changes only the background.
      const bool keep =
          plain_blank && cur_known_ && cur_.bg == w.look.bg && !(cur_.attr & kShowsForeground);
      Look blank = w.look;
      if (plain_blank && cur_known_ && (cur_.fg >= 0) == (w.look.fg >= 0))
        blank = Look{std::uint8_t(cur_.attr & ~kShowsForeground), cur_.fg, w.look.bg};
      if (plain_blank && !caps_.ech.empty() && (caps_.bce || w.look.bg < 0)) {
        int n = 1;
        while (c + n < kCols && Loose(want_[r][c + n]) && want_[r][c + n].look.bg == w.look.bg) ++n;
        const std::string ech = Param(caps_.ech, n);
        if (n >= int(ech.size()) + 5) {
          MoveTo(r, c);
          if (!keep) SetLook(blank);
          Emit(ech);
          for (int i = 0; i < n; ++i) shown_[r][c + i] = Erased(cur_);
          c += n;
          continue;
        }
      }
      if (top_ + r == lines_ - 1 && left_ + c == cols_ - 1 && !safe_last) {
        shown_[r][c] = w;  // writing the terminal's last cell would scroll it
        ++c;
        continue;
      }
      MoveTo(r, c);
      if (!keep) SetLook(plain_blank ? blank : w.look);
      Put(w);
      shown_[r][c] = w;
      if (plain_blank) shown_[r][c].look = cur_;
      if (left_ + c == cols_ - 1)
        row_ = col_ = -1;  // the cursor waits at the margin, or has wrapped
      else
        ++col_;
      ++c;
    }
  }
  if (cursor_visible) MoveTo(crow, ccol);
}

}  // namespace zav::kit
