// What the shell asks of the screen: numbered messages, the exit question and the notes of the
// exit sequence. The kit provides the real one; tests record what the shell asked for.
#pragma once
#include <string>
#include <vector>

namespace zav {

class ShellUi {
 public:
  virtual ~ShellUi() = default;
  // Error (colour set 4) and notice (colour set 0), centred, waiting for a key. `arg` fills the
  // message's format; empty for messages without an argument.
  virtual void error(int message, const std::string& arg = {}) = 0;
  virtual void notice(int message, const std::string& arg = {}) = 0;
  // A notice whose message takes several texts, in the order of its conversions.
  virtual void notice_texts(int message, const std::vector<std::string>& args) {
    notice(message, args.empty() ? std::string() : args.front());
  }
  // A question with No preselected: 1 Yes, 0 No, -1 Escape, -2 not shown.
  virtual int ask(int message, const std::string& arg = {}) = 0;
  // A note that stays open (colour set 3, centred on `row`); returns its window.
  virtual int open_note(int message, const std::string& arg, int row) = 0;
  virtual void close_note(int window) = 0;
  // The kit's exit question, Yes preselected unless `yes_preselected` is false: 1 leave.
  virtual int exit_confirm(bool yes_preselected) = 0;
};

}  // namespace zav
