// zavtool check: a demo directory passes and every file is listed; each seeded fault is reported
// with its file and record and makes the exit status 1.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "common/le.hpp"
#include "simdata/simulator_tables.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace {

namespace fs = std::filesystem;

int zavtool(const std::string& args, std::string& out) {
  const zavtest::ToolRun r = zavtest::zavtool(args);
  out = r.out;
  return r.status;
}

std::string bytes(const zavtest::TempDir& t, const std::string& name) {
  return t.read(name);
}
void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}

TEST(ZavtoolCheck, DemoDirectoryPassesAndEveryFileIsListed) {
  zavtest::TempDir t;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (t / "d").string(), out), 0) << out;
  ASSERT_EQ(zavtool("check " + (t / "d").string(), out), 0) << out;
  EXPECT_NE(out.find("No problems found."), std::string::npos) << out;

  ASSERT_EQ(zavtool("check " + (t / "d").string() + " --json", out), 0) << out;
  const auto j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  EXPECT_EQ(j["ok"], true);
  std::vector<std::string> listed;
  for (const auto& f : j["files"]) {
    EXPECT_TRUE(f["present"].get<bool>()) << f;
    EXPECT_TRUE(f["problems"].empty()) << f;
    listed.push_back(f["file"]);
  }
  for (const auto& e : fs::recursive_directory_iterator(t / "d"))
    if (e.is_regular_file()) {
      const std::string rel = fs::relative(e.path(), t / "d").generic_string();
      EXPECT_NE(std::find(listed.begin(), listed.end(), rel), listed.end()) << rel << " not listed";
    }
  const auto count = [&](const std::string& file) {
    for (const auto& f : j["files"])
      if (f["file"] == file) return f["records"].get<long>();
    return -1L;
  };
  EXPECT_EQ(count("career.zav"), 96);
  EXPECT_EQ(count("airport.zav"), 30);
  EXPECT_EQ(count("DEMO.LOG"), 40);

  // A directory without the files reports each as missing.
  fs::create_directory(t / "empty");
  EXPECT_EQ(zavtool("check " + (t / "empty").string(), out), 1);
  EXPECT_NE(out.find("career.zav           missing"), std::string::npos) << out;
  EXPECT_NE(out.find("problem: ZAV.EXE, file: missing"), std::string::npos) << out;
}

struct Fault {
  const char* what;
  std::function<void(const zavtest::TempDir&)> seed;
  const char* file;
  const char* record;
  const char* message;  // part of the message
};

TEST(ZavtoolCheck, SeededFaultsAreReportedWithFileAndRecord) {
  zavtest::TempDir base;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (base / "d").string(), out), 0) << out;
  const std::string routes = base.read("d/routes.bin");
  // The record that the entry for Corvalen to Maresto (0, 1) names, and its first point.
  const std::uint16_t rec = zav::get_u16(reinterpret_cast<const std::uint8_t*>(routes.data()) + 2);
  ASSERT_GT(rec, 1352);
  ASSERT_LT(rec, routes.size());
  const std::size_t first_point = rec + 7 + routes.substr(rec + 7).find('\0') + 2;

  const Fault faults[] = {
      {"a stored route names a missing node",
       [&](const zavtest::TempDir& t) {
         std::string r = routes;
         r.replace(first_point, 5, "QQQQQ");
         t.write("d/routes.bin", r);
       },
       "routes.bin", "record at offset", "point \"QQQQQ\" is not a node of nodes.bin"},
      {"an index entry past the end of the file",
       [&](const zavtest::TempDir& t) {
         std::string r = routes;
         put16(r, 2 * (0 * 26 + 2), 60000);
         t.write("d/routes.bin", r);
       },
       "routes.bin", "entry XCV to ZTV", "names offset 60000, past the end of the file"},
      {"a record count that runs past the end",
       [&](const zavtest::TempDir& t) {
         std::string n = bytes(t, "d/nodes.bin");
         t.write("d/nodes.bin", n.substr(0, n.size() - 6));
       },
       "nodes.bin", "node 423", "runs past the end of the file: 7 of 13 bytes"},
      {"a career record whose airport index lies past the database",
       [&](const zavtest::TempDir& t) {
         std::string c = bytes(t, "d/career.zav");
         c[2 + 4 * 416] = char(40);  // assignment 5, departure
         t.write("d/career.zav", c);
       },
       "career.zav", "assignment 5",
       "departure airport index 40 lies past the airport database (30 airports)"},
      {"an unknown executable build",
       [&](const zavtest::TempDir& t) {
         std::string e = bytes(t, "d/ZAV.EXE");
         e[2] = char(e[2] + 1);
         t.write("d/ZAV.EXE", e);
       },
       "ZAV.EXE", "header", "unknown executable build"},
      {"a foreign-name entry past the end of FOREIGN.ZAV",
       [&](const zavtest::TempDir& t) {
         std::string f = bytes(t, "d/FOREIGN.ZAV");
         put16(f, 236 + 2 * 3, 0xF000);
         t.write("d/FOREIGN.ZAV", f);
       },
       "FOREIGN.ZAV", "entry 242 (airport 3 XBV)", "names offset 61440, past the end of the file"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    zavtest::TempDir t;
    fs::copy(base / "d", t / "d", fs::copy_options::recursive);
    f.seed(t);
    ASSERT_EQ(zavtool("check " + (t / "d").string() + " --json", out), 1) << out;
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j["ok"], false);
    int hits = 0, total = 0;
    for (const auto& file : j["files"])
      for (const auto& p : file["problems"]) {
        ++total;
        if (file["file"] == f.file && p["record"].get<std::string>().find(f.record) == 0 &&
            p["message"].get<std::string>().find(f.message) != std::string::npos)
          ++hits;
      }
    EXPECT_EQ(hits, 1) << out;
    EXPECT_EQ(total, 1) << "the fault is reported once, and nothing else: " << out;
    EXPECT_EQ(j["problems"], 1);
  }
}

}  // namespace

// Airport codes of bytes 0x80-0xFF (code page 437 letters and lines) come out as the screen shows
// them, in valid JSON, from check, route and tables alike.
TEST(ZavtoolJson, CodesOutsideAsciiAreShownAsCodePage437InUtf8) {
  zavtest::TempDir base;
  std::string out;
  ASSERT_EQ(zavtool("demo " + (base / "d").string(), out), 0) << out;
  std::string db = base.read("d/airport.zav");
  const std::size_t second = db.find("\r\n") + 2, third = db.find("\r\n", second) + 2;
  db.replace(second, 3, "\x80\xC9\xFF");  // Ç ╔ and the no-break space
  db.replace(third, 3, "\x80\xC9\xFF");   // the same code twice: a problem that quotes it
  base.write("d/airport.zav", db);
  const std::string dir = (base / "d").string();

  ASSERT_EQ(zavtool("check " + dir + " --json", out), 1) << out;
  const auto report = nlohmann::json::parse(out);  // throws on invalid UTF-8
  EXPECT_NE(report.dump().find("code \u00c7\u2554\u00a0 is also the code of"), std::string::npos)
      << out;

  const std::string commands[] = {"route 0 1 --json",
                                  "navlog 0 1 --type B737 --payload 30000 --json"};
  for (const std::string& cmd : commands) {
    ASSERT_EQ(zavtool(cmd + " --dir " + dir, out), 0) << cmd << ": " << out;
    EXPECT_EQ(nlohmann::json::parse(out)["destination"]["code"], "\u00c7\u2554\u00a0") << cmd;
  }

  {
    zav::SimulatorTables t(base / "d");
    ASSERT_EQ(t.open_simulator_tables(), 0);
    std::memcpy(t.airports[0].code, "\x80\xC9\xFF", 4);
    ASSERT_EQ(t.save_simulator_tables(), 0);
  }
  ASSERT_EQ(zavtool("tables --json --dir " + dir, out), 0) << out;
  EXPECT_EQ(nlohmann::json::parse(out)["airports"][0]["code"], "\u00c7\u2554\u00a0");
}
