// A recording stand-in for the screen and scripted screens, for driving the shell's commands.
#pragma once
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/screens.hpp"
#include "shell/ui.hpp"

namespace zavtest {

struct Shown {
  std::string kind;  // error, notice, ask, note, close, exit
  int message;
  std::string arg;
  int row = 0;
  bool operator==(const Shown&) const = default;
  friend void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.kind << " " << s.message << " '" << s.arg << "' row " << s.row;
  }
};

class RecordingUi : public zav::ShellUi {
 public:
  std::vector<Shown> shown;
  std::deque<int> answers;  // for ask and exit_confirm, in order; empty answers No / stay
  void error(int n, const std::string& a) override { shown.push_back({"error", n, a}); }
  void notice(int n, const std::string& a) override { shown.push_back({"notice", n, a}); }
  int ask(int n, const std::string& a) override {
    shown.push_back({"ask", n, a});
    return next();
  }
  int open_note(int n, const std::string& a, int row) override {
    shown.push_back({"note", n, a, row});
    return row;
  }
  void close_note(int w) override { shown.push_back({"close", 0, {}, w}); }
  int exit_confirm(bool yes_preselected) override {
    shown.push_back({"exit", yes_preselected ? 1 : 0, {}});
    return next();
  }

 private:
  int next() {
    if (answers.empty()) return 0;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Screens whose answers the test sets.
class ScriptedScreens : public zav::Screens {
 public:
  int select_code = 0;
  int select_record = -1;           // the number the prompt returns; -1 keeps the one given
  std::deque<int> view_codes;       // view_assignment's answers, 0 when they run out
  std::vector<int> viewed;          // the records view_assignment was shown
  std::function<int(zav::Session&)> edit = [](zav::Session&) { return 1; };
  std::string pilot_typed;
  int pilot_code = 0;
  int simulator = 0;
  std::function<int(zav::Session&)> node_writer;  // empty: the built-in writer
  int node_code = 0;                              // what the node editor returns

  int select_assignment(zav::Session&, std::uint16_t& record) override {
    if (select_record >= 0) record = std::uint16_t(select_record);
    return select_code;
  }
  int view_assignment(zav::Session&, int record) override {
    viewed.push_back(record);
    if (view_codes.empty()) return 0;
    int c = view_codes.front();
    view_codes.pop_front();
    return c;
  }
  int edit_assignment(zav::Session& s) override { return edit(s); }
  int ask_pilot_name(zav::Session&, std::string& name) override {
    name = pilot_typed;
    return pilot_code;
  }
  int edit_flights(zav::Session&) override { return 128; }
  int node_edit(zav::Session&) override { return node_code; }
  int open_simulator_tables(zav::Session&) override { return simulator; }
  int node_file_write(zav::Session& s) override {
    return node_writer ? node_writer(s) : Screens::node_file_write(s);
  }
};

}  // namespace zavtest
