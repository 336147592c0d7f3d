// The terminal behind the kit: an interface, the headless backend for scripted runs and tests,
// and the ncurses backend for a real terminal.
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/event.hpp"
#include "kit/screen.hpp"

namespace zav::kit {

struct ColourSets;

class Backend {
 public:
  virtual ~Backend() = default;
  // A run of changed cells on one row.
  virtual void Draw(int row, int col, const Cell* cells, int count) = 0;
  virtual void Cursor(int row, int col, bool visible) { (void)row, (void)col, (void)visible; }
  // End of one update: make what was drawn visible.
  virtual void Flush() {}
  // Blocks for the next input. Kind End means no more input will come.
  virtual RawInput Read() = 0;
  virtual void SetColours(const ColourSets& sets) { (void)sets; }
  // Called after every event the kit has handled, with the composed screen (for step dumps).
  virtual void Step(Screen& screen) { (void)screen; }
  // Puts the terminal back in its normal state; safe to call more than once.
  virtual void Restore() {}
  // True once after the terminal lost what it showed (a resize): the kit sends everything.
  virtual bool TakeRedraw() { return false; }
};

// Scripted input and a text dump of the screen. When the script runs out input ends (kind End):
// the kit reads every further key as "leave" and answers its exit question with Yes, so a run
// ends at once and never waits forever.
class HeadlessBackend : public Backend {
 public:

  HeadlessBackend() = default;
  // Script syntax (see docs/resources.md): whitespace-separated steps, each a key name of the
  // key map ("Down", "F10"), a quoted text typed character by character ("abc"), key:N for a
  // logical code, mouse:B:ROW:COL for a click, or a # comment to the end of the line.
  // Returns false and an error text (with the step's line) when a step is not understood.
  bool LoadScript(std::string_view script, std::string* error = nullptr);
  void Push(const RawInput& in) { queue_.push_back(in); }
  void PushKey(std::string_view name);
  void PushText(std::string_view text);
  void PushLogical(int code);
  void PushMouse(int button, int row, int col);

  // Called after each handled event with the screen as text.
  void OnStep(std::function<void(const std::string&)> fn) { on_step_ = std::move(fn); }

  void Draw(int row, int col, const Cell* cells, int count) override;
  void Flush() override { ++flushes_; }
  RawInput Read() override;
  void Step(Screen& screen) override;

  std::size_t Pending() const { return queue_.size(); }
  long CellsDrawn() const { return cells_drawn_; }
  long Flushes() const { return flushes_; }
  int Starved() const { return starved_; }

 private:
  std::deque<RawInput> queue_;
  std::function<void(const std::string&)> on_step_;
  long cells_drawn_ = 0, flushes_ = 0;
  int starved_ = 0;
};

// For the program's scripted-run option: a headless backend reading the script file and
// writing the screen before every key and at the end to `dump` (each screen 25 lines, then a
// line "----"). Null with a reason when the file cannot be read or a step is not understood.
std::unique_ptr<HeadlessBackend> MakeScriptBackend(const std::string& script_file, std::FILE* dump,
                                                   std::string* error);

struct NcursesOptions {
  std::FILE* out = nullptr;  // default: the controlling terminal (stdout)
  std::FILE* in = nullptr;   // default: stdin
  const char* term = nullptr;
  bool install_signal_handlers = true;
};
// Returns null when the terminal cannot be opened, with the reason in *why.
std::unique_ptr<Backend> MakeNcursesBackend(const NcursesOptions& options = {},
                                            std::string* why = nullptr);

}  // namespace zav::kit
