// The built-in resource library: the same library as the TOML files it was made from, taken
// only while the folder holds exactly those files; a changed folder is parsed and checked.
#include "kit/resource_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/tempdir.hpp"

namespace zav::kit {
namespace {

namespace fs = std::filesystem;

const std::string kSource = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";

// A copy of the program's library to change.
void CopyLibrary(const zavtest::TempDir& d) {
  for (const auto& e : fs::directory_iterator(kSource)) fs::copy_file(e.path(), d / e.path().filename().string());
}

TEST(BuiltInLibrary, IsTheLibraryOfTheTomlFiles) {
  std::string err;
  const auto parsed = LoadLibraryFolder(kSource, &err);
  ASSERT_TRUE(parsed) << err;
  bool built_in = false;
  const auto opened = OpenLibraryFolder(kSource, &err, &built_in);
  ASSERT_TRUE(opened) << err;
  EXPECT_TRUE(built_in);
  EXPECT_TRUE(*opened == *parsed);
  EXPECT_EQ(opened->forms.at("fuel").file, (fs::path(kSource) / "plan_forms.toml").string());

  // The same files elsewhere give the same library, its files named in that folder.
  zavtest::TempDir d;
  CopyLibrary(d);
  const auto there = OpenLibraryFolder(d.path().string(), &err, &built_in);
  ASSERT_TRUE(there) << err;
  EXPECT_TRUE(built_in);
  EXPECT_TRUE(*there == *LoadLibraryFolder(d.path().string(), &err));
}

TEST(BuiltInLibrary, AChangedFolderIsReadFromItsFiles) {
  struct Case {
    const char* what;
    void (*change)(const zavtest::TempDir&);
  } cases[] = {
      {"a message changed",
       [](const zavtest::TempDir& d) {
         std::string t = d.read("shell.toml");
         const std::string from = "\"%s saved.\"";
         t.replace(t.find(from), from.size(), "\"%s gespeichert.\"");
         d.write("shell.toml", t);
       }},
      {"a byte added at the end", [](const zavtest::TempDir& d) { d.write("pilot.toml", d.read("pilot.toml") + "\n"); }},
      {"a file added", [](const zavtest::TempDir& d) { d.write("zz_extra.toml", "[messages]\n9990 = \"extra\"\n"); }},
      {"a file taken away", [](const zavtest::TempDir& d) { fs::remove(d / "reports.toml"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zavtest::TempDir d;
    CopyLibrary(d);
    c.change(d);
    std::string err;
    bool built_in = true;
    const auto opened = OpenLibraryFolder(d.path().string(), &err, &built_in);
    const auto parsed = LoadLibraryFolder(d.path().string(), &err);
    ASSERT_TRUE(parsed) << err;
    ASSERT_TRUE(opened);
    EXPECT_FALSE(built_in);
    EXPECT_TRUE(*opened == *parsed);
  }

  // What the user changed is what the program has.
  zavtest::TempDir d;
  CopyLibrary(d);
  cases[0].change(d);
  std::string err;
  const auto lib = OpenLibraryFolder(d.path().string(), &err);
  ASSERT_TRUE(lib) << err;
  EXPECT_STREQ(lib->Message(8), "%s gespeichert.");
  EXPECT_STREQ(OpenLibraryFolder(kSource, &err)->Message(8), "%s saved.");
}

TEST(BuiltInLibrary, ABrokenFileIsReportedWithItsFileAndLine) {
  zavtest::TempDir d;
  CopyLibrary(d);
  d.write("pilot.toml", d.read("pilot.toml") + "a line that is not TOML\n");
  const std::string text = d.read("pilot.toml");
  const int line = int(std::count(text.begin(), text.end(), '\n'));
  std::string err;
  EXPECT_FALSE(OpenLibraryFolder(d.path().string(), &err));
  EXPECT_NE(err.find((d / "pilot.toml").string() + ":" + std::to_string(line)), std::string::npos) << err;
}

TEST(BuiltInLibrary, ADamagedImageIsRefused) {
  const std::string image(BuiltInZavutil().image);
  std::string err;
  ASSERT_TRUE(LibraryFromImage(image, kSource, &err)) << err;
  // Cut anywhere (every length near the ends, then a spread through the middle).
  for (std::size_t n = 0; n < image.size(); n += (n < 64 || n + 64 > image.size()) ? 1 : 997) {
    err.clear();
    EXPECT_FALSE(LibraryFromImage(image.substr(0, n), kSource, &err)) << n;
    EXPECT_EQ(err.rfind("resource image: ", 0), 0u) << n;
  }
  EXPECT_FALSE(LibraryFromImage(image + '\0', kSource, &err));
  EXPECT_EQ(err, "resource image: bytes left over");
  std::string other = image;
  other[0] = 'Z';
  EXPECT_FALSE(LibraryFromImage(other, kSource, &err));
  EXPECT_EQ(err, "resource image: not a resource image of this program");
}

}  // namespace
}  // namespace zav::kit
