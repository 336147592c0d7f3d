// Every numbered message the program shows, formatted with the kinds of argument its call sites
// pass: the call sites are found in the program's sources, the texts come from the resource
// library. A text whose conversions do not fit what the program passes would show "?" on the
// screen; here it fails with the file and line of the call.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "kit/kit.hpp"
#include "kit/resources.hpp"

namespace fs = std::filesystem;

namespace {

struct Source {
  std::string path, text;
};

std::vector<Source> program_sources() {
  std::vector<Source> out;
  for (auto& e : fs::recursive_directory_iterator(fs::path(ZAV_SOURCE_DIR) / "src")) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    // The kit formats what it is given; its own texts are checked by the kit's tests.
    if (e.path().parent_path().filename() == "kit") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back({fs::relative(e.path(), ZAV_SOURCE_DIR).string(), ss.str()});
  }
  return out;
}

std::string trim(std::string s) {
  auto b = s.find_first_not_of(" \t\n");
  auto e = s.find_last_not_of(" \t\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The arguments of the call whose "(" is at `open`, split at the commas of its own level.
std::vector<std::string> call_arguments(const std::string& t, std::size_t open) {
  std::vector<std::string> args;
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open + 1; i < t.size(); ++i) {
    char c = t[i];
    if (quoted) {
      cur += c;
      if (c == '\\' && i + 1 < t.size())
        cur += t[++i];
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (depth == 0) {
        if (!trim(cur).empty() || !args.empty()) args.push_back(trim(cur));
        return args;
      }
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  return args;
}

std::vector<std::string> brace_list(const std::string& e) {
  std::string s = trim(e);
  if (s.size() < 2 || s.front() != '{') return {};
  std::string inner = "(" + s.substr(1, s.size() - 2) + ")";
  return call_arguments(inner, 0);
}

// The few shapes of C++ text this test looks for are matched by hand: a word, a number, a name
// with its qualifiers, a declaration of a name.
bool is_word(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A word starts at `p` (nothing of a longer word before it).
bool word_starts(const std::string& t, std::size_t p) {
  return p == 0 || !is_word(t[p - 1]);
}

// A word ends at `p` (nothing of a longer word after it).
bool word_ends(const std::string& t, std::size_t p) {
  return p >= t.size() || !is_word(t[p]);
}

std::size_t skip_spaces(const std::string& t, std::size_t p) {
  while (p < t.size() && is_space(t[p])) ++p;
  return p;
}

std::size_t skip_word(const std::string& t, std::size_t p) {
  while (p < t.size() && is_word(t[p])) ++p;
  return p;
}

std::size_t skip_digits(const std::string& t, std::size_t p) {
  while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
  return p;
}

bool starts_at(const std::string& t, std::size_t p, std::string_view s) {
  return p <= t.size() && t.compare(p, s.size(), s) == 0;
}

// A whole number, with its sign.
bool is_integer(const std::string& e) {
  std::size_t p = e.starts_with('-') ? 1 : 0;
  std::size_t d = skip_digits(e, p);
  return d > p && d == e.size();
}

// A number with a decimal point ("1.", "-2.50").
bool is_decimal(const std::string& e) {
  std::size_t p = e.starts_with('-') ? 1 : 0;
  std::size_t d = skip_digits(e, p);
  if (d == p || d >= e.size() || e[d] != '.') return false;
  return skip_digits(e, d + 1) == e.size();
}

// A cast to a whole-number type: "int(x)", "std::uint16_t(a + b)".
bool is_integer_cast(const std::string& e) {
  if (!e.ends_with(')')) return false;
  for (std::string_view type : {"int", "long", "unsigned", "short", "long long", "std::size_t"})
    if (starts_at(e, 0, type) && starts_at(e, type.size(), "(")) return true;
  for (std::string_view prefix : {"std::int", "std::uint"}) {
    if (!starts_at(e, 0, prefix)) continue;
    std::size_t d = skip_digits(e, prefix.size());
    if (d > prefix.size() && starts_at(e, d, "_t(")) return true;
  }
  return false;
}

// The last part of a name such as "a.b->c::d", or nothing when `e` is not a name.
std::optional<std::string> last_name_part(const std::string& e) {
  std::size_t p = 0;
  while (true) {
    std::size_t w = skip_word(e, p);
    if (w == p) return std::nullopt;
    if (w == e.size()) return e.substr(p);
    if (starts_at(e, w, "->") || starts_at(e, w, "::"))
      p = w + 2;
    else if (e[w] == '.')
      p = w + 1;
    else
      return std::nullopt;
  }
}

// Whether a type this test knows ends at `end` of `t`: 's' text, 'f' number, 'd' whole number.
char type_ending_at(const std::string& t, std::size_t end) {
  auto ends_with = [&](std::string_view s) {
    return end >= s.size() && t.compare(end - s.size(), s.size(), s) == 0;
  };
  if (ends_with("std::string_view") || ends_with("std::string")) return 's';
  if (end > 0 && t[end - 1] == '*') {
    std::size_t p = end - 1;
    while (p > 0 && is_space(t[p - 1])) --p;
    std::string_view cc = "const char";
    if (p >= cc.size() && t.compare(p - cc.size(), cc.size(), cc) == 0) return 's';
  }
  if (ends_with("double") || ends_with("float")) return 'f';
  for (std::string_view s : {"bool", "int", "long", "unsigned", "short", "std::size_t"})
    if (ends_with(s)) return 'd';
  if (ends_with("_t")) {  // std::intN_t, std::uintN_t
    std::size_t p = end - 2;
    std::size_t d = p;
    while (d > 0 && std::isdigit(static_cast<unsigned char>(t[d - 1]))) --d;
    if (d < p) {
      std::string_view i = "std::int", u = "std::uint";
      if ((d >= i.size() && t.compare(d - i.size(), i.size(), i) == 0) ||
          (d >= u.size() && t.compare(d - u.size(), u.size(), u) == 0))
        return 'd';
    }
  }
  return 0;
}

// The kind of the first declaration of `name` in `t` ("TYPE name", "TYPE& Class::name", ...).
char declared_kind(const std::string& t, const std::string& name) {
  auto is_sep = [](char c) { return is_space(c) || c == '&' || c == '*'; };
  for (std::size_t n = t.find(name); n != std::string::npos; n = t.find(name, n + 1)) {
    if (!word_ends(t, n + name.size())) continue;
    std::size_t before = n;
    if (before >= 2 && t.compare(before - 2, 2, "::") == 0) {  // a member defined outside
      std::size_t w = before - 2;
      while (w > 0 && is_word(t[w - 1])) --w;
      if (w == before - 2) continue;
      before = w;
    }
    std::size_t s = before;
    while (s > 0 && is_sep(t[s - 1])) --s;
    // The type ends somewhere in the run of spaces, '&' and '*' (a "const char*" keeps its '*').
    for (std::size_t e = s; e < before; ++e)
      if (char k = type_ending_at(t, e)) return k;
  }
  return 0;
}

struct Program {
  std::vector<Source> sources = program_sources();
  std::map<std::string, int> constants;

  // Every "kName = 123" (an enumerator or a constant) in the program.
  Program() {
    for (auto& s : sources) {
      const std::string& t = s.text;
      for (std::size_t k = t.find('k'); k != std::string::npos; k = t.find('k', k + 1)) {
        if (!word_starts(t, k)) continue;
        std::size_t w = skip_word(t, k + 1);
        if (w == k + 1) continue;
        std::size_t p = skip_spaces(t, w);
        if (!starts_at(t, p, "=")) continue;
        p = skip_spaces(t, p + 1);
        std::size_t num = p;
        if (starts_at(t, p, "-")) ++p;
        std::size_t d = skip_digits(t, p);
        if (d == p) continue;
        std::size_t after = skip_spaces(t, d);
        if (after >= t.size() || (t[after] != ';' && t[after] != ',' && t[after] != '}')) continue;
        constants.emplace(t.substr(k, w - k), std::stoi(t.substr(num, d - num)));
        k = after;
      }
    }
  }

  std::optional<int> number(std::string e) const {
    e = trim(e);
    auto colon = e.rfind("::");
    if (colon != std::string::npos) e = e.substr(colon + 2);
    if (is_integer(e)) return std::stoi(e);
    auto it = constants.find(e);
    if (it != constants.end()) return it->second;
    return std::nullopt;
  }

  // The kind of an argument expression: 's' text, 'd' whole number, 'f' number, 0 unknown.
  char kind(std::string e, const Source& here) const {
    e = trim(e);
    if (e.empty()) return 0;
    if (e[0] == '"' || e.starts_with("std::string") || e.starts_with("std::to_string") ||
        e.ends_with(".string()") || e.ends_with(".c_str()"))
      return 's';
    if (is_integer(e) || is_integer_cast(e) || e.starts_with("static_cast<int>") ||
        e.starts_with("static_cast<long>"))
      return 'd';
    if (is_decimal(e) || e.starts_with("double(")) return 'f';
    // A name: its declaration in this file, else anywhere in the program.
    auto name = last_name_part(e);
    if (!name) return 0;
    if (char k = declared_kind(here.text, *name)) return k;
    // Elsewhere the name must have one kind wherever it is declared; members of the same name
    // in other records leave the kind untold.
    char found = 0;
    for (auto& s : sources) {
      char k = declared_kind(s.text, *name);
      if (!k) continue;
      if (found && k != found) return 0;
      found = k;
    }
    return found;
  }
};

struct CallSite {
  std::string where;
  int message;
  std::vector<char> kinds;  // 0 where the kind could not be told
};

int line_of(const std::string& t, std::size_t pos) {
  return 1 + int(std::count(t.begin(), t.begin() + std::ptrdiff_t(pos), '\n'));
}

// Calls of the shell's messages (ui.error / notice / ask / open_note: one text argument, none when
// it is empty) and of the kit's (MessageError / MessageBox / MessageAsk with a list of arguments,
// FormatText over a MessageText).
std::vector<CallSite> call_sites(const Program& p, std::vector<std::string>* unresolved) {
  // Each pattern matches from just after its first word up to the "(" of the call it finds and
  // gives that "(" (npos when it does not match).
  struct Pattern {
    std::string_view word;
    std::size_t (*rest)(const std::string& t, std::size_t p);
    int message, list;  // argument positions; -1 none
    bool shell;
  };
  auto open_paren = [](const std::string& t, std::size_t p) {
    p = skip_spaces(t, p);
    return starts_at(t, p, "(") ? p : std::string::npos;
  };
  auto shell_call = [](const std::string& t, std::size_t p) {
    p = skip_spaces(t, p);
    if (starts_at(t, p, "."))
      p += 1;
    else if (starts_at(t, p, "->"))
      p += 2;
    else
      return std::string::npos;
    p = skip_spaces(t, p);
    for (std::string_view m : {"error", "notice", "ask", "open_note"}) {
      if (!starts_at(t, p, m)) continue;
      std::size_t q = skip_spaces(t, p + m.size());
      if (starts_at(t, q, "(")) return q;
    }
    return std::string::npos;
  };
  auto format_text = [](const std::string& t, std::size_t p) {
    p = skip_spaces(t, p);
    if (!starts_at(t, p, "(")) return std::string::npos;
    p = skip_spaces(t, p + 1);
    if (starts_at(t, p, "kit::")) p += 5;
    if (!starts_at(t, p, "MessageText")) return std::string::npos;
    p = skip_spaces(t, p + 11);
    return starts_at(t, p, "(") ? p : std::string::npos;
  };
  std::vector<Pattern> patterns = {
      {"ui", shell_call, 0, 1, true},
      {"MessageError", open_paren, 0, 3, false},
      {"MessageBox", open_paren, 5, 6, false},
      {"MessageAsk", open_paren, 0, 6, false},
      {"FormatText", format_text, -1, 1, false},
  };
  std::vector<CallSite> out;
  for (auto& s : p.sources) {
    if (s.path.ends_with("kit_ui.cpp")) continue;  // the shell's messages pass through here
    for (auto& pat : patterns) {
      for (std::size_t w = s.text.find(pat.word); w != std::string::npos;
           w = s.text.find(pat.word, w + 1)) {
        if (!word_starts(s.text, w)) continue;
        std::size_t open = pat.rest(s.text, w + pat.word.size());
        if (open == std::string::npos) continue;
        w = open;
        std::string where = s.path + ":" + std::to_string(line_of(s.text, open));
        std::vector<std::string> args;
        std::string message_expr;
        if (pat.message < 0) {
          // FormatText(MessageText(n), {...}): the inner call names the message.
          message_expr = call_arguments(s.text, open).at(0);
          std::size_t fo = s.text.rfind("FormatText", open);
          args = call_arguments(s.text, s.text.find('(', fo));
        } else {
          args = call_arguments(s.text, open);
          if (int(args.size()) <= pat.message) continue;  // a declaration or a forwarding call
          message_expr = args[std::size_t(pat.message)];
        }
        auto n = p.number(message_expr);
        if (!n) {
          unresolved->push_back(where + " " + message_expr);
          continue;
        }
        CallSite c{where, *n, {}};
        if (int(args.size()) > pat.list) {
          const std::string& a = args[std::size_t(pat.list)];
          if (pat.shell) {
            if (a != "{}" && a != "\"\"") c.kinds.push_back('s');
          } else {
            for (auto& e : brace_list(a)) c.kinds.push_back(p.kind(e, s));
          }
        }
        out.push_back(c);
      }
    }
  }
  return out;
}

}  // namespace

TEST(MessageFormats, EveryCallSiteFitsItsMessage) {
  std::string error;
  auto lib =
      zav::kit::LoadLibraryFolder(std::string(ZAV_SOURCE_DIR) + "/resources/zavutil", &error);
  ASSERT_TRUE(lib) << error;
  Program program;
  std::vector<std::string> unresolved;
  auto sites = call_sites(program, &unresolved);
  // The screens forward numbers through a few procedures (show_error(n), ...); every message
  // shown must still be reached through a call site whose number is known.
  EXPECT_GT(sites.size(), 40u);
  for (auto& c : sites) {
    auto it = lib->messages.find(c.message);
    if (it == lib->messages.end()) {
      ADD_FAILURE() << c.where << ": message " << c.message << " is not in the library";
      continue;
    }
    std::vector<zav::kit::MsgArg> args;
    bool known = true;
    for (char k : c.kinds) {
      if (k == 's')
        args.emplace_back("NAME");
      else if (k == 'd')
        args.emplace_back(5);
      else if (k == 'f')
        args.emplace_back(1.5);
      else
        known = false;
    }
    if (!known) {
      ADD_FAILURE() << c.where << ": the kind of an argument of message " << c.message
                    << " cannot be told; write it as std::string(...) or int(...)";
      continue;
    }
    std::string problem = zav::kit::FormatProblem(it->second, args);
    EXPECT_EQ(problem, "") << c.where << ": message " << c.message << " \"" << it->second << "\"";
  }
}

TEST(MessageFormats, ProblemsAreNamed) {
  using zav::kit::FormatProblem;
  using zav::kit::MsgArg;
  struct Case {
    const char* format;
    std::vector<MsgArg> args;
    const char* problem;
  };
  const Case cases[] = {
      {"Assignment %d stored.", {MsgArg(5)}, ""},
      {"%s saved, %5.1f%%", {MsgArg("A"), MsgArg(2.5)}, ""},
      {"Assignment %d stored.", {MsgArg("5")}, "\"%d\" is given a text"},
      {"%s and %s", {MsgArg("A")}, "\"%s\" has no argument"},
      {"Saved.", {MsgArg("A")}, "1 argument(s) left over"},
      {"Cut %", {}, "a conversion is not finished at the end of the text"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatProblem(c.format, c.args), c.problem) << c.format;
}
