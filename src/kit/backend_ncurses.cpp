// The terminal backend on ncurses: CP437 drawn as Unicode, colour sets as colour pairs (or
// reverse video without colour), keys and mouse as raw input, resize with a notice while the
// terminal is too small, and the terminal restored on every exit and signal.
#include <curses.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kit/backend.hpp"
#include "kit/resources.hpp"

namespace zav::kit {
namespace {

class NcursesBackend;
NcursesBackend* g_active = nullptr;
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void RestoreActive();

extern "C" void OnSignal(int sig) {
  RestoreActive();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

extern "C" void AtExit() {
  RestoreActive();
}

class NcursesBackend : public Backend {
 public:
  bool Open(const NcursesOptions& o) {
    std::setlocale(LC_ALL, "");
    out_ = o.out ? o.out : stdout;
    in_ = o.in ? o.in : stdin;
    scr_ = newterm(o.term, out_, in_);
    if (!scr_) return false;
    set_term(scr_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    curs_set(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON3_PRESSED | BUTTON3_CLICKED, nullptr);
    mouseinterval(0);
    const char* nc = std::getenv("NO_COLOR");
    mono_ = !has_colors() || (nc && *nc);
    if (!mono_) start_color();
    active_ = true;
    g_active = this;
    if (o.install_signal_handlers) {
      for (int s : kSignals) std::signal(s, OnSignal);
      static bool registered = false;
      if (!registered) std::atexit(AtExit);
      registered = true;
    }
    CheckSize();
    return true;
  }

  ~NcursesBackend() override {
    Restore();
    if (scr_) delscreen(scr_);
  }

  void SetColours(const ColourSets& sets) override {
    sets_ = sets;
    pair_of_.clear();
    next_pair_ = 1;
  }

  // A blank shows only its background, so it takes the foreground and intensity of the cell to
  // its left: the terminal then gets a colour change between them instead of a full reset of
  // the attributes and both colours, which is most of the bytes of a redrawn row. Field cells
  // keep their own: the cursor stands there, and a block cursor shows the foreground.
  void Draw(int row, int col, const Cell* cells, int count) override {
    if (small_) return;
    for (int i = 0; i < count; ++i) {
      const Cell& c = cells[i];
      const int x = col + i;
      wchar_t w[2] = {wchar_t(Cp437ToUnicode(c.ch)), 0};
      if (c.ch == 0) w[0] = L' ';
      Look look = LookOf(c);
      const bool inside = row >= 0 && row < kRows && x >= 0 && x < kCols;
      if (inside && x > 0 && !mono_ && (c.ch == ' ' || c.ch == 0) &&
          c.role != Role::Field && c.role != Role::ActiveField &&
          !(look.attr & (A_REVERSE | A_UNDERLINE))) {
        const Look& left = shown_[row][x - 1];
        if (left.fg >= 0) {
          look.fg = left.fg;
          look.attr = (look.attr & ~attr_t(A_BOLD | A_DIM)) | (left.attr & (A_BOLD | A_DIM));
        }
      }
      if (inside) shown_[row][x] = look;
      cchar_t cc;
      setcchar(&cc, w, look.attr, mono_ ? 0 : PairOf(look.fg, look.bg), nullptr);
      mvadd_wch(row, x, &cc);
    }
  }

  void Cursor(int row, int col, bool visible) override {
    if (small_) return;
    curs_set(visible ? 1 : 0);
    move(row, col);
  }

  void Flush() override {
    if (!small_) refresh();
  }

  RawInput Read() override {
    RawInput in;
    for (;;) {
      wint_t ch;
      int r = get_wch(&ch);
      if (r == ERR) {
        in.kind = RawInput::End;
        return in;
      }
      if (r == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          CheckSize();
          in.kind = RawInput::None;
          return in;
        }
        if (small_) continue;
        if (ch == KEY_MOUSE) {
          MEVENT me;
          if (getmouse(&me) != OK) continue;
          in.kind = RawInput::Mouse;
          in.button = (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))   ? 1
                      : (me.bstate & (BUTTON3_PRESSED | BUTTON3_CLICKED)) ? 2
                                                                          : 0;
          in.row = me.y;
          in.col = me.x;
          return in;
        }
        const char* name = KeyName(int(ch));
        if (!name) continue;
        in.kind = RawInput::Key;
        in.key = name;
        return in;
      }
      if (small_) continue;
      if (ch == 27) {
        // Esc alone, or Alt with a letter.
        timeout(30);
        wint_t next;
        int r2 = get_wch(&next);
        timeout(-1);
        in.kind = RawInput::Key;
        if (r2 == OK && next < 128 && std::isalpha(int(next))) {
          in.key = std::string("Alt-") + char(std::toupper(int(next)));
        } else {
          if (r2 != ERR) unget_wch(next);
          in.key = "Esc";
        }
        return in;
      }
      in.kind = RawInput::Key;
      if (ch == '\r' || ch == '\n')
        in.key = "Enter";
      else if (ch == '\t')
        in.key = "Tab";
      else if (ch == 127 || ch == 8)
        in.key = "Backspace";
      else if (ch >= 1 && ch <= 26)
        in.key = std::string("Ctrl-") + char('A' + ch - 1);
      else {
        std::uint8_t b = UnicodeToCp437(char32_t(ch));
        if (!b) continue;
        in.kind = RawInput::Char;
        in.value = b;
      }
      return in;
    }
  }

  void Restore() override {
    if (!active_) return;
    active_ = false;
    curs_set(1);
    endwin();
    if (g_active == this) g_active = nullptr;
  }

  bool TakeRedraw() override {
    bool r = redraw_;
    redraw_ = false;
    return r;
  }

 private:
  static const char* KeyName(int k) {
    static char fkey[8];
    switch (k) {
      case KEY_UP:
        return "Up";
      case KEY_DOWN:
        return "Down";
      case KEY_LEFT:
        return "Left";
      case KEY_RIGHT:
        return "Right";
      case KEY_PPAGE:
        return "PgUp";
      case KEY_NPAGE:
        return "PgDn";
      case KEY_HOME:
        return "Home";
      case KEY_END:
        return "End";
      case KEY_BTAB:
        return "BackTab";
      case KEY_ENTER:
        return "Enter";
      case KEY_BACKSPACE:
        return "Backspace";
      case KEY_DC:
        return "Del";
      case KEY_IC:
        return "Ins";
      default:
        if (k >= KEY_F(1) && k <= KEY_F(12)) {
          std::snprintf(fkey, sizeof fkey, "F%d", k - KEY_F(0));
          return fkey;
        }
        return nullptr;
    }
  }

  // What a cell is drawn with: attributes, and colours (-1 without colour).
  struct Look {
    attr_t attr = A_NORMAL;
    short fg = -1, bg = -1;
  };

  Look LookOf(const Cell& c) const {
    Look look;
    Role r = c.role;
    if (mono_) {
      switch (r) {
        case Role::Selected:
        case Role::ActiveField:
        case Role::ActiveButton:
        case Role::Help:
          look.attr = A_REVERSE;
          break;
        case Role::Marked:
          look.attr = A_REVERSE | A_BOLD;
          break;
        case Role::Unavailable:
          look.attr = A_DIM;
          break;
        case Role::Title:
        case Role::Error:
          look.attr = A_BOLD;
          break;
        case Role::Field:
          look.attr = A_UNDERLINE;
          break;
        default:
          break;
      }
      return look;
    }
    auto s = sets_.sets.find(c.set);
    if (s == sets_.sets.end()) s = sets_.sets.find(1);
    if (s == sets_.sets.end()) return look;
    const Colour& col = s->second.role[int(r)];
    look.fg = short(col.fg + (col.bold && COLORS >= 16 ? 8 : 0));
    look.bg = short(col.bg);
    if (col.reverse) look.attr |= A_REVERSE;
    if (col.dim) look.attr |= A_DIM;
    if (col.bold && COLORS < 16) look.attr |= A_BOLD;
    return look;
  }

  // One colour pair for each combination of colours in use, made on first use.
  short PairOf(short fg, short bg) {
    if (fg < 0 || bg < 0) return 0;
    const int key = fg * 256 + bg;
    if (auto it = pair_of_.find(key); it != pair_of_.end()) return short(it->second);
    if (next_pair_ >= COLOR_PAIRS) return 0;
    init_pair(short(next_pair_), fg, bg);
    pair_of_[key] = next_pair_;
    return short(next_pair_++);
  }

  void CheckSize() {
    bool was = small_;
    small_ = LINES < kRows || COLS < kCols;
    if (small_) {
      erase();
      const char* msg = "Please make the terminal at least 80 columns wide and 25 rows high.";
      mvaddnstr(0, 0, msg, COLS);
      refresh();
    } else if (was || !first_) {
      erase();
      refresh();
      redraw_ = true;
    }
    first_ = true;
  }

  SCREEN* scr_ = nullptr;
  std::FILE *out_ = nullptr, *in_ = nullptr;
  bool mono_ = false, active_ = false, small_ = false, redraw_ = false, first_ = false;
  ColourSets sets_;
  std::map<int, int> pair_of_;  // fg * 256 + bg -> colour pair
  int next_pair_ = 1;
  Look shown_[kRows][kCols];  // what each cell was last drawn with
};

void RestoreActive() {
  if (g_active) g_active->Restore();
}

}  // namespace

std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions& options) {
  auto b = std::make_unique<NcursesBackend>();
  if (!b->Open(options)) return nullptr;
  return b;
}

}  // namespace zav::kit
