// The resource loader: TOML files of the library folder into plain structs, with the file and
// line of every fault.
#include "kit/resources.hpp"

#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/screen.hpp"

namespace zav::kit {

namespace {

struct TypeInfo {
  const char* name;
  FieldType type;
  int width;  // 0: from the definition
};
// Read both ways, from name to type and from type to name and width. A type without a row here
// cannot be named in a library file.
constexpr TypeInfo kTypes[] = {
    {"i8", FieldType::I8, 1},       {"u8", FieldType::U8, 1},
    {"i16", FieldType::I16, 2},     {"u16", FieldType::U16, 2},
    {"i32", FieldType::I32, 4},     {"u32", FieldType::U32, 4},
    {"f32", FieldType::F32, 4},     {"string", FieldType::String, 0},
    {"yesno", FieldType::YesNo, 1}, {"date", FieldType::Date, 6},
    {"time", FieldType::Time, 6},   {"choice", FieldType::Choice, 28},
    {"list", FieldType::List, 28},  {"subform", FieldType::SubForm, 4},
    {"table", FieldType::Table, 0},
};

// The fault state of one file; LoadLibraryText makes a new one for each call. error may be null,
// and failed is then the only sign of a fault.
struct Ctx {
  std::string file;
  std::string* error;
  bool failed = false;
  void Fail(const toml::node* n, const std::string& what) {
    // Only the first fault is reported, as parsing may go on after it and later faults would
    // overwrite its line.
    if (failed) return;
    failed = true;
    if (error) {
      int line = n ? int(n->source().begin.line) : 0;
      *error = file + ":" + std::to_string(line) + ": " + what;
    }
  }
};

int Line(const toml::node* n) {
  return n ? int(n->source().begin.line) : 0;
}

// A missing key is no fault and gives def as it stands. A text found is converted from UTF-8 to
// code page 437, so the library holds its texts in that form.
std::string Str(const toml::table& t, const char* key, Ctx& cx, std::string def = {}) {
  const toml::node* n = t.get(key);
  if (!n) return def;
  if (auto s = n->value<std::string>()) return Utf8ToCp437(*s);
  cx.Fail(n, std::string("\"") + key + "\" must be a text");
  return def;
}

long long Int(const toml::table& t, const char* key, Ctx& cx, long long def) {
  const toml::node* n = t.get(key);
  if (!n) return def;
  if (auto v = n->value_exact<std::int64_t>()) return *v;  // a float is not a whole number
  cx.Fail(n, std::string("\"") + key + "\" must be a whole number");
  return def;
}

// nullopt stands for a missing key as well as for a wrong value; only cx.failed tells the two
// apart. A whole number is taken too, so min = 1 works.
std::optional<double> Num(const toml::table& t, const char* key, Ctx& cx) {
  const toml::node* n = t.get(key);
  if (!n) return std::nullopt;
  if (auto v = n->value<double>()) return *v;
  cx.Fail(n, std::string("\"") + key + "\" must be a number");
  return std::nullopt;
}

bool Bool(const toml::table& t, const char* key, Ctx& cx, bool def) {
  const toml::node* n = t.get(key);
  if (!n) return def;
  if (auto v = n->value<bool>()) return *v;
  cx.Fail(n, std::string("\"") + key + "\" must be true or false");
  return def;
}

// Splits at line feeds and drops carriage returns. Blank lines inside count, but a final line feed
// adds none: "ab\n\ncd\n" gives "ab", "" and "cd".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Fills f from one field or column table. A false result means that cx holds a fault, possibly one
// noted by a reader several lines earlier; the caller then drops f.
bool ParseField(const toml::table& t, FieldDef& f, Ctx& cx, bool column) {
  f.line = Line(&t);
  f.name = Str(t, "name", cx);
  // A missing type means i16. A type that is not a text gives i16 as well, but the fault is noted
  // and the last line returns false.
  std::string type = Str(t, "type", cx, "i16");
  auto ft = TypeFromName(type);
  if (!ft) {
    cx.Fail(t.get("type"), "unknown field type \"" + type + "\"");
    return false;
  }
  f.type = *ft;
  // Keeps the nesting at one level, so the recursion for columns below cannot go deeper.
  if (column && f.type == FieldType::Table) {
    cx.Fail(t.get("type"), "a table column cannot be a table");
    return false;
  }
  f.row = int(Int(t, "row", cx, 0));
  f.col = int(Int(t, "col", cx, 0));
  f.width = int(Int(t, "width", cx, f.type == FieldType::String ? 10 : 6));
  // Checked for every type, even where kTypes fixes the width, so a bad number is reported
  // wherever it stands.
  if (f.width < 1 || f.width > 78) {
    cx.Fail(&t, "field width must lie between 1 and 78");
    return false;
  }
  // Pulled into 0 to 6 without a fault, so 9 becomes 6, whereas a bad width or max_rows stops the
  // load.
  f.decimals = int(std::clamp<long long>(Int(t, "decimals", cx, 2), 0, 6));
  f.min = Num(t, "min", cx);
  f.max = Num(t, "max", cx);
  f.flags = std::uint16_t(Int(t, "flags", cx, 0));
  f.help = Str(t, "help", cx);
  f.entry = Str(t, "entry", cx);
  f.exit = Str(t, "exit", cx);
  f.edit = Str(t, "edit", cx);
  f.display = Str(t, "display", cx);
  f.list_proc = Str(t, "list", cx);
  f.compare = Str(t, "compare", cx);
  f.insert_proc = Str(t, "insert", cx);
  f.delete_proc = Str(t, "delete", cx);
  f.mark_proc = Str(t, "mark", cx);
  // Kept as a name and not looked up here, so the form it names may come later or in another file.
  f.subform = Str(t, "subform", cx);
  f.text = Str(t, "text", cx);
  f.rows = int(std::clamp<long long>(Int(t, "rows", cx, 1), 1, 23));
  // Must follow rows, whose value after clamping is the default: rows = 40 gives 23 for both. That
  // default lies in the allowed range, so only a max_rows that was given can fail.
  f.max_rows = int(Int(t, "max_rows", cx, f.rows));
  if (f.max_rows < 1 || f.max_rows > 10000) {
    cx.Fail(&t, "max_rows must lie between 1 and 10000");
    return false;
  }
  if (auto e = t.get("entries")) {
    if (auto arr = e->as_array()) {
      // A bad entry is noted and the loop goes on; the return at the end turns it into a failure.
      for (auto& v : *arr) {
        if (auto s = v.value<std::string>())
          f.entries.push_back(Utf8ToCp437(*s));
        else
          cx.Fail(&v, "list entries must be texts");
      }
    } else {
      cx.Fail(e, "\"entries\" must be a list of texts");
    }
  }
  if (f.type == FieldType::SubForm && f.subform.empty()) {
    cx.Fail(&t, "a subform field needs \"subform\"");
    return false;
  }
  if (f.type == FieldType::Table) {
    auto cols = t.get("column");
    auto arr = cols ? cols->as_array() : nullptr;
    // A missing key, a value that is no list and an empty list all end in the same message.
    if (!arr || arr->empty()) {
      cx.Fail(&t, "a table needs at least one [[...column]]");
      return false;
    }
    for (auto& c : *arr) {
      auto ct = c.as_table();
      if (!ct) {
        cx.Fail(&c, "a column must be a table");
        return false;
      }
      FieldDef col;
      // The inner call has already noted the fault with the column's own line, so nothing is added
      // here.
      if (!ParseField(*ct, col, cx, true)) return false;
      f.columns.push_back(std::move(col));
    }
  }
  return !cx.failed;
}

// Builds the form in a local FormDef and stores it only when there was no fault, so the library
// never holds half a form. Names must be unique across all files loaded into lib.
bool ParseForm(const std::string& name, const toml::table& t, ResourceLibrary& lib, Ctx& cx) {
  if (lib.forms.count(name)) {
    cx.Fail(&t, "form \"" + name + "\" defined twice (first in " + lib.forms[name].file + ":" +
                    std::to_string(lib.forms[name].line) + ")");
    return false;
  }
  FormDef f;
  f.name = name;
  // File and line are kept so that a second definition can point to the first.
  f.file = cx.file;
  f.line = Line(&t);
  f.row = int(Int(t, "row", cx, 255));
  f.col = int(Int(t, "col", cx, 255));
  f.rows = int(Int(t, "rows", cx, 10));
  f.cols = int(Int(t, "cols", cx, 40));
  f.title = Str(t, "title", cx);
  f.picture = Lines(Str(t, "picture", cx));
  f.colours = int(Int(t, "colours", cx, 1));
  f.entry = Str(t, "entry", cx);
  f.exit = Str(t, "exit", cx);
  f.help = Str(t, "help", cx);
  f.keys = Str(t, "keys", cx);
  f.ask_drop = Bool(t, "ask_drop", cx, false);
  // The key is optional; without it the list of exit keys stays empty.
  if (auto ek = t.get("exit_keys")) {
    auto arr = ek->as_array();
    if (!arr) {
      cx.Fail(ek, "\"exit_keys\" must be a list");
      return false;
    }
    for (auto& e : *arr) {
      auto et = e.as_table();
      if (!et) {
        cx.Fail(&e, "an exit key is { key = N, code = BITS }");
        return false;
      }
      ExitKeyDef k;
      k.key = int(Int(*et, "key", cx, 0));
      k.code = int(Int(*et, "code", cx, 0));
      // accept is true unless the entry says otherwise, so { key = N, code = BITS } is a complete
      // entry.
      k.accept = Bool(*et, "accept", cx, true);
      f.exit_keys.push_back(k);
    }
  }
  // Singular, because each [[form.NAME.field]] header adds one element. The fields keep the order
  // of the file.
  if (auto fl = t.get("field")) {
    auto arr = fl->as_array();
    if (!arr) {
      cx.Fail(fl, "fields are [[form.NAME.field]] tables");
      return false;
    }
    for (auto& e : *arr) {
      auto et = e.as_table();
      if (!et) {
        cx.Fail(&e, "a field must be a table");
        return false;
      }
      FieldDef fd;
      if (!ParseField(*et, fd, cx, false)) return false;
      f.fields.push_back(std::move(fd));
    }
  }
  // Catches the faults that Str, Int and Bool noted without stopping the function.
  if (cx.failed) return false;
  lib.forms[name] = std::move(f);
  return true;
}

// Works as ParseForm does: unique names across files, a local MenuDef, and nothing stored after a
// fault.
bool ParseMenu(const std::string& name, const toml::table& t, ResourceLibrary& lib, Ctx& cx) {
  if (lib.menus.count(name)) {
    cx.Fail(&t, "menu \"" + name + "\" defined twice (first in " + lib.menus[name].file + ":" +
                    std::to_string(lib.menus[name].line) + ")");
    return false;
  }
  MenuDef m;
  m.name = name;
  m.file = cx.file;
  m.line = Line(&t);
  m.bar = Bool(t, "bar", cx, false);
  m.row = int(Int(t, "row", cx, 1));
  m.col = int(Int(t, "col", cx, 0));
  m.colours = int(Int(t, "colours", cx, 1));
  m.procedure = Str(t, "procedure", cx);
  m.description = Str(t, "description", cx);
  m.help = Str(t, "help", cx);
  if (auto en = t.get("entry")) {
    auto arr = en->as_array();
    if (!arr) {
      cx.Fail(en, "entries are [[menu.NAME.entry]] tables");
      return false;
    }
    for (auto& e : *arr) {
      auto et = e.as_table();
      if (!et) {
        cx.Fail(&e, "an entry must be a table");
        return false;
      }
      MenuEntryDef d;
      d.text = Str(*et, "text", cx);
      d.description = Str(*et, "description", cx);
      d.command = std::uint16_t(Int(*et, "command", cx, 0));
      d.flags = std::uint8_t(Int(*et, "flags", cx, 0));
      d.separator = Bool(*et, "separator", cx, false);
      // Only the name is kept, so menus may refer to one another in any order.
      d.submenu = Str(*et, "submenu", cx);
      m.entries.push_back(std::move(d));
    }
  }
  // A wrong value in an entry does not stop the loop above, so it is caught here before the menu
  // is stored.
  if (cx.failed) return false;
  lib.menus[name] = std::move(m);
  return true;
}

// The position in the list is the number stored in Colour, in the order of the ANSI terminal
// colours; -1 means the word is no colour.
int ColourName(std::string_view w) {
  static const char* names[] = {"black", "red",     "green", "yellow",
                                "blue",  "magenta", "cyan",  "white"};
  for (int i = 0; i < 8; ++i)
    if (w == names[i]) return i;
  return -1;
}

// Reads words in any order: "bold white on blue" sets bold, fg 7 and bg 4. A foreground needs its
// "on" and background, so "red" alone is refused, while "reverse" alone will do. A text without
// words is refused. After false, c may be partly filled and must not be used.
bool ParseColour(std::string_view text, Colour& c) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  c = Colour{};
  std::size_t i = 0;
  bool any = false;
  while (i < words.size()) {
    const std::string& w = words[i];
    if (w == "reverse") {
      c.reverse = true;
      any = true;
      ++i;
    } else if (w == "dim") {
      c.dim = true;
      any = true;
      ++i;
    } else if (w == "bold" || w == "bright") {
      c.bold = true;
      any = true;
      ++i;
    } else if (ColourName(w) >= 0) {
      c.fg = ColourName(w);
      ++i;
      // The bound covers both words[i] and words[i + 1], so a text that ends in "white on" is
      // refused without reading past the list.
      if (i + 1 < words.size() && words[i] == "on" && ColourName(words[i + 1]) >= 0) {
        c.bg = ColourName(words[i + 1]);
        i += 2;
      } else {
        return false;
      }
      any = true;
    } else {
      return false;
    }
  }
  return any;
}

// The position of a name is its index in ColourSet::role. "normal" must stay first, as
// LoadLibraryText tests for role 0, and its loops count these 13 names by number.
const char* kRoleNames[] = {"normal",       "frame",    "title",        "label", "field",
                            "active_field", "selected", "unavailable",  "error", "help",
                            "marked",       "button",   "active_button"};

// TOML keys are texts, so numbers are parsed here. The whole key must be used up: "12" passes,
// while "12a", an empty key and a number too large for int do not.
bool ParseNumberKey(std::string_view k, int& out) {
  auto r = std::from_chars(k.data(), k.data() + k.size(), out);
  return r.ec == std::errc() && r.ptr == k.data() + k.size();
}

}  // namespace

// A fixed width from kTypes wins over the argument: I32 with 6 gives 4, String with 10 gives 10.
int TypeWidth(FieldType type, int width) {
  for (auto& t : kTypes)
    if (t.type == type) return t.width ? t.width : width;
  return width;
}

std::optional<FieldType> TypeFromName(std::string_view name) {
  for (auto& t : kTypes)
    if (name == t.name) return t.type;
  return std::nullopt;
}

// Gives "?" and not null for a type without a row, so the result can go straight into a message.
const char* TypeName(FieldType type) {
  for (auto& t : kTypes)
    if (t.type == type) return t.name;
  return "?";
}

// Null when there is no such form. The pointer leads into this library's own map, so it must not
// outlive the library or be expected to follow a copy.
const FormDef* ResourceLibrary::Form(std::string_view n) const {
  auto it = forms.find(std::string(n));
  return it == forms.end() ? nullptr : &it->second;
}
const MenuDef* ResourceLibrary::Menu(std::string_view n) const {
  auto it = menus.find(std::string(n));
  return it == menus.end() ? nullptr : &it->second;
}
// Null for an unknown number. The text belongs to the library and is valid only while that message
// stays unchanged.
const char* ResourceLibrary::Message(int n) const {
  auto it = messages.find(n);
  return it == messages.end() ? nullptr : it->second.c_str();
}
// The fallback serves only a missing key; a text that is present but empty is returned empty.
std::string ResourceLibrary::Text(std::string_view key, std::string_view fallback) const {
  auto it = texts.find(std::string(key));
  return it == texts.end() ? std::string(fallback) : it->second;
}

// Adds one file's text to lib. After false, lib may still hold the sections read before the fault,
// so the caller should drop it, as LoadLibraryFolder does.
bool LoadLibraryText(ResourceLibrary& lib, std::string_view text, const std::string& file,
                     std::string* error) {
  toml::table root;
  try {
    // The parser reports bad syntax by throwing; the handler gives it the same file and line form
    // as the faults from Ctx.
    root = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    if (error)
      *error =
          file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return false;
  }
  Ctx cx{file, error};
  // toml++ keeps the keys of a table sorted, so sections are read by name and not in the order of
  // the file. With several faults, the one reported need not be the topmost.
  for (auto& [k, v] : root) {
    std::string key(k.str());
    auto t = v.as_table();
    if (!t) {
      cx.Fail(&v, "unknown setting \"" + key + "\"");
      return false;
    }
    if (key == "messages") {
      for (auto& [mk, mv] : *t) {
        int n;
        if (!ParseNumberKey(mk.str(), n)) {
          cx.Fail(&mv, "message key \"" + std::string(mk.str()) + "\" is not a number");
          return false;
        }
        auto s = mv.value<std::string>();
        if (!s) {
          cx.Fail(&mv, "message " + std::to_string(n) + " must be a text");
          return false;
        }
        // Catches a number repeated in another file, and also "7" beside "07", which are different
        // TOML keys but the same number.
        if (lib.messages.count(n)) {
          cx.Fail(&mv, "message " + std::to_string(n) + " defined twice");
          return false;
        }
        lib.messages[n] = Utf8ToCp437(*s);
      }
    } else if (key == "texts" || key == "help") {
      auto& dst = key == "texts" ? lib.texts : lib.helps;
      for (auto& [tk, tv] : *t) {
        auto s = tv.value<std::string>();
        if (!s) {
          cx.Fail(&tv, "\"" + std::string(tk.str()) + "\" must be a text");
          return false;
        }
        // A key that a later file gives again replaces the earlier text, unlike a message number,
        // which may appear only once.
        dst[std::string(tk.str())] = Utf8ToCp437(*s);
      }
    } else if (key == "screen_help") {
      for (auto& [hk, hv] : *t) {
        auto s = hv.value<std::string>();
        std::string name(hk.str());
        if (!s) {
          cx.Fail(&hv, "the help of \"" + name + "\" must be a text");
          return false;
        }
        if (lib.screen_helps.count(name)) {
          cx.Fail(&hv, "the help of \"" + name + "\" defined twice");
          return false;
        }
        lib.screen_helps[name] = Utf8ToCp437(*s);
      }
    } else if (key == "keys") {
      for (auto& [kk, kv] : *t) {
        auto n = kv.value_exact<std::int64_t>();
        // The empty result is tested first, as *n may be read only when the value is a whole
        // number.
        if (!n || *n < 0 || *n > 255) {
          cx.Fail(&kv, "key \"" + std::string(kk.str()) + "\" needs a logical code 0-255");
          return false;
        }
        lib.keys[std::string(kk.str())] = int(*n);
      }
    } else if (key == "colours") {
      for (auto& [sk, sv] : *t) {
        int n;
        auto st = sv.as_table();
        if (!ParseNumberKey(sk.str(), n) || !st) {
          cx.Fail(&sv, "colour sets are [colours.N] tables");
          return false;
        }
        ColourSet set;
        // The roles arrive sorted by name, so others may come before "normal". They can be filled
        // from it only after the loop, and only if the set has one.
        bool has_normal = false;
        for (auto& [rk, rv] : *st) {
          int role = -1;
          for (int i = 0; i < 13; ++i)
            if (rk.str() == kRoleNames[i]) role = i;
          auto s = rv.value<std::string>();
          Colour c;
          // An unknown role, a value that is no text and a bad colour share one message, which
          // names the key.
          if (role < 0 || !s || !ParseColour(*s, c)) {
            cx.Fail(&rv, "bad colour \"" + std::string(rk.str()) + "\"");
            return false;
          }
          set.role[role] = c;
          if (role == 0) has_normal = true;
        }
        // Roles a set leaves out take its normal colour.
        for (int i = 1; i < 13; ++i)
          if (!st->get(kRoleNames[i]) && has_normal) set.role[i] = set.role[0];
        // Replaces an earlier set of the same number as a whole; roles of the two are not mixed.
        lib.colours.sets[n] = set;
      }
    } else if (key == "form") {
      for (auto& [fk, fv] : *t) {
        auto ft = fv.as_table();
        if (!ft) {
          cx.Fail(&fv, "forms are [form.NAME] tables");
          return false;
        }
        if (!ParseForm(std::string(fk.str()), *ft, lib, cx)) return false;
      }
    } else if (key == "menu") {
      for (auto& [mk, mv] : *t) {
        auto mt = mv.as_table();
        if (!mt) {
          cx.Fail(&mv, "menus are [menu.NAME] tables");
          return false;
        }
        if (!ParseMenu(std::string(mk.str()), *mt, lib, cx)) return false;
      }
    } else {
      // Unknown names are faults and are not skipped, so a misspelt section cannot go unnoticed.
      cx.Fail(&v, "unknown section [" + key + "]");
      return false;
    }
  }
  return !cx.failed;
}

// All files go into one library, and a single fault gives up the whole load, so a caller never
// gets part of a library.
std::optional<ResourceLibrary> LoadLibraryFolder(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = folder + ": no such resource folder";
    return std::nullopt;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".toml") files.push_back(e.path());
  // A directory is listed in no fixed order. Sorting settles which file counts as first for a
  // duplicate and which text replaces another.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    if (error) *error = folder + ": no *.toml files";
    return std::nullopt;
  }
  ResourceLibrary lib;
  // LibraryImage cuts this folder off the file names stored below, so both must begin with the
  // same spelling.
  lib.folder = folder;
  for (auto& p : files) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      if (error) *error = p.string() + ": cannot be read";
      return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!LoadLibraryText(lib, ss.str(), p.string(), error)) return std::nullopt;
  }
  return lib;
}

// Tries the environment variable, the installed place, the folders above the program and last the
// path compiled in. The first that exists wins; nullopt when none does. For "zavutil" the variable
// is ZAVUTIL_RESOURCES.
std::optional<std::string> FindLibraryFolder(std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string var;
  for (char c : name) var += char(std::toupper((unsigned char)c));
  var += "_RESOURCES";
  // A variable set to an empty text counts as not set.
  if (const char* env = std::getenv(var.c_str()); env && *env) {
    if (fs::is_directory(env, ec)) return std::string(env);
    return std::nullopt;  // named but missing: do not silently take another library
  }
  // On Linux this link leads to the running program. Where it cannot be read, the places relative
  // to the program are skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed: PREFIX/bin/program finds PREFIX/share/zavutil/resources/NAME, whatever the
    // prefix the install was given.
    fs::path installed = exe.parent_path().parent_path() / "share" / "zavutil" / "resources" / std::string(name);
    if (fs::is_directory(installed, ec)) return installed.string();
    fs::path dir = exe.parent_path();
    // Looks in four folders at most: for /w/build/bin/prog these are /w/build/bin, /w/build, /w
    // and /. The count is needed because the parent of / is / again and never empty.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
      fs::path cand = dir / "resources" / std::string(name);
      if (fs::is_directory(cand, ec)) return cand.string();
      dir = dir.parent_path();
    }
  }
#ifdef ZAV_RESOURCE_INSTALL
  // Swaps the last part of the compiled-in path for name, so one setting serves libraries that lie
  // side by side.
  fs::path inst = fs::path(ZAV_RESOURCE_INSTALL).parent_path() / std::string(name);
  if (fs::is_directory(inst, ec)) return inst.string();
#endif
  return std::nullopt;
}

}  // namespace zav::kit
