// zavtool diff A B [--json]: what differs between two simulator directories (or two files of one
// kind), record by record and field by field in the values the screens show. Exit status 0 when
// they are equal, 1 when they differ, 2 on trouble (a usage error, a file not read in full), as
// diff(1) does.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "careers/career_diff.hpp"
#include "common/dir_lock.hpp"
#include "common/dosfile.hpp"
#include "network/network_diff.hpp"
#include "simdata/simdata_diff.hpp"
#include "tool/change_text.hpp"
#include "tool/commands.hpp"

namespace zavtool {
namespace {

namespace fs = std::filesystem;

// Compares two directories or two files and prints the changes as text or JSON. The callback
// gathers a list of FileChanges: diff_directories pairs files by capitalised relative path, while
// two plain files must share a FileKind; diff_file then chooses the comparison for that kind.
// Files without changes are left out of the list, so an empty list means equal and decides both
// the message and the exit status. Read failures go through trouble, which leaves by exception
// before any report is printed.
constexpr int kTrouble = 2;

// Writes to stderr, so stdout carries nothing but the report. Callers count on it not returning:
// read_in_full dereferences its optional right after the check.
[[noreturn]] void trouble(const std::string& why) {
  std::cerr << "zavtool diff: " << why << "\n";
  throw CLI::RuntimeError(kTrouble);
}

std::string upper(std::string s) {
  // The cast matters for bytes above 127: where char is signed they would be negative, which
  // std::toupper does not accept.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

enum class FileKind { career, nodes, routes, pilot_log, pilot_summary, airports, other };

// Decides by name alone, without opening the file. Fixed names match in full, pilot files by
// extension, both regardless of case: "smith.log" is a pilot_log.
FileKind kind_of(const fs::path& p) {
  const std::string name = upper(p.filename().string());
  const std::string ext = upper(p.extension().string());
  if (name == "CAREER.ZAV") return FileKind::career;
  if (name == "NODES.BIN") return FileKind::nodes;
  if (name == "ROUTES.BIN") return FileKind::routes;
  if (name == "AIRPORT.ZAV") return FileKind::airports;
  if (ext == ".LOG") return FileKind::pilot_log;
  if (ext == ".CAR") return FileKind::pilot_summary;
  return FileKind::other;
}

// The whole file; trouble when it cannot be read in full.
std::vector<std::uint8_t> read_in_full(const fs::path& path) {
  std::error_code ec;
  // The size is taken before the read and compared with what arrived, so a short read, or a file
  // that changed length in between, ends the command instead of showing up as a false difference.
  const auto size = fs::file_size(path, ec);
  auto bytes =
      ec ? std::nullopt : zav::read_whole_file(path.parent_path(), path.filename().string());
  if (!bytes || bytes->size() != size) trouble(path.string() + " cannot be read in full");
  return std::move(*bytes);
}

// Lines of a text file in text mode (CR before LF dropped, Ctrl-Z ends it).
std::vector<std::string> text_lines(const std::vector<std::uint8_t>& raw) {
  const std::vector<std::uint8_t> t = zav::text_mode_translate(raw);
  std::vector<std::string> lines;
  std::string cur;
  for (std::uint8_t c : t) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += char(c);
    }
  }
  // Keeps a last line that has no line end. "A\nB" and "A\nB\n" therefore give the same two lines,
  // a difference that diff_airport_text has to catch from the raw bytes.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::vector<zav::RecordChange> diff_airport_text(const std::vector<std::uint8_t>& a,
                                                 const std::vector<std::uint8_t>& b) {
  std::vector<zav::RecordChange> out;
  const auto la = text_lines(a), lb = text_lines(b);
  for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const std::string rec = "airport line " + std::to_string(i + 1);
    if (i >= lb.size())
      out.push_back({zav::ChangeKind::removed, rec, "", la[i], ""});
    else if (i >= la.size())
      out.push_back({zav::ChangeKind::added, rec, "", "", lb[i]});
    else if (la[i] != lb[i])
      out.push_back({zav::ChangeKind::changed, rec, "", la[i], lb[i]});
  }
  // Equal lines do not prove equal files: one may end its lines with CR LF and the other with LF.
  // Without this step such a pair would be reported as having no differences.
  if (out.empty() && a != b)
    zav::diff_byte_runs(a, b, 0, std::max(a.size(), b.size()), 0, "file",
                        "bytes no line accounts for (line ends, after Ctrl-Z)", out);
  return out;
}

// Sums up a difference in one record. Bytes 1 2 3 against 1 9 3 4 give "2 bytes differ, the first
// at offset 1", with sizes 3 and 4: offset 1 holds other values, and offset 3 exists on one side
// only.
std::vector<zav::RecordChange> diff_bytes_only(const std::vector<std::uint8_t>& a,
                                               const std::vector<std::uint8_t>& b) {
  std::vector<zav::RecordChange> out;
  if (a == b) return out;
  std::size_t first = 0;
  while (first < a.size() && first < b.size() && a[first] == b[first]) ++first;
  std::size_t count = 0;
  // Offsets past the end of the shorter file count as differing, so two files of unequal length
  // never give a count of 0.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    count += i >= a.size() || i >= b.size() || a[i] != b[i];
  out.push_back(
      {zav::ChangeKind::bytes, "file",
       (count == 1 ? std::string("1 byte differs") : std::to_string(count) + " bytes differ") +
           ", the first at offset " + std::to_string(first),
       std::to_string(a.size()) + " bytes", std::to_string(b.size()) + " bytes"});
  return out;
}

// The airport table may be null; it is handed on for careers and routes alone. Kinds without a
// comparison of their own fall out of the switch to the byte summary.
std::vector<zav::RecordChange> diff_file(FileKind kind, const std::vector<std::uint8_t>& a,
                                         const std::vector<std::uint8_t>& b,
                                         const zav::AirportTable* airports) {
  switch (kind) {
    case FileKind::career:
      return zav::diff_career_file(a, b, airports);
    case FileKind::nodes:
      return zav::diff_node_file(a, b);
    case FileKind::routes:
      return zav::diff_route_file(a, b, airports);
    case FileKind::pilot_log:
      return zav::diff_pilot_log(a, b);
    case FileKind::pilot_summary:
      return zav::diff_pilot_summary(a, b);
    case FileKind::airports:
      return diff_airport_text(a, b);
    case FileKind::other:
      break;
  }
  return diff_bytes_only(a, b);
}

struct FileChanges {
  std::string file;  // relative to the directory, or the name given
  std::vector<zav::RecordChange> changes;
};

// Regular files below `dir` by their relative path in capitals (the simulator's names are matched
// without regard to case); the directory's lock file is no data.
std::map<std::string, fs::path> files_below(const fs::path& dir) {
  std::map<std::string, fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, ec), end;
  if (ec) trouble(dir.string() + " cannot be read: " + ec.message());
  // A failed increment turns the iterator into the end iterator, which stops the loop; the test of
  // ec after the loop is what keeps a partial listing from passing as complete.
  for (; it != end; it.increment(ec)) {
    if (ec) trouble(dir.string() + " cannot be read: " + ec.message());
    std::error_code fe;
    if (it->is_directory(fe)) continue;
    // Anything else (a pipe, a device, a dangling link) could hang or mislead a read.
    if (!it->is_regular_file(fe)) trouble(it->path().string() + " is not a regular file");
    const fs::path rel = fs::relative(it->path(), dir, fe);
    // Compares the whole relative path, so a file of that name in a subdirectory still counts as
    // data.
    if (upper(rel.generic_string()) == upper(zav::lock_file_name)) continue;
    // The key in capitals pairs the files of both sides; the value keeps the real spelling, needed
    // to open the file where names are case-sensitive.
    files.emplace(upper(rel.generic_string()), rel);
  }
  if (ec) trouble(dir.string() + " cannot be read: " + ec.message());
  return files;
}

// A table without entries counts as no table, which lets diff_directories try the other directory.
std::optional<zav::AirportTable> airport_table_of(const fs::path& dir) {
  if (!zav::find_file_nocase(dir, "airport.zav")) return std::nullopt;
  auto table = std::make_unique<zav::AirportTable>();
  zav::load_airport_table(*table, dir);
  if (table->empty()) return std::nullopt;
  return *table;
}

// "ZAV.EXE" and "FOREIGN.ZAV" of both directories read as the simulator's tables: the changes of
// the foreign names go to the name file, the rest to the executable. Either file whose bytes
// differ with no change of its own, or whose tables cannot be read, gets its byte summary.
std::map<std::string, std::vector<zav::RecordChange>> diff_simulator_files(
    const fs::path& a, const fs::path& b, const std::map<std::string, fs::path>& fa,
    const std::map<std::string, fs::path>& fb) {
  const std::string exe = "ZAV.EXE", foreign = "FOREIGN.ZAV";
  const auto bytes_of = [](const fs::path& dir, const std::map<std::string, fs::path>& files,
                           const std::string& key) {
    const auto it = files.find(key);
    return it == files.end() ? std::vector<std::uint8_t>() : read_in_full(dir / it->second);
  };
  std::map<std::string, std::vector<zav::RecordChange>> out;
  // Without an executable on both sides there are no tables to compare; the empty map sends the
  // name file through the ordinary comparison.
  if (!fa.count(exe) || !fb.count(exe)) return out;
  const auto ea = bytes_of(a, fa, exe), eb = bytes_of(b, fb, exe);
  const auto na = bytes_of(a, fa, foreign), nb = bytes_of(b, fb, foreign);
  if (ea == eb && na == nb) return out;
  if (const auto tables = zav::diff_simulator_tables(ea, na, eb, nb))
    for (const zav::RecordChange& c : *tables)
      out[c.field == "foreign name" ? foreign : exe].push_back(c);
  // Indexing creates the entry even when it stays empty. diff_directories then finds the key and
  // takes this result, so an executable whose bytes are equal is not compared again when only the
  // name file changed.
  if (out[exe].empty() && ea != eb) out[exe] = diff_bytes_only(ea, eb);
  if (fa.count(foreign) && fb.count(foreign) && out[foreign].empty() && na != nb)
    out[foreign] = diff_bytes_only(na, nb);
  return out;
}

// Walks the union of both listings in key order. Each key comes from at least one side, so when it
// is missing from one, the other has it.
std::vector<FileChanges> diff_directories(const fs::path& a, const fs::path& b) {
  const auto fa = files_below(a), fb = files_below(b);
  std::optional<zav::AirportTable> airports = airport_table_of(a);
  // One table serves both sides, taken from A when it has one and otherwise from B. The pointer
  // below refers into this optional, which must outlive the loop.
  if (!airports) airports = airport_table_of(b);
  const zav::AirportTable* table = airports ? &*airports : nullptr;
  std::map<std::string, std::string> names;  // key -> the name shown
  for (const auto& [k, p] : fa) names.emplace(k, p.generic_string());
  // Does nothing for a key already present, so A's spelling is shown when the two differ in case.
  for (const auto& [k, p] : fb) names.emplace(k, p.generic_string());
  // Worked out before the loop, since the changes of these two files come from reading them
  // together.
  auto simulator = diff_simulator_files(a, b, fa, fb);
  std::vector<FileChanges> out;
  for (const auto& [key, shown] : names) {
    const auto ia = fa.find(key), ib = fb.find(key);
    FileChanges fc{shown, {}};
    if (ib == fb.end())
      fc.changes.push_back({zav::ChangeKind::removed, "file", "", "only in " + a.string(), ""});
    else if (ia == fa.end())
      fc.changes.push_back({zav::ChangeKind::added, "file", "", "", "only in " + b.string()});
    else if (simulator.count(key))
      fc.changes = simulator[key];
    else
      fc.changes = diff_file(kind_of(ia->second), read_in_full(a / ia->second),
                             read_in_full(b / ib->second), table);
    if (!fc.changes.empty()) out.push_back(std::move(fc));
  }
  return out;
}

nlohmann::json changes_json(const std::vector<FileChanges>& all) {
  // An explicit array, so that no changes print as [] and not as null.
  nlohmann::json changes = nlohmann::json::array();
  for (const FileChanges& f : all)
    for (const zav::RecordChange& c : f.changes) {
      nlohmann::json j = {{"file", f.file}, {"record", c.record}, {"kind", kind_word(c.kind)}};
      if (!c.field.empty()) j["field"] = c.field;
      // An added record has no "before" and a removed one no "after"; the key is left out instead
      // of being given an empty string.
      if (c.kind != zav::ChangeKind::added) j["before"] = c.before;
      if (c.kind != zav::ChangeKind::removed) j["after"] = c.after;
      changes.push_back(std::move(j));
    }
  return {{"equal", changes.empty()}, {"changes", changes}};
}

}  // namespace

void register_diff(CLI::App& app) {
  struct Options {
    std::string a, b;
    bool json = false;
  };
  // Held by the callback as well, since parsing fills the fields and runs the callback after this
  // function has returned.
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "diff", "what differs between two simulator directories or two files of one kind");
  cmd->add_option("A", opt->a, "the first directory or file")->required();
  cmd->add_option("B", opt->b, "the second directory or file")->required();
  cmd->add_flag("--json", opt->json, "print the changes as JSON");
  cmd->callback([opt] {
    std::error_code ea, eb;
    const fs::path a = opt->a, b = opt->b;
    // With an error code, a missing path yields false instead of throwing; two missing paths then
    // reach the regular-file test, which names the first.
    const bool dir_a = fs::is_directory(a, ea), dir_b = fs::is_directory(b, eb);
    std::vector<FileChanges> all;
    if (dir_a && dir_b) {
      all = diff_directories(a, b);
    } else if (dir_a || dir_b) {
      usage_error("diff", "compare two directories or two files, not a directory with a file");
    } else {
      for (const fs::path& p : {a, b})
        if (std::error_code e; !fs::is_regular_file(p, e)) trouble(p.string() + " is not a file");
      const FileKind kind = kind_of(a);
      // Two files of kind other pass this test whatever their names, and get the byte summary.
      if (kind != kind_of(b))
        usage_error("diff", a.filename().string() + " and " + b.filename().string() +
                                " are not files of one kind");
      const auto ba = read_in_full(a), bb = read_in_full(b);
      // The names come from the directory of A, or from the current one when A is a bare file
      // name, whose parent path is empty.
      std::optional<zav::AirportTable> airports =
          airport_table_of(a.parent_path().empty() ? fs::path(".") : a.parent_path());
      FileChanges fc{a.filename().string(),
                     diff_file(kind, ba, bb, airports ? &*airports : nullptr)};
      if (!fc.changes.empty()) all.push_back(std::move(fc));
    }
    if (opt->json) {
      // Text from the data files may not be valid UTF-8; the replace handler substitutes such
      // bytes where the default would throw in the middle of the report.
      std::cout << changes_json(all).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
    } else if (all.empty()) {
      std::cout << "No differences.\n";
    } else {
      for (const FileChanges& f : all)
        for (const zav::RecordChange& c : f.changes) std::cout << change_line(f.file, c) << "\n";
    }
    // Flushed before the throw, so the report is out before the exit status is handled.
    std::cout.flush();
    if (!all.empty()) throw CLI::RuntimeError(1);
  });
}

}  // namespace zavtool
