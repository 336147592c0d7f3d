// The program's resource library read as a user meets it: every form and menu has a help window,
// and no description or key line is longer than the bottom line, nor hides a window's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "kit/resources.hpp"
#include "kit/screen.hpp"
#include "kit_fixture.hpp"

namespace zav::kit::test {
namespace {

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto l = LoadLibraryFolder(ResourceDir(), &error);
    ASSERT_TRUE(l) << error;
    lib = std::move(*l);
  }
  std::string Help(const char* name) {
    auto it = lib.helps.find(name);
    return it == lib.helps.end() ? "" : it->second;
  }
  ResourceLibrary lib;
};

TEST_F(Library, EveryFormAndMenuHasAHelpWindow) {
  std::set<std::string> submenus;
  for (auto& [name, m] : lib.menus)
    for (auto& e : m.entries)
      if (!e.submenu.empty()) submenus.insert(e.submenu);
  for (auto& [name, f] : lib.forms)
    EXPECT_TRUE(lib.screen_helps.count(name)) << "form " << name << " (" << f.file << ")";
  for (auto& [name, m] : lib.menus)
    if (!submenus.count(name)) {
      EXPECT_TRUE(lib.screen_helps.count(name)) << "menu " << name << " (" << m.file << ")";
    }
  for (auto& [name, text] : lib.screen_helps)
    EXPECT_TRUE(lib.forms.count(name) || lib.menus.count(name)) << "help of no screen: " << name;
}

TEST_F(Library, DescriptionsFitTheBottomLineBesideOrAboveTheKeys) {
  for (const char* k : {"form_keys", "view_keys", "menu_keys", "ask_keys", "notice_keys"})
    EXPECT_FALSE(Help(k).empty()) << k;
  // The longer of the two key lines a form may show: run, or shown for browsing.
  std::string form_keys = Help("form_keys");
  if (Help("view_keys").size() > form_keys.size()) form_keys = Help("view_keys");
  auto check = [](const std::string& text, const std::string& where) {
    EXPECT_LE(text.size(), std::size_t(kCols)) << where << ": \"" << text << "\"";
  };
  for (auto& [name, m] : lib.menus) {
    check(m.help, "menu " + name);
    for (auto& e : m.entries) check(e.description, "menu " + name + " " + e.text);
  }
  for (auto& [name, f] : lib.forms) {
    // Where the window reaches the line above the bottom line, a description must share the
    // bottom line with the keys: the line above belongs to the window.
    int top = f.row == kCentre ? (kRows - f.rows) / 2 : f.row;
    bool low = top + f.rows > kRows - 2;
    int last_row = top + f.rows - 1;
    std::string keys = f.keys.empty() ? form_keys : f.keys;
    auto fits = [&](const std::string& text, const std::string& where) {
      check(text, where);
      if (low) {
        EXPECT_LE(text.size() + 2 + keys.size(), std::size_t(kCols))
            << where << " (the window reaches row " << last_row << "): \"" << text << "\"";
      }
    };
    fits(f.help, "form " + name);
    for (auto& fl : f.fields) {
      fits(fl.help, "form " + name + " field " + fl.name);
      for (auto& c : fl.columns) fits(c.help, "form " + name + " column " + c.name);
    }
  }
}

// Every field the cursor or the eye can reach says in words what it holds: each field of every
// form, and for a table each of its columns (the table itself is described by its columns).
TEST_F(Library, EveryFieldOfEveryFormIsDescribed) {
  ASSERT_GT(lib.forms.size(), 20u) << "the program's forms were not read";
  for (auto& [name, f] : lib.forms) {
    for (std::size_t i = 0; i < f.fields.size(); ++i) {
      const FieldDef& fl = f.fields[i];
      const std::string where = "form " + name + " field " + std::to_string(i) + " " + fl.name +
                                " (" + f.file + ":" + std::to_string(fl.line) + ")";
      if (fl.type != FieldType::Table) {
        EXPECT_FALSE(fl.help.empty()) << where;
      }
      for (std::size_t j = 0; j < fl.columns.size(); ++j)
        EXPECT_FALSE(fl.columns[j].help.empty()) << where << " column " << j;
    }
  }
}

// The keys of the bottom line's key part (the first word of each "Key Action" pair).
std::set<std::string> KeysOf(const std::string& line) {
  std::set<std::string> keys;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find("  ", at), line.size());
    const std::string pair = line.substr(at, end - at);
    if (!pair.empty()) keys.insert(pair.substr(0, pair.find(' ')));
    at = line.find_first_not_of(' ', end);
    if (at == std::string::npos) break;
  }
  return keys;
}

// A description that names a key the key part names too shows it twice on one line (often
// with two meanings): each key is named once.
TEST_F(Library, NoDescriptionNamesAKeyOfItsKeyLine) {
  EXPECT_EQ(KeysOf("F10 Accept  Esc Cancel  F1 Help"),
            (std::set<std::string>{"F10", "Esc", "F1"}));
  const std::string run_keys = Help("form_keys"), view_keys = Help("view_keys");
  for (auto& [name, f] : lib.forms) {
    std::set<std::string> keys = KeysOf(f.keys.empty() ? run_keys : f.keys);
    if (f.keys.empty())
      for (const std::string& k : KeysOf(view_keys)) keys.insert(k);
    auto once = [&](const std::string& text, const std::string& where) {
      std::set<std::string> words;
      std::string word;
      for (char c : text + " ") {
        if (c == ' ' || c == ',' || c == ';' || c == ':' || c == '/') {
          if (!word.empty()) words.insert(word);
          word.clear();
        } else {
          word += c;
        }
      }
      for (const std::string& k : keys)
        EXPECT_FALSE(words.count(k)) << where << " names " << k << ": \"" << text << "\"";
    };
    once(f.help, "form " + name);
    for (auto& fl : f.fields) {
      once(fl.help, "form " + name + " field " + fl.name);
      for (auto& c : fl.columns) once(c.help, "form " + name + " column " + c.name);
    }
  }
}

TEST_F(Library, AtcFrequenciesStandInColumns) {
  // The airports' frequencies: one column under each of the picture's label columns.
  const FormDef& f = lib.forms.at("ATCFREQ");
  auto col = [&](std::string_view name) {
    for (const FieldDef& d : f.fields)
      if (d.name == name) return d.col + d.width;
    ADD_FAILURE() << name;
    return -1;
  };
  for (const auto& column : {std::vector<std::string_view>{"departure_1", "departure_4",
                                                           "destination_1", "destination_3"},
                             {"departure_2", "departure_5", "destination_2", "destination_4"}})
    for (std::string_view name : column) EXPECT_EQ(col(name), col(column[0])) << name;
}

}  // namespace
}  // namespace zav::kit::test
