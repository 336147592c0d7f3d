// Start and end of the kit, colour sets, windows, the busy box, the title bar and the event
// source with its key map and the exit key.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "kit/internal.hpp"
#include "kit/resource_image.hpp"

namespace zav::kit {
namespace detail {

// One state object serves the whole kit: the first call builds it and later calls return the same
// one. Windows, forms, menus, lists and the style stack all hang from it, so functions that look
// independent affect each other through it. KitStart and KitEnd reset it field by field instead of
// building a new one, so a new field needs its own line there if it must not outlive a run.
KitState& K() {
  static KitState state;
  return state;
}

// Changes the caller's row and col in place. A negative value centres the box; were kRows 25, a
// 5-row box would start at (25 - 5) / 2 = 10. A box that would run off the end is pulled back, and
// one larger than the screen starts at 0.
void Place(int& row, int& col, int rows, int cols) {
  if (row == kCentre || row < 0) row = (kRows - rows) / 2;
  if (col == kCentre || col < 0) col = (kCols - cols) / 2;
  if (row + rows > kRows) row = std::max(0, kRows - rows);
  if (col + cols > kCols) col = std::max(0, kCols - cols);
}

const UserProcedure* Bind(std::string_view name) {
  return ProcFind(K().procs, K().proc_count, name);
}

void SetHelp(std::string_view text) {
  K().screen.HelpLine(text);
}

// Returns a copy, empty when the name is unknown. The lookup uses find so that asking for a
// missing name adds no entry.
std::string HelpText(const std::string& name) {
  auto& h = K().lib.helps;
  auto it = h.find(name);
  return it == h.end() ? std::string() : it->second;
}

// Both old texts are copied by the initialisers before the body replaces them, so the destructor
// can put them back on whichever path leaves the scope.
KeysScope::KeysScope(std::string_view keys, bool clear_help)
    : keys_(K().screen.HelpKeys()), help_(K().screen.HelpText()) {
  K().screen.HelpKeys(keys);
  if (clear_help) K().screen.HelpLine("");
}

KeysScope::~KeysScope() {
  K().screen.HelpKeys(keys_);
  K().screen.HelpLine(help_);
}

}  // namespace detail

using detail::K;

ResourceLibrary* KitStart(const KitOptions& o) {
  auto& k = K();
  if (k.running) KitEnd();
  k.terminal_failed = false;
  std::string error;
  int count = ProcTableCheck(o.procedures, &error);
  if (count < 0) {
    std::cerr << error << "\n";
    return nullptr;
  }
  std::string folder = o.folder;
  if (folder.empty()) {
    auto f = FindLibraryFolder(o.library);
    if (!f) {
      std::cerr << "resource library \"" << o.library << "\" not found\n";
      return nullptr;
    }
    folder = *f;
  }
  auto lib = OpenLibraryFolder(folder, &error);
  if (!lib) {
    std::cerr << error << "\n";
    return nullptr;
  }
  {
    // Merged by loading each file into the same library, so duplicates are found.
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!o.extra_folder.empty()) {
      if (!fs::is_directory(o.extra_folder, ec)) {
        std::cerr << o.extra_folder << ": no such resource folder\n";
        return nullptr;
      }
      for (auto& e : fs::directory_iterator(o.extra_folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".toml") files.push_back(e.path());
      std::sort(files.begin(), files.end());
    }
    for (auto& f : o.extra_files) files.push_back(f);
    for (auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      if (!in) {
        std::cerr << f.string() << ": cannot be read\n";
        return nullptr;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      if (!LoadLibraryText(*lib, ss.str(), f.string(), &error)) {
        std::cerr << error << "\n";
        return nullptr;
      }
    }
  }
  lib->name = o.library;
  Backend* backend = o.backend;
  std::unique_ptr<Backend> owned;
  if (!backend) {
    std::string why;
    owned = MakeNcursesBackend({}, &why);
    if (!owned) {
      std::cerr << o.library << ": " << why << "\n";
      k.terminal_failed = true;
      return nullptr;
    }
    backend = owned.get();
  }
  k.lib = std::move(*lib);
  k.backend = backend;
  k.owned_backend = std::move(owned);
  k.procs = o.procedures;
  k.proc_count = count;
  k.screen = Screen();
  k.style = 1;
  k.style_stack.clear();
  k.exit_enabled = false;
  k.exit_key_proc = nullptr;
  k.in_exit = false;
  k.stepped = false;
  k.input_ended = false;
  k.slot.clear();
  k.current_form = nullptr;
  k.busy_window = k.title_window = 0;
  k.default_help.clear();
  k.menu_topic.clear();
  k.in_help = false;
  k.running = true;
  backend->SetColours(k.lib.colours);
  k.screen.Invalidate();
  return &k.lib;
}

ResourceLibrary* KitStart(Backend* driver, const char* library, const UserProcedure* procedures) {
  KitOptions o;
  o.library = library ? library : "zavutil";
  o.backend = driver;
  o.procedures = procedures;
  return KitStart(o);
}

void KitEnd() {
  auto& k = K();
  if (!k.running) return;
  if (k.stepped && k.backend) {
    k.screen.Flush(*k.backend);
    k.backend->Step(k.screen);
  }
  // Free every form (sub-forms go with their parents) and menu the program left.
  while (!k.forms.empty()) {
    Form* f = k.forms.begin()->second;
    while (f->parent) f = f->parent;
    FormFree(f);
  }
  for (Menu* m : std::vector<Menu*>(k.menus)) MenuFree(m);
  k.menus.clear();
  k.lists.clear();
  k.nodes.clear();
  k.list_stack.clear();
  k.current_list = 0;
  k.exit_key_proc = nullptr;  // it may refer to what the program ends with the kit
  if (k.backend) k.backend->Restore();
  k.owned_backend.reset();
  k.backend = nullptr;
  k.running = false;
}

bool KitTerminalFailed() {
  return K().terminal_failed;
}

bool KitRunning() {
  return K().running;
}
ResourceLibrary* KitLibrary() {
  return K().running ? &K().lib : nullptr;
}
Screen& KitScreen() {
  return K().screen;
}
Backend* KitBackend() {
  return K().backend;
}
void KitSetExitHandler(std::function<void(int)> handler) {
  K().exit_handler = std::move(handler);
}

// Saves the set in use before switching, so ScreenStylePop returns to it. ScreenStyleSelect
// switches without saving and hands the old set back to its caller instead.
int ScreenStylePush(int set) {
  K().style_stack.push_back(K().style);
  K().style = set;
  return set;
}
int ScreenStyleSelect(int set) {
  int old = K().style;
  K().style = set;
  return old;
}
// With nothing pushed the current set stays as it is, so an extra pop does no harm.
int ScreenStylePop() {
  if (!K().style_stack.empty()) {
    K().style = K().style_stack.back();
    K().style_stack.pop_back();
  }
  return K().style;
}

// Writes straight into window 0 and clips to the screen: a fill from row -2 with 5 rows touches
// rows 0 to 2. An attribute outside the role range is drawn as Normal.
int ScreenFill(int row, int col, int rows, int cols, int ch, int attribute) {
  Window* d = K().screen.Find(0);
  if (!d) return -1;
  Role role = attribute >= 0 && attribute < kRoleCount ? Role(attribute) : Role::Normal;
  d->set = std::uint8_t(K().style);
  for (int r = std::max(0, row); r < std::min(kRows, row + rows); ++r)
    for (int c = std::max(0, col); c < std::min(kCols, col + cols); ++c)
      d->at(r, c) = Cell{std::uint8_t(ch), role, std::uint8_t(K().style)};
  return 0;
}

int TitleBarOpen(int left_message, int right_message) {
  auto& k = K();
  if (k.title_window) k.screen.Close(k.title_window);
  int w = k.screen.Open(0, 0, 1, kCols, std::uint8_t(k.style));
  if (!w) return 0;
  k.title_window = w;
  std::string a = MessageText(left_message), b = MessageText(right_message);
  k.screen.Fill(w, 0, 0, 1, kCols, ' ', Role::Title);
  k.screen.Put(w, 0, 1, a, Role::Title);
  // The right text ends one column short of the edge but keeps at least two blanks after the left
  // text. With 80 columns and texts of 10 and 8 characters, max(13, 71) puts it in columns 71 to
  // 78.
  int bc = std::max(int(a.size()) + 3, kCols - 1 - int(b.size()));
  k.screen.Put(w, 0, bc, b, Role::Title);
  return w;
}

// Hides an earlier box first, so one handle in the state is enough. The screen is flushed at once
// because the program is about to work and may not reach EventGet for a while.
int BusyShow(int row, int col) {
  auto& k = K();
  if (!k.running) return 0;
  BusyHide();
  std::string text = k.lib.Text("busy", "Working...");
  // Two columns of frame and padding on either side: the 10 letters of the default text give a box
  // 14 wide.
  int cols = int(text.size()) + 4, rows = 3;
  detail::Place(row, col, rows, cols);
  int w = k.screen.Open(row, col, rows, cols, 0);
  if (!w) return 0;
  k.screen.FrameBox(w, "");
  k.screen.Put(w, 1, 2, text, Role::Normal);
  k.busy_window = w;
  ScreenUpdate();
  return w;
}

void BusyHide() {
  auto& k = K();
  if (k.busy_window) k.screen.Close(k.busy_window);
  k.busy_window = 0;
}

// Clears the handle wherever the state, a form or a menu on the kit's list holds it before closing
// the window, so none of them goes on using a closed window. A form also gets its earlier key line
// put back, once, guarded by keys_saved.
int WindowClose(int window) {
  auto& k = K();
  if (window == k.title_window) k.title_window = 0;
  if (window == k.busy_window) k.busy_window = 0;
  for (auto& [h, f] : k.forms)
    if (f->window == window) {
      f->window = 0;
      if (f->keys_saved) k.screen.HelpKeys(f->keys_before);
      f->keys_saved = false;
    }
  for (Menu* m : k.menus)
    if (m->window == window) m->window = 0;
  return k.screen.Close(window);
}

int WindowCurrent() {
  return K().screen.Top();
}

// Sends the drawing out without reading input or stepping the backend, for output that must appear
// between two calls of EventGet.
void ScreenUpdate() {
  auto& k = K();
  if (k.running && k.backend) k.screen.Flush(*k.backend);
}

int EventGet(Event& ev) {
  auto& k = K();
  if (!k.running || !k.backend) {
    ev = Event{kEventKey, key::Leave};
    return kEventKey;
  }
  for (;;) {
    if (k.backend->TakeRedraw()) k.screen.Invalidate();
    k.screen.Flush(*k.backend);
    k.backend->Step(k.screen);
    k.stepped = true;
    RawInput in = k.backend->Read();
    if (in.kind != RawInput::End && in.kind != RawInput::None) k.input_ended = false;
    ev = Event{};
    switch (in.kind) {
      case RawInput::Key: {
        auto it = k.lib.keys.find(in.key);
        if (it == k.lib.keys.end()) continue;
        ev.kind = kEventKey;
        ev.code = it->second;
        break;
      }
      case RawInput::Char:
        ev.kind = kEventChar;
        ev.code = in.value & 0xFF;
        break;
      case RawInput::Mouse:
        ev.kind = kEventMouse;
        ev.button = in.button;
        ev.row = in.row;
        ev.col = in.col;
        break;
      case RawInput::Logical:
        ev.kind = kEventKey;
        ev.code = in.value;
        break;
      case RawInput::End:
        k.input_ended = true;
        ev.kind = kEventKey;
        ev.code = key::Leave;
        return ev.kind;
      default:
        continue;
    }
    if (ev.kind == kEventKey && ev.code == key::Help && !k.in_help) {
      detail::ShowScreenHelp();
      continue;
    }
    if (ev.kind == kEventKey && ev.code == key::Exit && k.exit_enabled && !k.in_exit) {
      k.in_exit = true;
      int leave = k.exit_key_proc ? (k.exit_key_proc() ? 1 : 0) : ExitConfirm();
      k.in_exit = false;
      if (leave == 1) {
        if (k.exit_handler) {
          k.exit_handler(0);
        } else {
          KitEnd();
          std::exit(0);
        }
        ev = Event{kEventKey, key::Leave};
        return ev.kind;
      }
      continue;
    }
    return ev.kind;
  }
}

// Characters are skipped, but out still receives them until a key or mouse event overwrites it. A
// mouse event ends the wait with Nothing, so the caller must look at out to see it.
int KeyWait(Event* out) {
  for (;;) {
    Event ev;
    int kind = EventGet(ev);
    if (out) *out = ev;
    if (kind == kEventKey) return ev.code;
    if (kind == kEventMouse) return key::Nothing;
  }
}

// Stores the message number, not its text; ExitConfirm looks the text up when the key is pressed.
void ExitKeyEnable(int n) {
  K().exit_enabled = true;
  K().exit_message = n;
}

void ExitKeyProcedure(std::function<bool()> proc) {
  K().exit_key_proc = std::move(proc);
}

int ExitConfirm(bool yes_preselected) {
  auto& k = K();
  std::string q =
      FormatText(k.lib.Text("exit_question", "Leave %s?"), {MsgArg(MessageText(k.exit_message))});
  std::string saved = k.slot;
  // The question goes through the slot so it is drawn like every other question.
  k.slot = q;
  int r = MessageAsk(kMessageSlot, kCentre, kCentre, yes_preselected ? 1 : 0, 4, -1);
  k.slot = saved;
  // With the input at its end nobody can answer any more: leave, so a scripted run always ends.
  if (k.input_ended) return 1;
  return (r == 1 || r == -2) ? 1 : 0;
}

}  // namespace zav::kit
