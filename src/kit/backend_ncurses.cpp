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
    pairs_.clear();
    if (mono_) return;
    int next = 1;
    for (auto& [n, set] : sets_.sets)
      for (int r = 0; r < kRoleCount && next < COLOR_PAIRS; ++r) {
        const Colour& c = set.role[r];
        int fg = c.fg, bg = c.bg;
        if (c.bold && COLORS >= 16) fg += 8;
        init_pair(short(next), short(fg), short(bg));
        pairs_[n * 32 + r] = next++;
      }
  }

  void Draw(int row, int col, const Cell* cells, int count) override {
    if (small_) return;
    for (int i = 0; i < count; ++i) {
      const Cell& c = cells[i];
      wchar_t w[2] = {wchar_t(Cp437ToUnicode(c.ch)), 0};
      if (c.ch == 0) w[0] = L' ';
      attr_t attr = A_NORMAL;
      short pair = 0;
      Style(c, attr, pair);
      cchar_t cc;
      setcchar(&cc, w, attr, pair, nullptr);
      mvadd_wch(row, col + i, &cc);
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
  std::map<int, int> pairs_;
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
