// The JSON of every zavtool command against its description in docs/zavtool-json.md: each
// field printed is described there with its type, and each field described is printed by one
// of the runs below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

using Fields = std::map<std::string, std::set<std::string>>;  // path -> types

// "## zavtool NAME" sections, each with rows "| `path` | type or type | meaning |".
std::map<std::string, Fields> read_description() {
  // If the file can't be opened, getline fails at once and the map comes back empty, which the
  // test's first assertion on it turns into a failure.
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/docs/zavtool-json.md");
  std::map<std::string, Fields> doc;
  // Stays null until the first command heading, so table rows above it are skipped. The pointer
  // survives later insertions because std::map never moves its elements.
  Fields* section = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## zavtool ", 0) == 0) {
      // 11 is the length of "## zavtool ", so "## zavtool plan --compare" gives the key "plan
      // --compare". The entry is created even if no rows follow.
      section = &doc[line.substr(11)];
    } else if (section && line.rfind("| `", 0) == 0) {
      // For "| `a[].b` | string or null | text |" the path is a[].b, between the backquotes, and
      // the cell after the next bar splits into the types string and null.
      const auto end = line.find('`', 3);
      const std::string path = line.substr(3, end - 3);
      const auto bar = line.find('|', end);
      std::string types = line.substr(bar + 1, line.find('|', bar + 1) - bar - 1);
      std::istringstream words(types);
      for (std::string w; words >> w;)
        if (w != "or") (*section)[path].insert(w);
    }
  }
  return doc;
}

std::string type_of(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "boolean";
  // Must come before is_number, which is also true for integers: 5 is an integer, 5.0 a number.
  if (v.is_number_integer()) return "integer";
  if (v.is_number()) return "number";
  if (v.is_string()) return "string";
  if (v.is_array()) return "array";
  return "object";
}

// Walks the value depth first, recording a type for each path. {"a":[{"b":1}]} gives a as array,
// a[] as object and a[].b as integer. The root has no path and isn't recorded, and an empty array
// adds nothing below itself.
void collect(const nlohmann::json& v, const std::string& path, Fields& seen) {
  if (!path.empty()) seen[path].insert(type_of(v));
  if (v.is_object())
    for (const auto& [k, x] : v.items()) collect(x, path.empty() ? k : path + "." + k, seen);
  if (v.is_array())
    for (const auto& x : v) collect(x, path + "[]", seen);
}

TEST(ZavtoolJson, EveryCommandPrintsWhatItsDescriptionSays) {
  zavtest::TempDir d;
  const std::string sim = (d / "sim").string(), bad = (d / "bad").string();
  ASSERT_EQ(zavtest::zavtool("demo " + sim).status, 0);
  ASSERT_EQ(zavtest::zavtool("demo " + bad).status, 0);
  std::filesystem::resize_file(d / "bad/nodes.bin", 0);  // stored routes name missing points
  std::filesystem::remove(d / "bad/latlon.bin");
  const std::string changed = (d / "changed").string();
  ASSERT_EQ(zavtest::zavtool("demo " + changed).status, 0);
  std::filesystem::resize_file(d / "changed/routes.bin", 1400);  // every stored route cut off

  // Each key must equal a heading's text after "zavtool ". A command has several runs where one
  // output can't show every field.
  const std::map<std::string, std::vector<std::string>> runs = {
      {"plan",
       {"plan --type B737 --distance 1000 --payload 30000 --wind 270/50/20000-40000",
        "plan --type B767 --distance 400 --payload 20000 --level 250 --limit300"}},
      {"plan --compare", {"plan --compare --distance 500 --payload 20000"}},
      {"navlog",
       {"navlog 0 5 --type B737 --payload 30000 --wind 270/50/0-40000 --dir " + sim,
        "navlog 0 1 --type A320 --payload 10000 --level 250 --limit300 --dir " + sim}},
      {"route", {"route 0 1 --dir " + sim, "route 0 5 --dir " + sim, "route 0 1 --dir " + bad}},
      {"route --explain",
       {"route 0 5 --explain --dir " + sim, "route 0 1 --explain --dir " + bad,
        "route 0 0 --explain --dir " + sim}},
      {"export-route",
       {"export-route 0 1 --format json --dir " + sim, "export-route 0 5 --format json --dir " + sim,
        "export-route 0 1 --format json --dir " + bad}},
      {"tables", {"tables --dir " + sim}},
      {"airports", {"airports --dir " + sim}},
      {"check", {"check " + sim, "check " + bad}},
      {"diff",
       {"diff " + sim + " " + bad, "diff " + bad + " " + sim, "diff " + sim + " " + changed}},
      {"export-career", {"export-career --format json --dir " + sim}},
  };
  const auto doc = read_description();
  ASSERT_FALSE(doc.empty());
  for (const auto& [command, fields] : doc) EXPECT_TRUE(runs.count(command)) << "no run for " << command;

  for (const auto& [command, args] : runs) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(doc.count(command)) << "not described";
    const Fields& described = doc.at(command);
    Fields seen;
    for (const std::string& a : args) {
      const bool own_format = a.find("--format json") != std::string::npos;
      const zavtest::ToolRun r = zavtest::zavtool(own_format ? a : a + " --json", "/dev/null");
      // With exceptions off, bad JSON yields a discarded value that is not an object, so the
      // assertion below shows the command and its output.
      const auto j = nlohmann::json::parse(r.out, nullptr, false);
      ASSERT_TRUE(j.is_object()) << a << "\n" << r.out;
      // Adds to what the command's earlier runs printed, so the checks below see the union.
      collect(j, "", seen);
    }
    for (const auto& [path, types] : seen) {
      if (!described.count(path)) {
        ADD_FAILURE() << path << " is printed but not described";
        continue;
      }
      for (const std::string& t : types) {
        const auto& allowed = described.at(path);
        // A whole value may stand where a number is described, but 2.5 fails where only integer
        // is. The message names just the alphabetically first allowed type.
        EXPECT_TRUE(allowed.count(t) || (t == "integer" && allowed.count("number")))
            << path << " is " << t << " but described as " << *allowed.begin();
      }
    }
    // Only the path has to turn up: a field described as "integer or null" passes even if no run
    // printed null.
    for (const auto& [path, types] : described) EXPECT_TRUE(seen.count(path)) << path << " is described but never printed";
  }
}

}  // namespace
