// The terminal backend on ncurses: CP437 drawn as Unicode (or, without UTF-8, with the
// terminal's own line-drawing set), colour sets as colour pairs (or reverse video without
// colour), keys and mouse as raw input, the 80 x 25 screen centred in a larger terminal, a
// notice while the terminal is too small, Ctrl-L repaint and Ctrl-Z suspend, and the terminal
// restored on every exit and signal.
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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

// The terminal's line-drawing character for a CP437 frame, shade or arrow; 0 for none.
chtype AcsFor(std::uint8_t ch) {
  switch (ch) {
    case 0xC9:
    case 0xDA:
    case 0xD5:
    case 0xD6:
      return ACS_ULCORNER;
    case 0xBB:
    case 0xBF:
    case 0xB8:
    case 0xB7:
      return ACS_URCORNER;
    case 0xC8:
    case 0xC0:
    case 0xD4:
    case 0xD3:
      return ACS_LLCORNER;
    case 0xBC:
    case 0xD9:
    case 0xBE:
    case 0xBD:
      return ACS_LRCORNER;
    case 0xCD:
    case 0xC4:
      return ACS_HLINE;
    case 0xBA:
    case 0xB3:
      return ACS_VLINE;
    case 0xCC:
    case 0xC3:
    case 0xC7:
    case 0xC6:
      return ACS_LTEE;
    case 0xB9:
    case 0xB4:
    case 0xB6:
    case 0xB5:
      return ACS_RTEE;
    case 0xCB:
    case 0xC2:
    case 0xD1:
    case 0xD2:
      return ACS_TTEE;
    case 0xCA:
    case 0xC1:
    case 0xCF:
    case 0xD0:
      return ACS_BTEE;
    case 0xCE:
    case 0xC5:
    case 0xD7:
    case 0xD8:
      return ACS_PLUS;
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return ACS_CKBOARD;
    case 0xDB:
    case 0xDC:
    case 0xDF:
    case 0xDD:
    case 0xDE:
      return ACS_BLOCK;
    case 0x10:
      return ACS_RARROW;
    case 0x11:
      return ACS_LARROW;
    case 0x18:
    case 0x1E:
      return ACS_UARROW;
    case 0x19:
    case 0x1F:
      return ACS_DARROW;
    case 0xFE:
    case 0x07:
    case 0xF9:
    case 0xFA:
      return ACS_BULLET;
    case 0xF8:
      return ACS_DEGREE;
    case 0xF1:
      return ACS_PLMINUS;
    default:
      return 0;
  }
}

class NcursesBackend : public Backend {
 public:
  bool Open(const NcursesOptions& o, std::string* why) {
    std::setlocale(LC_ALL, "");
    out_ = o.out ? o.out : stdout;
    in_ = o.in ? o.in : stdin;
    // The program's own standard input and output must be a terminal; streams handed in (a pty,
    // a file that records what is sent) are taken as they are.
    if (!o.in && !o.out && (!isatty(fileno(in_)) || !isatty(fileno(out_)))) {
      *why =
          "standard input and output must be a terminal (a key script runs without one: "
          "ZAVUTIL_SCRIPT=FILE)";
      return false;
    }
    const char* term = o.term ? o.term : std::getenv("TERM");
    if (!term || !*term) {
      *why = "TERM is not set: the type of the terminal is unknown";
      return false;
    }
    scr_ = newterm(term, out_, in_);
    if (!scr_) {
      *why = std::string("the terminal type \"") + term +
             "\" is not known here (set TERM to a type of the terminfo database, such as xterm)";
      return false;
    }
    set_term(scr_);
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset && std::strcmp(codeset, "UTF-8") == 0;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // Esc must act at once: the terminal's sequences arrive within a few milliseconds, so a
    // short wait tells them from a lone Esc. ESCDELAY in the environment overrides it.
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelayMs);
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
    pairs_.clear();
    pair_of_.clear();
    next_pair_ = 1;
    if (mono_) return;
    // Roles of the same colours share a pair, so every set gets its colours also on a terminal
    // with few pairs.
    for (auto& [n, set] : sets_.sets)
      for (int r = 0; r < kRoleCount; ++r) {
        const Colour& c = set.role[r];
        if (const short p = PairOf(Foreground(c), short(c.bg))) pairs_[n * 32 + r] = p;
      }
  }

  void Draw(int row, int col, const Cell* cells, int count) override {
    if (small_) return;
    for (int i = 0; i < count; ++i) {
      const Cell& c = cells[i];
      attr_t attr = A_NORMAL;
      short pair = 0;
      Style(c, attr, pair);
      Blend(row, col + i, c, attr, pair);
      if (!utf8_) {
        // Without UTF-8 the frames and shades come from the terminal's line-drawing set, and
        // other characters outside ASCII show as "?"; nothing is left blank.
        chtype ch = c.ch >= 0x20 && c.ch < 0x7F ? chtype(c.ch) : AcsFor(c.ch);
        if (c.ch == 0) ch = ' ';
        if (!ch) ch = '?';
        mvaddch(top_ + row, left_ + col + i, ch | attr | COLOR_PAIR(pair));
        continue;
      }
      wchar_t w[2] = {wchar_t(Cp437ToUnicode(c.ch)), 0};
      if (c.ch == 0) w[0] = L' ';
      cchar_t cc;
      setcchar(&cc, w, attr, pair, nullptr);
      mvadd_wch(top_ + row, left_ + col + i, &cc);
    }
  }

  void Cursor(int row, int col, bool visible) override {
    if (small_) return;
    curs_set(visible ? 1 : 0);
    move(top_ + row, left_ + col);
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
          in.row = me.y - top_;
          in.col = me.x - left_;
          if (in.row < 0 || in.row >= kRows || in.col < 0 || in.col >= kCols) continue;
          return in;
        }
        const char* name = KeyName(int(ch));
        if (!name) continue;
        in.kind = RawInput::Key;
        in.key = name;
        return in;
      }
      if (small_) continue;
      if (ch == 12) {  // Ctrl-L: paint the whole screen again
        Repaint();
        in.kind = RawInput::None;
        return in;
      }
      if (ch == 26) {  // Ctrl-Z: the terminal back to normal while the program is stopped
        Suspend();
        in.kind = RawInput::None;
        return in;
      }
      if (ch == 27) {
        // Esc alone, or Alt with a letter. ncurses has already waited its escape delay for
        // what follows, so a letter of Alt is there now; a lone Esc is not kept waiting again.
        timeout(0);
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

  static short Foreground(const Colour& c) { return short(c.fg + (c.bold && COLORS >= 16 ? 8 : 0)); }

  // One colour pair for each combination of colours, made on first use; 0 when none is left.
  short PairOf(short fg, short bg) {
    const int key = fg * 256 + bg;
    if (auto it = pair_of_.find(key); it != pair_of_.end()) return short(it->second);
    if (next_pair_ >= COLOR_PAIRS) return 0;
    init_pair(short(next_pair_), fg, bg);
    pair_of_[key] = next_pair_;
    return short(next_pair_++);
  }

  // A blank shows only its background, so it takes the foreground and intensity of the cell to
  // its left: the terminal then gets a colour change between them instead of a full reset of
  // the attributes and both colours, which is most of the bytes of a redrawn row. Field cells
  // keep their own: the cursor stands there, and a block cursor shows the foreground.
  void Blend(int row, int col, const Cell& c, attr_t& attr, short& pair) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    Look look{attr, -1, -1};
    if (!mono_) {
      auto s = sets_.sets.find(c.set);
      if (s == sets_.sets.end()) s = sets_.sets.find(1);
      if (s != sets_.sets.end()) {
        look.fg = Foreground(s->second.role[int(c.role)]);
        look.bg = short(s->second.role[int(c.role)].bg);
      }
    }
    const bool blank = c.ch == ' ' || c.ch == 0;
    if (blank && col > 0 && look.fg >= 0 && c.role != Role::Field && c.role != Role::ActiveField &&
        !(attr & (A_REVERSE | A_UNDERLINE))) {
      const Look& left = shown_[row][col - 1];
      if (left.fg >= 0) {
        const attr_t blended = (attr & ~attr_t(A_BOLD | A_DIM)) | (left.attr & (A_BOLD | A_DIM));
        if (const short p = PairOf(left.fg, look.bg)) {
          look = {blended, left.fg, look.bg};
          attr = blended;
          pair = p;
        }
      }
    }
    shown_[row][col] = look;
  }

  void Style(const Cell& c, attr_t& attr, short& pair) {
    Role r = c.role;
    if (mono_) {
      switch (r) {
        case Role::Selected:
        case Role::ActiveField:
        case Role::ActiveButton:
        case Role::Help:
          attr = A_REVERSE;
          break;
        case Role::Marked:
          attr = A_REVERSE | A_BOLD;
          break;
        case Role::Unavailable:
          attr = A_DIM;
          break;
        case Role::Title:
        case Role::Error:
          attr = A_BOLD;
          break;
        case Role::Field:
          attr = A_UNDERLINE;
          break;
        default:
          break;
      }
      return;
    }
    auto it = pairs_.find(c.set * 32 + int(r));
    if (it == pairs_.end()) it = pairs_.find(1 * 32 + int(r));
    if (it != pairs_.end()) pair = short(it->second);
    auto s = sets_.sets.find(c.set);
    if (s != sets_.sets.end()) {
      const Colour& col = s->second.role[int(r)];
      if (col.reverse) attr |= A_REVERSE;
      if (col.dim) attr |= A_DIM;
      if (col.bold && COLORS < 16) attr |= A_BOLD;
    }
  }

  void Repaint() {
    clearok(curscr, TRUE);
    Background();
    refresh();
    redraw_ = true;
  }

  void Suspend() {
    endwin();
    auto previous = std::signal(SIGTSTP, SIG_DFL);
    // The whole process group stops, as for Ctrl-Z in a cooked terminal, so a script that
    // started the program stops with it and the shell sees the job stopped.
    ::kill(0, SIGTSTP);  // stops here until the shell continues the program
    std::signal(SIGTSTP, previous);
    reset_prog_mode();
    Repaint();
  }

  // Clears the terminal in the desktop's colour; the 80 x 25 screen is drawn over its middle.
  void Background() {
    chtype bg = ' ';
    if (!mono_) {
      auto it = pairs_.find(kDesktopSet * 32 + int(Role::Normal));
      if (it != pairs_.end()) bg |= COLOR_PAIR(it->second);
    }
    bkgdset(bg);
    erase();
    bkgdset(' ');
  }

  void CheckSize() {
    bool was = small_;
    small_ = LINES < kRows || COLS < kCols;
    top_ = small_ ? 0 : (LINES - kRows) / 2;
    left_ = small_ ? 0 : (COLS - kCols) / 2;
    if (small_) {
      erase();
      const char* msg = "Please make the terminal at least 80 columns wide and 25 rows high.";
      mvaddnstr(0, 0, msg, COLS);
      refresh();
    } else if (was || !first_) {
      Background();
      refresh();
      redraw_ = true;
    }
    first_ = true;
  }

  static constexpr int kEscDelayMs = 5;
  static constexpr int kDesktopSet = 6;

  SCREEN* scr_ = nullptr;
  std::FILE *out_ = nullptr, *in_ = nullptr;
  bool mono_ = false, active_ = false, small_ = false, redraw_ = false, first_ = false;
  bool utf8_ = true;
  int top_ = 0, left_ = 0;  // where the 80 x 25 screen sits in a larger terminal
  ColourSets sets_;
  std::map<int, int> pairs_;
  std::map<int, int> pair_of_;  // fg * 256 + bg -> colour pair
  int next_pair_ = 1;
  // What each cell was last drawn with: attributes and colours (-1 without colour).
  struct Look {
    attr_t attr = A_NORMAL;
    short fg = -1, bg = -1;
  };
  Look shown_[kRows][kCols];
};

void RestoreActive() {
  if (g_active) g_active->Restore();
}

}  // namespace

std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions& options, std::string* why) {
  auto b = std::make_unique<NcursesBackend>();
  std::string reason;
  if (!b->Open(options, &reason)) {
    if (why) *why = reason;
    return nullptr;
  }
  return b;
}

}  // namespace zav::kit
