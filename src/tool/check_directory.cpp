// Checking a simulator directory: the files in the order they depend on each other, and the
// report as text or JSON.
#include <cstdio>

#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "common/save_set.hpp"
#include "common/shown_name.hpp"
#include "tool/check_report.hpp"

namespace zavtool::check {

// Checks a simulator directory and renders the result as text or JSON. check_directory fills one
// CheckContext with the directory and its listing and passes it through the checks in turn, so a
// later check can use what an earlier one loaded, as the route check does with the nodes.
// open_report gives a check its file's bytes and a report that already states a missing or
// unreadable file. Both renderers work from the finished CheckReport, and their verdict rests on
// the number of problems; notes do not count.
std::size_t CheckReport::problem_count() const {
  std::size_t n = 0;
  for (const auto& f : files) n += f.problems.size();
  return n;
}

// Gives "?" when the airport table or the line is absent, so that callers can build their messages
// without testing first.
std::string CheckContext::code(int i) const {
  if (!airports) return "?";
  const auto line = airports->line(i);
  if (!line) return "?";
  return std::string(line->substr(0, 3));
}

// The mask limits the output to four digits, so the text and its zero byte take 7 of the 8 bytes:
// 0x1A3 becomes "0x01A3".
std::string hex16(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%04X", v & 0xFFFFu);
  return b;
}

// The cast keeps bytes above 127 positive; as a negative char they would print with extra F
// digits. Byte 0x82 comes out as \x82, so the result is printable ASCII.
std::string shown_text(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", u);
      out += b;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// `bytes` must be empty on entry, because its state afterwards decides whether the file was read.
// The directory is searched only when no listing is given.
FileReport open_report(const std::filesystem::path& dir, const std::string& shown_prefix,
                       const std::string& name, std::optional<std::vector<std::uint8_t>>& bytes,
                       const zav::DirectoryListing* listing) {
  FileReport r;
  r.file = shown_prefix + name;
  const auto found = listing ? listing->find(name) : zav::find_file_nocase(dir, name);
  if (found) {
    // From here on the report uses the name as the directory spells it, which may differ in case
    // from the one asked for.
    r.file = shown_prefix + found->filename().string();
    auto f = zav::DosFile::open_resolved(*found, zav::OpenMode::read);
    if (f) bytes = f->read_up_to(SIZE_MAX);
  }
  if (!bytes) {
    // Returns before `present` is set, so an unreadable file is told from a missing one by this
    // message alone.
    r.problem("file", found ? "cannot be read" : "missing");
    return r;
  }
  r.present = true;
  r.size = bytes->size();
  return r;
}

// What an interrupted save left: a journal whose renames are still to be done, temporary files.
void check_pending_saves(CheckContext& ctx, std::vector<FileReport>& out) {
  const zav::PendingSaves pending = zav::find_pending_saves(ctx.dir);
  if (pending.journal) {
    FileReport r;
    r.file = zav::save_journal_name;
    r.present = true;
    std::error_code ec;
    r.size = std::filesystem::file_size(ctx.dir / zav::save_journal_name, ec);
    // On an error file_size returns the largest value of its type, which would otherwise be
    // reported as the size.
    if (ec) r.size = 0;
    if (!pending.journal_problem.empty()) {
      r.problem("file", "an interrupted save that cannot be finished: " + pending.journal_problem);
    } else {
      std::string names;
      for (const auto& t : pending.targets) names += (names.empty() ? "" : ", ") + t;
      r.problem("file", "an interrupted save of " + zav::shown_name(names) +
                            " is pending: these files may not belong together until zavutil "
                            "finishes it");
    }
    out.push_back(std::move(r));
  }
  for (const std::string& t : pending.temporaries) {
    FileReport r;
    r.file = zav::shown_name(t);
    r.present = true;
    std::error_code ec;
    r.size = std::filesystem::file_size(ctx.dir / t, ec);
    if (ec) r.size = 0;
    r.problem("file", "a temporary file an interrupted save left");
    out.push_back(std::move(r));
  }
}

CheckReport check_directory(const std::filesystem::path& dir) {
  CheckReport report;
  report.dir = dir.string();
  CheckContext ctx;
  ctx.dir = dir;
  ctx.listing = zav::DirectoryListing::read(dir);
  auto& out = report.files;
  // The order matters: the node check must run before the route check, which looks up its points
  // in ctx.nodes.
  check_airport_file(ctx, out);
  check_area_files(ctx, out);
  check_node_file(ctx, out);
  check_route_file(ctx, out);
  check_career_file(ctx, out);
  check_pilot_files(ctx, out);
  check_simulator_files(ctx, out);
  check_pending_saves(ctx, out);
  return report;
}

namespace {
// What the report quotes from the files (codes, names, file names of the simulator) is code
// page 437; it is printed in UTF-8 as the screen shows it. The directory is the user's own text.
std::string shown(const std::string& s) { return zav::cp437_to_utf8(s); }
}  // namespace

// The file lines go through a fixed buffer and are cut if too long; problems and notes are
// appended as strings and keep their full length. A negative record count means that no count is
// shown.
std::string report_text(const CheckReport& r) {
  std::string out = "Checking " + r.dir + "\n";
  char line[256];
  for (const FileReport& f : r.files) {
    if (!f.present) {
      std::snprintf(line, sizeof line, "  %-20s missing\n", shown(f.file).c_str());
    } else if (f.records >= 0) {
      std::snprintf(line, sizeof line, "  %-20s present %8ju bytes %6ld %s\n", shown(f.file).c_str(),
                    f.size, f.records, f.unit.c_str());
    } else {
      std::snprintf(line, sizeof line, "  %-20s present %8ju bytes\n", shown(f.file).c_str(), f.size);
    }
    out += line;
    for (const Problem& p : f.problems)
      out += "    problem: " + shown(f.file + ", " + p.record + ": " + p.message) + "\n";
    for (const std::string& n : f.notes) out += "    note: " + shown(n) + "\n";
  }
  const std::size_t n = r.problem_count();
  out += n == 0 ? "No problems found.\n"
                : std::to_string(n) + (n == 1 ? " problem" : " problems") + " found.\n";
  return out;
}

// "size" is written only for a file that is present, "records" and "unit" only when there is a
// count, so a reader must expect these keys to be absent.
nlohmann::json report_json(const CheckReport& r) {
  nlohmann::json files = nlohmann::json::array();
  for (const FileReport& f : r.files) {
    nlohmann::json problems = nlohmann::json::array();
    for (const Problem& p : f.problems)
      problems.push_back({{"record", shown(p.record)}, {"message", shown(p.message)}});
    nlohmann::json notes = nlohmann::json::array();
    for (const std::string& n : f.notes) notes.push_back(shown(n));
    nlohmann::json j = {
        {"file", shown(f.file)}, {"present", f.present}, {"problems", problems}, {"notes", notes}};
    if (f.present) j["size"] = f.size;
    if (f.records >= 0) {
      j["records"] = f.records;
      j["unit"] = f.unit;
    }
    files.push_back(std::move(j));
  }
  return {{"directory", r.dir},
          {"files", files},
          {"problems", r.problem_count()},
          {"ok", r.problem_count() == 0}};
}

}  // namespace zavtool::check
