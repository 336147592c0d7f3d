// The resource loader: merged folders, faults reported with file and line, the library search.
#include "kit/resources.hpp"
#include "kit/screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zav::kit {
namespace {

namespace fs = std::filesystem;

// A scratch folder for one test: made on construction, removed with everything in it when the
// object goes out of scope, so a test that returns early through a failed ASSERT cleans up too.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // folders of one process apart.
    path = fs::temp_directory_path() /
           ("zavkit-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader can open it.
    std::ofstream(path / name) << text;
  }
  static inline int counter = 0;
};

TEST(Resources, ProgramLibraryAndFixturesLoad) {
  std::string err;
  auto lib = LoadLibraryFolder(std::string(ZAV_SOURCE_DIR) + "/resources/zavutil", &err);
  ASSERT_TRUE(lib) << err;
  EXPECT_EQ(lib->keys.at("Esc"), 0);
  EXPECT_EQ(lib->keys.at("F2"), 59);
  EXPECT_TRUE(lib->colours.sets.count(4));
  auto fx = LoadLibraryFolder(std::string(ZAV_SOURCE_DIR) + "/tests/kit/resources", &err);
  ASSERT_TRUE(fx) << err;
  const FormDef* f = fx->Form("alltypes");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fields.size(), 15u);
  EXPECT_EQ(f->fields.back().columns.size(), 2u);
  EXPECT_EQ(fx->Menu("main")->entries.size(), 3u);
}

TEST(Resources, FaultsNameFileAndLine) {
  struct Case {
    const char* a;
    const char* b;
    const char* expect;  // part of the error
  } cases[] = {
      {"[messages]\n1 = \"x\"\n2 = \n", "", "a.toml:3"},
      {"[messages]\n1 = \"x\"\n", "[messages]\n\n1 = \"y\"\n", "b.toml:3: message 1 defined twice"},
      {"[form.f]\n[[form.f.field]]\ntype = \"bogus\"\n", "", "a.toml:3: unknown field type"},
      {"[form.f]\n", "[form.f]\nrows = 3\n", "b.toml:1: form \"f\" defined twice"},
      {"[messages]\nx = \"y\"\n", "", "a.toml:2: message key"},
      {"[colours.1]\nnormal = \"purple on pink\"\n", "", "a.toml:2: bad colour"},
  };
  for (const auto& c : cases) {
    TempDir d;
    d.Write("a.toml", c.a);
    // An empty second text means the case has only a.toml; no empty b.toml is written.
    if (*c.b) d.Write("b.toml", c.b);
    std::string err;
    EXPECT_FALSE(LoadLibraryFolder(d.path.string(), &err)) << c.a;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}

// The width counts only for String here: width 9 gives 9 bytes, while a U16 of the same width
// still takes 2.
TEST(Resources, FieldWidthsFollowTheirTypes) {
  struct {
    FieldType t;
    int width, bytes;
  } cases[] = {{FieldType::I8, 4, 1},    {FieldType::U16, 9, 2},    {FieldType::U32, 3, 4},
               {FieldType::F32, 8, 4},   {FieldType::String, 9, 9}, {FieldType::YesNo, 3, 1},
               {FieldType::Date, 10, 6}, {FieldType::Time, 5, 6},   {FieldType::Choice, 3, 28},
               {FieldType::List, 8, 28}, {FieldType::SubForm, 6, 4}};
  for (auto& c : cases) EXPECT_EQ(TypeWidth(c.t, c.width), c.bytes) << TypeName(c.t);
}

// The variable's name is the program's name in capitals followed by _RESOURCES. It belongs to the
// whole process, so it is unset at the end to keep it from later tests.
TEST(Resources, LibraryFoundThroughTheEnvironment) {
  TempDir d;
  d.Write("kit.toml", "[messages]\n1 = \"x\"\n");
  ::setenv("ZAVTEST_RESOURCES", d.path.c_str(), 1);
  auto f = FindLibraryFolder("zavtest");
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, d.path.string());
  ::setenv("ZAVTEST_RESOURCES", "/nonexistent/zav", 1);
  EXPECT_FALSE(FindLibraryFolder("zavtest"));  // a named folder that is missing is not replaced
  ::unsetenv("ZAVTEST_RESOURCES");
}

// A colour set keeps the colours it gives its roles; the roles it leaves out take its normal
// colour, or stay white on black in a set without one.
TEST(Resources, AColourSetKeepsItsOwnRoleColours) {
  ResourceLibrary lib;
  std::string error;
  // In set 3 the frame comes before the normal colour, so a loader that filled every role on
  // reading "normal" would overwrite the frame and fail here.
  ASSERT_TRUE(LoadLibraryText(lib,
                              "[colours.3]\n"
                              "frame = \"bright white on yellow\"\n"
                              "normal = \"black on yellow\"\n"
                              "selected = \"bright white on green\"\n"
                              "[colours.5]\n"
                              "title = \"red on blue\"\n",
                              "c.toml", &error))
      << error;
  // Writes a role's colour as text so that a failure is readable: "bright white on yellow" becomes
  // "7 on 3 bold", the brightness being held apart from the colour number.
  const auto colour = [&](int set, Role role) {
    const Colour& c = lib.colours.sets.at(set).role[int(role)];
    return std::to_string(c.fg) + " on " + std::to_string(c.bg) + (c.bold ? " bold" : "");
  };
  const struct {
    int set;
    Role role;
    const char* colour;
  } cases[] = {
      {3, Role::Normal, "0 on 3"},        {3, Role::Frame, "7 on 3 bold"},
      {3, Role::Selected, "7 on 2 bold"}, {3, Role::Title, "0 on 3"},
      {3, Role::ActiveButton, "0 on 3"},  {5, Role::Title, "1 on 4"},
      {5, Role::Normal, "7 on 0"},        {5, Role::Frame, "7 on 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour(c.set, c.role), c.colour) << "set " << c.set << " role " << int(c.role);
}

TEST(ResourceText, Utf8BecomesCodePage437) {
  ResourceLibrary lib;
  std::string error;
  ASSERT_TRUE(LoadLibraryText(lib, "[messages]\n1 = \"12 °F, Zürich\"\n2 = \"a→b ✓\"\n", "t.toml", &error))
      << error;
  // The literal is split after \xF8 because a hex escape takes every hex digit that follows, and
  // the F would become part of it.
  EXPECT_EQ(std::string(lib.Message(1)), "12 \xF8" "F, Z\x81rich");
  // The arrow and the check mark take three bytes each in UTF-8, yet each gives a single question
  // mark: one per character, not per byte.
  EXPECT_EQ(std::string(lib.Message(2)), "a?b ?") << "no place for an arrow or a check mark";
  EXPECT_EQ(Utf8ToCp437("\xC3"), "?") << "a sequence cut short";
}

}  // namespace
}  // namespace zav::kit
