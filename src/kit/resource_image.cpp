// The library's binary image: every member of every definition in declaration order, whole
// numbers as variable-length integers, texts and lists with their lengths first. Reading checks
// each length against what is left, so a damaged image is refused, never over-read.
#include "kit/resource_image.hpp"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <type_traits>

namespace zav::kit {
namespace {

// Turns a loaded library into a string of bytes and back. One set of Members templates lists the
// members of each definition, and both Writer and Reader walk it, so the bytes come in the same
// order both ways. A definition goes to Members, which calls the visitor again for each member,
// down to numbers and texts. Writer only appends; Reader moves a position forward and keeps the
// first reason for failing, and its caller must look at bad before using the result. LibraryImage
// and LibraryFromImage wrap this and take the folder off the file names or put one on.
constexpr std::string_view kFormat = "zavutil resource image 1\n";

// Drops const before comparing, so one Members template takes the const definitions of Writer and
// the ones Reader fills in.
template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

// The members of each definition, once for writing and reading. A member added to a definition
// needs its place here; the sizes below fail the build until it has one.
static_assert(sizeof(FieldDef) == 544 && sizeof(FormDef) == 336 && sizeof(MenuDef) == 208 &&
                  sizeof(MenuEntryDef) == 104 && sizeof(ExitKeyDef) == 12 &&
                  sizeof(Colour) == 12 && sizeof(ResourceLibrary) == 448,
              "a definition changed: give the new member its place in the image");

template <class A, Is<FieldDef> F>
void Members(A& a, F& f) {
  // The order of these calls is the byte layout. Swapping two of them leaves the sizes checked
  // above unchanged, yet an image written before the swap would be read into the wrong members.
  a(f.name), a(f.type), a(f.row), a(f.col), a(f.width), a(f.decimals), a(f.min), a(f.max);
  a(f.flags), a(f.help), a(f.entry), a(f.exit), a(f.edit), a(f.display), a(f.list_proc);
  a(f.compare), a(f.insert_proc), a(f.delete_proc), a(f.mark_proc), a(f.entries), a(f.rows);
  a(f.max_rows), a(f.subform), a(f.text), a(f.columns), a(f.line);
}
template <class A, Is<ExitKeyDef> E>
void Members(A& a, E& e) {
  a(e.key), a(e.code), a(e.accept);
}
template <class A, Is<FormDef> F>
void Members(A& a, F& f) {
  a(f.name), a(f.row), a(f.col), a(f.rows), a(f.cols), a(f.title), a(f.picture), a(f.colours);
  a(f.entry), a(f.exit), a(f.help), a(f.keys), a(f.ask_drop), a(f.exit_keys), a(f.fields), a(f.file),
      a(f.line);
}
template <class A, Is<MenuEntryDef> E>
void Members(A& a, E& e) {
  a(e.text), a(e.description), a(e.command), a(e.flags), a(e.separator), a(e.submenu);
}
template <class A, Is<MenuDef> M>
void Members(A& a, M& m) {
  a(m.name), a(m.bar), a(m.row), a(m.col), a(m.colours), a(m.procedure), a(m.description);
  a(m.help), a(m.entries), a(m.file), a(m.line);
}
template <class A, Is<Colour> C>
void Members(A& a, C& c) {
  a(c.fg), a(c.bg), a(c.bold), a(c.reverse), a(c.dim);
}
template <class A, Is<ColourSet> S>
void Members(A& a, S& s) {
  a(s.role);
}
template <class A, Is<ColourSets> S>
void Members(A& a, S& s) {
  a(s.sets);
}
// The folder is where the library was found, not part of it.
template <class A, Is<ResourceLibrary> L>
void Members(A& a, L& l) {
  a(l.name), a(l.messages), a(l.menus), a(l.forms), a(l.keys), a(l.texts), a(l.helps);
  a(l.screen_helps), a(l.colours);
}

class Writer {
 public:
  std::string out;

  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02.
  void Count(std::uint64_t v) {
    while (v >= 0x80) {
      out += char(0x80 | (v & 0x7f));
      v >>= 7;
    }
    out += char(v);
  }
  template <std::integral T>
  void operator()(const T& v) {
    const auto s = static_cast<std::int64_t>(v);
    // Folds the sign into the lowest bit, so small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    Count((static_cast<std::uint64_t>(s) << 1) ^ static_cast<std::uint64_t>(s >> 63));
  }
  void operator()(const FieldType& t) { Count(static_cast<std::uint8_t>(t)); }
  // Copies the bytes as they lie in memory, so writer and reader must share the same layout of a
  // double.
  void operator()(const double& d) {
    char b[sizeof d];
    std::memcpy(b, &d, sizeof d);
    out.append(b, sizeof b);
  }
  void operator()(const std::string& s) {
    Count(s.size());
    out += s;
  }
  template <class T>
  void operator()(const std::optional<T>& o) {
    (*this)(o.has_value());
    // The flag goes first and the value follows only when there is one, so a field without min
    // spends one byte on it.
    if (o) (*this)(*o);
  }
  // No count is written: N is part of the type, and Reader takes it from there too.
  template <class T, std::size_t N>
  void operator()(const T (&a)[N]) {
    for (const T& e : a) (*this)(e);
  }
  template <class T>
  void operator()(const std::vector<T>& v) {
    Count(v.size());
    for (const T& e : v) (*this)(e);
  }
  template <class K, class V>
  void operator()(const std::map<K, V>& m) {
    Count(m.size());
    for (const auto& [k, v] : m) (*this)(k), (*this)(v);
  }
  // Takes the definitions only; texts, lists, optionals and maps are classes too, but their own
  // overloads fit better and win.
  template <class T>
    requires(!std::integral<T> && std::is_class_v<T>)
  void operator()(const T& d) {
    Members(*this, d);
  }
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool bad = false;
  std::string why;

  bool AtEnd() const { return pos_ == in_.size(); }
  bool Expect(std::string_view text) {
    // substr shortens itself to what is there, so an image shorter than the format line just
    // compares unequal.
    if (in_.substr(0, text.size()) != text) return Fail("not a resource image of this program");
    pos_ = text.size();
    return true;
  }
  // Keeps the first reason, since later ones tend to follow from it. The result is always false,
  // so a caller can return it directly.
  bool Fail(const char* what) {
    if (!bad) why = what;
    bad = true;
    return false;
  }
  std::size_t Left() const { return in_.size() - pos_; }

  // Reads at most ten bytes, the shifts 0 to 63. A failure returns 0, so a length read after the
  // end is an empty one.
  std::uint64_t Count() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= in_.size()) return Fail("cut short"), 0;
      const auto b = static_cast<unsigned char>(in_[pos_++]);
      v |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail("a number too long"), 0;
  }
  template <std::integral T>
  void operator()(T& v) {
    const std::uint64_t u = Count();
    // Undoes the sign folding of Writer: 3 gives 1 xor all ones, which is -2.
    const auto s = static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    // The upper bound is compared unsigned, as the maximum of a 64-bit unsigned T does not fit in
    // s. For a bool only 0 and 1 pass.
    if (s < std::int64_t(std::numeric_limits<T>::min()) ||
        (s > 0 && std::uint64_t(s) > std::uint64_t(std::numeric_limits<T>::max())))
      Fail("a number out of its range");
    v = static_cast<T>(s);
  }
  void operator()(FieldType& t) {
    const std::uint64_t u = Count();
    // Compared before the cast, which could cut a large number down to a valid one. Table counts
    // as the highest type: one declared after it would be refused here.
    if (u > static_cast<std::uint8_t>(FieldType::Table)) Fail("an unknown field type");
    t = static_cast<FieldType>(u);
  }
  void operator()(double& d) {
    if (Left() < sizeof d) return void(Fail("cut short"));
    std::memcpy(&d, in_.data() + pos_, sizeof d);
    pos_ += sizeof d;
  }
  void operator()(std::string& s) {
    const std::uint64_t n = Count();
    // Checked against the bytes left before assign, so a damaged length neither reads past the end
    // nor asks for a huge text.
    if (n > Left()) return void(Fail("cut short"));
    s.assign(in_.data() + pos_, n);
    pos_ += n;
  }
  template <class T>
  void operator()(std::optional<T>& o) {
    bool has = false;
    (*this)(has);
    // An absent value leaves o untouched; it is empty because LibraryFromImage starts from a fresh
    // library.
    if (has) (*this)(o.emplace());
  }
  template <class T, std::size_t N>
  void operator()(T (&a)[N]) {
    for (T& e : a) (*this)(e);
  }
  template <class T>
  void operator()(std::vector<T>& v) {
    const std::uint64_t n = Count();
    if (n > Left()) return void(Fail("cut short"));  // every element takes a byte at least
    v.resize(n);
    for (T& e : v)
      if (!bad) (*this)(e);
  }
  template <class K, class V>
  void operator()(std::map<K, V>& m) {
    const std::uint64_t n = Count();
    if (n > Left()) return void(Fail("cut short"));
    for (std::uint64_t i = 0; i < n && !bad; ++i) {
      K k{};
      V v{};
      (*this)(k);
      (*this)(v);
      // Writer walks a map, which holds each key once, so a repeated key means a damaged image.
      if (!m.emplace(std::move(k), std::move(v)).second) Fail("a name given twice");
    }
  }
  template <class T>
    requires(!std::integral<T> && std::is_class_v<T>)
  void operator()(T& d) {
    Members(*this, d);
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string LibraryImage(const ResourceLibrary& lib) {
  // A file is kept as its name within the library's folder, so the image fits wherever the
  // same files are found.
  const std::string prefix = (std::filesystem::path(lib.folder) / "").string();
  auto within = [&](std::string& file) {
    // Cuts the folder only at the very start: with folder "res", "res/a.toml" becomes "a.toml".
    // Other paths stay whole.
    if (file.compare(0, prefix.size(), prefix) == 0) file.erase(0, prefix.size());
  };
  ResourceLibrary copy = lib;
  for (auto& [n, f] : copy.forms) within(f.file);
  for (auto& [n, m] : copy.menus) within(m.file);
  Writer w;
  w.out = kFormat;
  w(copy);
  // out is a member of w, not a local variable, so without the move the whole image would be
  // copied.
  return std::move(w.out);
}

std::optional<ResourceLibrary> LibraryFromImage(std::string_view image, const std::string& folder,
                                                std::string* error) {
  Reader r(image);
  ResourceLibrary lib;
  if (r.Expect(kFormat)) r(lib);
  if (!r.bad && !r.AtEnd()) r.Fail("bytes left over");
  if (r.bad) {
    if (error) *error = "resource image: " + r.why;
    return std::nullopt;
  }
  lib.folder = folder;
  const std::filesystem::path dir(folder);
  // Puts the folder back before the name; a path that was kept absolute replaces dir altogether.
  for (auto& [n, f] : lib.forms) f.file = (dir / f.file).string();
  for (auto& [n, m] : lib.menus) m.file = (dir / m.file).string();
  return lib;
}

}  // namespace zav::kit
