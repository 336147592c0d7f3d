// The headless backend: scripted input, a text dump of the screen after every step.
#include <cctype>
#include <fstream>
#include <sstream>

#include "kit/backend.hpp"

namespace zav::kit {

// Feeds scripted input to the kit and reports the screen without a terminal. LoadScript splits the
// script into steps and the Push methods append them to one queue, which Read empties from the
// front in script order. Step hands a screen dump to the callback, if one is set.
// MakeScriptBackend joins the two ends: it loads a script file and installs a callback that writes
// the dumps to a stream. Steps queued before a script error stay queued, but MakeScriptBackend
// then discards the whole backend.
bool HeadlessBackend::LoadScript(std::string_view s, std::string* error) {
  int line = 1;
  std::size_t i = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "script line " + std::to_string(line) + ": " + what;
    return false;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    // A comment starts only where a step could start; in "a#b" the # belongs to the word. The
    // newline is left for the branch above, which counts lines.
    if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != c && s[j] != '\n') ++j;
      // Quoted text must close on its own line and has no escapes; a text with one kind of quote
      // in it is written inside the other kind.
      if (j >= s.size() || s[j] != c) return fail("unclosed text");
      PushText(s.substr(i + 1, j - i - 1));
      i = j + 1;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && !std::isspace((unsigned char)s[j])) ++j;
    std::string tok(s.substr(i, j - i));
    i = j;
    if (tok.rfind("key:", 0) == 0) {
      try {
        // stoi throws when there is no number or it does not fit an int; both become a script
        // error.
        PushLogical(std::stoi(tok.substr(4)));
      } catch (...) {
        return fail("bad logical key \"" + tok + "\"");
      }
    } else if (tok.rfind("mouse:", 0) == 0) {
      int b, r, col;
      if (std::sscanf(tok.c_str() + 6, "%d:%d:%d", &b, &r, &col) != 3)
        return fail("mouse steps are mouse:BUTTON:ROW:COL");
      PushMouse(b, r, col);
    } else {
      // Other words are queued as key names unchecked, so a misspelt prefix does not fail here.
      PushKey(tok);
    }
  }
  return true;
}

void HeadlessBackend::PushKey(std::string_view name) {
  RawInput in;
  in.kind = RawInput::Key;
  in.key = std::string(name);
  queue_.push_back(in);
}

void HeadlessBackend::PushText(std::string_view text) {
  // Going through unsigned char keeps bytes above 127 positive: 0xE9 is queued as 233, not -23.
  for (unsigned char ch : text) {
    RawInput in;
    in.kind = RawInput::Char;
    in.value = ch;
    queue_.push_back(in);
  }
}

void HeadlessBackend::PushLogical(int code) {
  RawInput in;
  in.kind = RawInput::Logical;
  in.value = code;
  queue_.push_back(in);
}

void HeadlessBackend::PushMouse(int button, int row, int col) {
  RawInput in;
  in.kind = RawInput::Mouse;
  in.button = button;
  in.row = row;
  in.col = col;
  queue_.push_back(in);
}

void HeadlessBackend::Draw(int, int, const Cell*, int count) {
  cells_drawn_ += count;
}

RawInput HeadlessBackend::Read() {
  if (!queue_.empty()) {
    RawInput in = queue_.front();
    queue_.pop_front();
    return in;
  }
  RawInput in;
  // Counts the reads made after the script ran out; each of them gets End, so reading on does not
  // block.
  ++starved_;
  in.kind = RawInput::End;
  return in;
}

void HeadlessBackend::Step(Screen& screen) {
  if (on_step_) on_step_(screen.Dump(true));
}

std::unique_ptr<HeadlessBackend> MakeScriptBackend(const std::string& script_file, std::FILE* dump,
                                                   std::string* error) {
  std::ifstream in(script_file, std::ios::binary);
  if (!in) {
    if (error) *error = script_file + ": cannot be read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto b = std::make_unique<HeadlessBackend>();
  std::string why;
  if (!b->LoadScript(ss.str(), &why)) {
    if (error) *error = script_file + ": " + why;
    return nullptr;
  }
  // The callback keeps the bare stream pointer, so the stream must stay open while the backend is
  // stepping. Flushing after each screen keeps finished steps in the output if the program ends
  // abruptly.
  if (dump)
    b->OnStep([dump](const std::string& screen) {
      std::fputs(screen.c_str(), dump);
      std::fputs("----\n", dump);
      std::fflush(dump);
    });
  return b;
}

}  // namespace zav::kit
