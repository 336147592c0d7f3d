// The terminal backend on ncurses: CP437 drawn as Unicode (or, without UTF-8, with the
// terminal's own line-drawing set), colour sets as the terminal's colours (or reverse video
// without colour), keys and mouse as raw input, the 80 x 25 screen centred in a larger terminal,
// a notice while the terminal is too small, Ctrl-L repaint and Ctrl-Z suspend, and the terminal
// restored on every exit and signal. ncurses sets the terminal up, reads it and hands it back;
// the picture itself is sent by TermOutput, which knows what the kit's cells look like.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "kit/backend.hpp"
#include "kit/kit.hpp"
#include "kit/backend_ncurses_output.hpp"
#include "kit/resources.hpp"

// After the kit's headers: it defines plain words (columns, lines) as macros.
#include <term.h>

namespace zav::kit {
namespace {

class NcursesBackend;
NcursesBackend* g_active = nullptr;
// SIGABRT too: a program that aborts still gives the terminal back as it found it.
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT};

void RestoreActive();
volatile SignalCleanup g_signal_cleanup = nullptr;

extern "C" void OnSignal(int sig) {
  RestoreActive();
  if (sig == SIGHUP || sig == SIGTERM || sig == SIGINT)
    if (SignalCleanup cleanup = g_signal_cleanup) cleanup(sig);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

extern "C" void AtExit() {
  RestoreActive();
}

// Set when the program is continued after a stop from outside (kill -TSTP, then fg): what the
// terminal shows then is not ours, so the screen is drawn again at once.
volatile std::sig_atomic_t g_continued = 0;
// Set by a stop from outside (SIGTSTP): the program stops in Read(), as for Ctrl-Z, with the
// terminal given back first.
volatile std::sig_atomic_t g_stop_asked = 0;

extern "C" void OnContinue(int) { g_continued = 1; }
extern "C" void OnStop(int) { g_stop_asked = 1; }

// Terminal sequences are sent as they are: padding ("$<5>") matters only to real serial lines.
std::string WithoutPadding(const char* s) {
  std::string r;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* e = p + 2;
      while (*e &&
             (std::isdigit(static_cast<unsigned char>(*e)) || *e == '.' || *e == '*' || *e == '/'))
        ++e;
      if (*e == '>') {
        p = e;
        continue;
      }
    }
    r += *p;
  }
  return r;
}

// The sequences of the terminal ncurses has set up.
TermCaps CurrentCaps() {
  auto str = [](const char* name) {
    const char* s = tigetstr(name);
    return s && s != reinterpret_cast<const char*>(-1) ? std::string(s) : std::string();
  };
  auto flag = [](const char* name) { return tigetflag(name) > 0; };
  TermCaps c;
  c.cup = str("cup");
  c.hpa = str("hpa");
  c.cuf = str("cuf");
  c.cuf1 = WithoutPadding(str("cuf1").c_str());
  c.csr = str("csr");
  c.ind = WithoutPadding(str("ind").c_str());
  c.indn = str("indn");
  c.ri = WithoutPadding(str("ri").c_str());
  c.rin = str("rin");
  c.ech = str("ech");
  c.clear = WithoutPadding(str("clear").c_str());
  c.sgr0 = WithoutPadding(str("sgr0").c_str());
  c.bold = WithoutPadding(str("bold").c_str());
  c.dim = WithoutPadding(str("dim").c_str());
  c.rev = WithoutPadding(str("rev").c_str());
  c.smul = WithoutPadding(str("smul").c_str());
  c.setaf = str("setaf");
  c.setab = str("setab");
  c.smacs = WithoutPadding(str("smacs").c_str());
  c.rmacs = WithoutPadding(str("rmacs").c_str());
  c.bce = flag("bce");
  c.am = flag("am");
  c.xenl = flag("xenl");
  return c;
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
    // The filled square apart from the dots: on a map the route's points and the other aids.
    case 0xFE:
      return ACS_DIAMOND;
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
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON3_PRESSED | BUTTON3_CLICKED |
                  BUTTON4_PRESSED | BUTTON5_PRESSED,
              nullptr);
    mouseinterval(0);
    const char* nc = std::getenv("NO_COLOR");
    mono_ = !has_colors() || (nc && *nc);
    if (!mono_) start_color();
    active_ = true;
    g_active = this;
    TermCaps caps = CurrentCaps();
    if (caps.cup.empty() || caps.sgr0.empty()) {
      Restore();
      *why = std::string("the terminal type \"") + term +
             "\" cannot place the cursor or reset its attributes (set TERM to one that can, such "
             "as xterm)";
      return false;
    }
    if (mono_) caps.setaf.clear(), caps.setab.clear();
    const char* civis = tigetstr("civis");
    can_hide_cursor_ = civis && civis != reinterpret_cast<const char*>(-1) && *civis;
    picture_ = std::make_unique<TermOutput>(std::move(caps), ExpandTermCap);
    if (o.install_signal_handlers) {
      for (int s : kSignals) std::signal(s, OnSignal);
      // Without SA_RESTART: the wait for a key is cut short, and Read() stops or repaints.
      struct sigaction act {};
      sigemptyset(&act.sa_mask);
      act.sa_handler = OnContinue;
      ::sigaction(SIGCONT, &act, nullptr);
      act.sa_handler = OnStop;
      ::sigaction(SIGTSTP, &act, nullptr);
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
    looks_.clear();
    for (auto& [n, set] : sets_.sets)
      for (int r = 0; r < kRoleCount; ++r) looks_[n * 32 + r] = MakeLook(n, Role(r));
  }

  void Draw(int row, int col, const Cell* cells, int count) override {
    if (small_ || row < 0 || row >= kRows) return;
    for (int i = 0; i < count; ++i) {
      if (col + i < 0 || col + i >= kCols) continue;
      const Cell& c = cells[i];
      Glyph& g = picture_->Want(row, col + i);
      g.look = LookOf(c);
      // The cursor stands in a field, and a block cursor shows the foreground of its cell.
      g.exact = c.role == Role::Field || c.role == Role::ActiveField;
      g.acs = false;
      if (c.ch == 0 || c.ch == ' ') {
        g.ch = U' ';
      } else if (utf8_) {
        g.ch = Cp437ToUnicode(c.ch);
      } else if (c.ch >= 0x20 && c.ch < 0x7F) {
        g.ch = c.ch;
      } else {
        // Without UTF-8 the frames and shades come from the terminal's line-drawing set, and
        // other characters outside ASCII show as "?"; nothing is left blank.
        const chtype ch = AcsFor(c.ch);
        g.ch = ch ? char32_t(ch & A_CHARTEXT) : U'?';
        g.acs = ch & A_ALTCHARSET;
      }
    }
  }

  void Cursor(int row, int col, bool visible) override {
    cursor_row_ = row;
    cursor_col_ = col;
    cursor_visible_ = visible;
  }

  void Flush() override {
    if (small_) return;
    if (lost_) {  // what the terminal shows is not known: it is cleared and drawn whole
      lost_ = false;
      Background();
    }
    // A terminal that cannot hide the cursor shows it where the kit keeps it.
    picture_->Update(cursor_visible_ || !can_hide_cursor_, cursor_row_, cursor_col_);
    Send();
    if (cursor_visible_ != cursor_shown_) curs_set(cursor_visible_ ? 1 : 0);
    cursor_shown_ = cursor_visible_;
  }

  RawInput Read() override {
    RawInput in;
    int interrupted_reads = 0;  // a bound, should ncurses keep reporting a cut
    for (;;) {
      if (g_stop_asked) {
        g_stop_asked = 0;
        Suspend();
        in.kind = RawInput::None;
        return in;
      }
      if (g_continued) {
        g_continued = 0;
        Resumed();
        in.kind = RawInput::None;
        return in;
      }
      wint_t ch;
      errno = 0;
      int r = get_wch(&ch);
      if (r == ERR) {
        // A wait cut short by a signal is no end of the input (ncurses may report the cut once
        // more, from what it kept of the interrupted read): the input has ended only when the
        // terminal says so.
        pollfd p{fileno(in_), POLLIN, 0};
        const bool cut = g_continued || g_stop_asked || errno == EINTR || ::poll(&p, 1, 0) == 0;
        if (cut && ++interrupted_reads < 100) continue;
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
          // The wheel scrolls as the arrow keys do, so every list and table follows it.
          if (me.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
            in.kind = RawInput::Key;
            in.key = (me.bstate & BUTTON4_PRESSED) ? "Up" : "Down";
            return in;
          }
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
    if (picture_) {
      picture_->Normal();
      Send();
    }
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

  static short Foreground(const Colour& c) {
    return short(c.fg + (c.bold && COLORS >= 16 ? 8 : 0));
  }

  Look LookOf(const Cell& c) const {
    auto it = looks_.find(c.set * 32 + int(c.role));
    return it != looks_.end() ? it->second : MakeLook(c.set, c.role);
  }

  // Attributes come from the cell's own colour set; its colours from that set, else from the
  // forms' set, else white on black.
  Look MakeLook(int set, Role r) const {
    Look look;
    if (mono_) {
      switch (r) {
        case Role::Selected:
        case Role::ActiveField:
        case Role::ActiveButton:
        case Role::Help:
          look.attr = kAttrReverse;
          break;
        case Role::Marked:
          look.attr = kAttrReverse | kAttrBold;
          break;
        case Role::Unavailable:
          look.attr = kAttrDim;
          break;
        case Role::Title:
        case Role::Error:
          look.attr = kAttrBold;
          break;
        case Role::Field:
          look.attr = kAttrUnderline;
          break;
        default:
          break;
      }
      return look;
    }
    auto s = sets_.sets.find(set);
    if (s != sets_.sets.end()) {
      const Colour& col = s->second.role[int(r)];
      if (col.reverse) look.attr |= kAttrReverse;
      if (col.dim) look.attr |= kAttrDim;
      if (col.bold && COLORS < 16) look.attr |= kAttrBold;
    }
    auto from = s != sets_.sets.end() ? s : sets_.sets.find(1);
    if (from != sets_.sets.end()) {
      const Colour& col = from->second.role[int(r)];
      look.fg = Foreground(col);
      look.bg = short(col.bg);
    } else {
      look.fg = COLOR_WHITE;
      look.bg = COLOR_BLACK;
    }
    return look;
  }

  // What the picture has gathered goes to the terminal.
  // The picture takes the bytes as shown once they are handed over, so they are written to the
  // end: an interrupted or busy write is taken up again, and a terminal that refuses them is
  // cleared and drawn whole at the next update.
  void Send() {
    std::string& bytes = picture_->out();
    std::fflush(out_);  // what ncurses left in the stream goes first
    const int fd = fileno(out_);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += std::size_t(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 1000);
      } else if (!(n < 0 && errno == EINTR)) {
        lost_ = true;
        break;
      }
    }
    bytes.clear();
  }

  // Hands the terminal to ncurses for one update of its own (after a resize, a suspend, for the
  // notice of a small terminal); the picture is unknown afterwards.
  void NcursesUpdate() {
    picture_->Normal();
    Send();
    clearok(curscr, TRUE);
    refresh();
    picture_->Forget();
  }

  void Repaint() {
    Background();
    redraw_ = true;
  }

  void Suspend() {
    picture_->Normal();
    Send();
    endwin();
    auto previous = std::signal(SIGTSTP, SIG_DFL);
    // The whole process group stops, as for Ctrl-Z in a cooked terminal, so a script that
    // started the program stops with it and the shell sees the job stopped.
    ::kill(0, SIGTSTP);  // stops here until the shell continues the program
    std::signal(SIGTSTP, previous);
    g_continued = 0;  // this continue is answered here
    Resumed();
  }

  // After a stop: the terminal set up again and the screen drawn whole.
  void Resumed() {
    reset_prog_mode();
    NcursesUpdate();  // ncurses sets the terminal up again
    Repaint();
  }

  // Clears the terminal in the desktop's colour; the 80 x 25 screen is drawn over its middle.
  void Background() {
    Look look = mono_ ? Look{} : Look{0, COLOR_WHITE, COLOR_BLACK};
    if (!mono_) {
      auto it = looks_.find(kDesktopSet * 32 + int(Role::Normal));
      if (it != looks_.end()) look = it->second;
    }
    picture_->Clear(look);
    Send();
  }

  void CheckSize() {
    small_ = LINES < kRows || COLS < kCols;
    top_ = small_ ? 0 : (LINES - kRows) / 2;
    left_ = small_ ? 0 : (COLS - kCols) / 2;
    picture_->Place(LINES, COLS, top_, left_);
    if (small_) {
      erase();
      const char* msg = "Please make the terminal at least 80 columns wide and 25 rows high.";
      mvaddnstr(0, 0, msg, COLS);
      NcursesUpdate();
    } else {
      // ncurses sets the terminal up with its first update and has one pending after a resize;
      // it goes first, then the picture starts again from a cleared terminal.
      NcursesUpdate();
      Background();
      redraw_ = true;
    }
  }

  static constexpr int kEscDelayMs = 5;
  static constexpr int kDesktopSet = 6;

  SCREEN* scr_ = nullptr;
  std::FILE *out_ = nullptr, *in_ = nullptr;
  bool mono_ = false, active_ = false, small_ = false, redraw_ = false;
  bool lost_ = false;  // a write to the terminal failed: what it shows is unknown
  bool utf8_ = true;
  int top_ = 0, left_ = 0;  // where the 80 x 25 screen sits in a larger terminal
  ColourSets sets_;
  std::map<int, Look> looks_;  // colour set * 32 + role
  std::unique_ptr<TermOutput> picture_;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = false, cursor_shown_ = false, can_hide_cursor_ = true;
};

void RestoreActive() {
  if (g_active) g_active->Restore();
}

}  // namespace

void KitSetSignalCleanup(SignalCleanup cleanup) {
  g_signal_cleanup = cleanup;
}

bool LoadTermCaps(const char* term, TermCaps* caps) {
  TERMINAL* const saved = cur_term;
  int err = 0;
  if (setupterm(term, -1, &err) != OK) {
    set_curterm(saved);
    return false;
  }
  *caps = CurrentCaps();
  del_curterm(set_curterm(saved));
  return true;
}

std::string ExpandTermCap(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? WithoutPadding(s) : std::string();
}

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
