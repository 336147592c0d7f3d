// Every numbered message the program shows, formatted with the kinds of argument its call sites
// pass: the call sites are found in the program's sources, the texts come from the resource
// library. A text whose conversions do not fit what the program passes would show "?" on the
// screen; here it fails with the file and line of the call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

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

struct Program {
  std::vector<Source> sources = program_sources();
  std::map<std::string, int> constants;

  Program() {
    std::regex def(R"(\b(k\w+)\s*=\s*(-?\d+)\s*[;,}])");
    for (auto& s : sources)
      for (std::sregex_iterator it(s.text.begin(), s.text.end(), def), end; it != end; ++it)
        constants.emplace((*it)[1], std::stoi((*it)[2]));
  }

  std::optional<int> number(std::string e) const {
    e = trim(e);
    auto colon = e.rfind("::");
    if (colon != std::string::npos) e = e.substr(colon + 2);
    if (std::regex_match(e, std::regex(R"(-?\d+)"))) return std::stoi(e);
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
    if (std::regex_match(e, std::regex(R"(-?\d+)")) ||
        std::regex_match(
            e, std::regex(
                   R"((int|long|unsigned|short|long long|std::u?int\d+_t|std::size_t)\(.*\))")) ||
        e.starts_with("static_cast<int>") || e.starts_with("static_cast<long>"))
      return 'd';
    if (std::regex_match(e, std::regex(R"(-?\d+\.\d*)")) || e.starts_with("double(")) return 'f';
    // A name: its declaration in this file, else anywhere in the program.
    std::smatch m;
    if (!std::regex_match(e, m, std::regex(R"((?:[\w]+(?:\.|->|::))*(\w+))"))) return 0;
    std::string name = m[1];
    std::regex decl(
        "(std::string_view|std::string|const char\\s*\\*|double|float|bool|int|long|"
        "unsigned|short|std::size_t|std::u?int\\d+_t)[\\s&*]+(?:\\w+::)?" +
        name + "\\b");
    auto look = [&](const Source& s) -> char {
      std::smatch d;
      if (!std::regex_search(s.text, d, decl)) return 0;
      std::string type = d[1];
      if (type.starts_with("std::string") || type.starts_with("const char")) return 's';
      if (type == "double" || type == "float") return 'f';
      return 'd';
    };
    if (char k = look(here)) return k;
    // Elsewhere the name must have one kind wherever it is declared; members of the same name
    // in other records leave the kind untold.
    char found = 0;
    for (auto& s : sources) {
      char k = look(s);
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
  struct Pattern {
    std::regex re;
    int message, list;  // argument positions; -1 none
    bool shell;
  };
  std::vector<Pattern> patterns = {
      {std::regex(R"(\bui\s*(?:\.|->)\s*(?:error|notice|ask|open_note)\s*\()"), 0, 1, true},
      {std::regex(R"(\bMessageError\s*\()"), 0, 3, false},
      {std::regex(R"(\bMessageBox\s*\()"), 5, 6, false},
      {std::regex(R"(\bMessageAsk\s*\()"), 0, 6, false},
      {std::regex(R"(\bFormatText\s*\(\s*(?:kit::)?MessageText\s*\()"), -1, 1, false},
  };
  std::vector<CallSite> out;
  for (auto& s : p.sources) {
    if (s.path.ends_with("kit_ui.cpp")) continue;  // the shell's messages pass through here
    for (auto& pat : patterns) {
      for (std::sregex_iterator it(s.text.begin(), s.text.end(), pat.re), end; it != end; ++it) {
        std::size_t open = std::size_t(it->position() + it->length() - 1);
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
