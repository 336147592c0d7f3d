// zavtool export-career: the 96 assignments of "career.zav" as a table for a spreadsheet (CSV,
// one row per assignment, the weather panels as columns) or as JSON, in the values the
// assignment editor and its weather panels show. zavtool import-career: such a table back into
// "career.zav", every value checked, the file refused whole when one is bad, and only the
// fields whose shown value changed stored (the others keep their bytes).
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "careers/career_columns.hpp"
#include "careers/career_diff.hpp"
#include "careers/career_record.hpp"
#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "common/safe_save.hpp"
#include "simdata/airport_table.hpp"
#include "tool/change_text.hpp"
#include "tool/commands.hpp"
#include "tool/directory_lock.hpp"
#include "tool/output_file.hpp"

namespace zavtool {
namespace {

// Moves the assignments between the binary file and a table of shown values, in both directions
// through the same column list. Export reads the records and lets each column turn its field into
// text. Import brings CSV and JSON to one Table of strings, applies it to a copy of the records
// and compares the old and new file images. Nothing is saved unless the whole table was accepted
// and something changed. Problems with the table are collected and reported together, whereas file
// errors end the command at once through this function.
[[noreturn]] void fail(const std::string& command, const std::string& why) {
  std::fprintf(stderr, "zavtool %s: %s\n", command.c_str(), why.c_str());
  throw CLI::RuntimeError(1);
}

// The whole career file of `dir`; a file that is missing, cannot be read in full or does not
// hold exactly the 96 assignments fails.
std::vector<std::uint8_t> career_bytes(const std::string& command, const std::string& dir) {
  // Hides the function of the same name to save repeating the command. The qualified call inside
  // is needed, because a plain "fail" there would mean the lambda itself.
  const auto fail = [&](const std::string& why) { zavtool::fail(command, why); };
  const auto found = zav::find_file_nocase(dir, "career.zav");
  if (!found) fail(dir + " holds no career.zav");
  std::error_code ec;
  const auto size = std::filesystem::file_size(*found, ec);
  const auto bytes = zav::read_whole_file(dir, "career.zav");
  // The size on disk is compared with the bytes obtained, so a read that stopped early is told
  // apart from a file that really has the wrong length, which the next check reports.
  if (ec || !bytes || bytes->size() != size) fail("career.zav cannot be read in full");
  if (bytes->size() != zav::career_file_size)
    fail("career.zav is " + std::to_string(bytes->size()) + " bytes, not the " +
         std::to_string(zav::career_file_size) + " of 96 assignments (zavtool check " + dir +
         " says more)");
  return *bytes;
}

// Expects bytes that passed career_bytes: the results are dereferenced without a test, which holds
// only for a file of the full size. Assignments count from 1, so number n ends up at index n - 1.
std::vector<zav::CareerRecord> career_records(std::span<const std::uint8_t> bytes) {
  const std::span<const std::uint8_t> records = bytes.subspan(zav::career_header_size);
  std::vector<zav::CareerRecord> out;
  for (int n = 1; n <= zav::career_assignments; ++n)
    out.push_back(*zav::read_assignment(records, n));
  return out;
}

// Quotes a field only when it holds a comma, a quote or a line end, and doubles the quotes inside.
// The text 5" gun, new is written as "5"" gun, new", which parse_csv turns back into the same
// text.
std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string as_csv(const std::vector<zav::CareerRecord>& recs,
                   const std::vector<zav::CareerColumn>& cols) {
  std::string s = "assignment";
  for (const auto& c : cols) s += "," + c.key;
  s += "\r\n";
  for (std::size_t i = 0; i < recs.size(); ++i) {
    // The number is the record's position plus one. Import finds the record by this column, so the
    // rows may be sorted or removed in the spreadsheet.
    s += std::to_string(i + 1);
    for (const auto& c : cols) s += "," + csv_field(zav::cp437_to_utf8(c.value(recs[i])));
    s += "\r\n";
  }
  return s;
}

nlohmann::json json_value(const zav::CareerColumn& c, const zav::CareerRecord& r) {
  const std::string v = c.value(r);
  if (!c.numeric) return zav::cp437_to_utf8(v);
  // The shown text decides the JSON type: "250" becomes the integer 250, "29.92" a floating-point
  // number. A numeric column therefore has to show something stol or stod can read, as both throw
  // otherwise.
  return v.find('.') == std::string::npos ? nlohmann::json(std::stol(v))
                                          : nlohmann::json(std::stod(v));
}

std::string as_json(const std::vector<zav::CareerRecord>& recs,
                    const std::vector<zav::CareerColumn>& cols) {
  nlohmann::json all = nlohmann::json::array();
  for (std::size_t i = 0; i < recs.size(); ++i) {
    nlohmann::json a = {{"assignment", i + 1}};
    nlohmann::json panels = nlohmann::json::array();
    for (const auto& c : cols) {
      // A column without a panel is a direct field of the assignment; the others go into the panel
      // object that is open at the moment.
      if (c.panel.empty()) {
        a[c.key] = json_value(c, recs[i]);
        continue;
      }
      // A new panel object starts when the name differs from the last one. This relies on the
      // columns of one panel standing next to each other; a panel split in the list would appear
      // twice in the array.
      if (panels.empty() || panels.back()["panel"] != c.panel)
        panels.push_back({{"panel", c.panel}});
      panels.back()[c.panel_key] = json_value(c, recs[i]);
    }
    a["weather"] = std::move(panels);
    all.push_back(std::move(a));
  }
  return nlohmann::json{{"assignments", all}}.dump(2) + "\n";
}

// --- import -------------------------------------------------------------------------------

struct Table {
  // Both parsers fill this. CSV rows may differ in length from the header, which apply_table
  // checks; JSON rows are padded to the header's length.
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// RFC 4180: fields separated by commas, quoted fields with "" for a quote, CR LF or LF line
// ends. nullopt with the reason when a quote is left open.
std::optional<Table> parse_csv(const std::string& text, std::string& error) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> row;
  std::string field;
  // The flag any records that the current line has held something, even just a comma or an empty
  // quoted field. It lets blank lines be skipped while a line of "," still counts as two empty
  // fields.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote has to be tested before a single one, or the first of the pair would close
      // the field. Inside quotes, commas and line ends are ordinary text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // Steps over the LF of a CR LF pair, so that the pair ends one line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        row.push_back(std::move(field));
        lines.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (quoted) {
    error = "a quoted field is not closed";
    return std::nullopt;
  }
  // The last line may lack a line end; without this step its fields would be lost.
  if (any || !field.empty()) {
    row.push_back(std::move(field));
    lines.push_back(std::move(row));
  }
  if (lines.empty()) {
    error = "the file holds no header row";
    return std::nullopt;
  }
  Table t{lines.front(), {lines.begin() + 1, lines.end()}};
  return t;
}

// The JSON of export-career as the same table: the panels' values under their CSV names.
std::optional<Table> parse_json(const std::string& text, std::string& error) {
  // With exceptions turned off, bad JSON gives a discarded value, so it is reported like any other
  // wrong file.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("assignments") ||
      !j["assignments"].is_array()) {
    error = "the file is not JSON with an \"assignments\" array";
    return std::nullopt;
  }
  const auto shown = [](const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Floating-point numbers get two decimals, so 29.9 becomes "29.90". Integers keep their plain
    // digits and strings lose their JSON quotes.
    if (v.is_number_float()) {
      char b[48];
      std::snprintf(b, sizeof b, "%.2f", v.get<double>());
      return std::string(b);
    }
    return v.dump();
  };
  Table t;
  std::map<std::string, std::size_t> column;
  const auto put = [&](std::vector<std::string>& row, const std::string& key, std::string value) {
    // Columns are numbered in the order their keys first appear, in whichever entry that is. If
    // the first entry brings keys a and b and the second brings c, then c becomes column 2 and the
    // second row grows to three fields.
    auto [it, fresh] = column.emplace(key, t.header.size());
    if (fresh) t.header.push_back(key);
    if (row.size() < t.header.size()) row.resize(t.header.size());
    row[it->second] = std::move(value);
  };
  for (const auto& a : j["assignments"]) {
    std::vector<std::string> row;
    if (!a.is_object()) {
      error = "an entry of \"assignments\" is not an object";
      return std::nullopt;
    }
    for (const auto& [k, v] : a.items()) {
      if (k != "weather") {
        put(row, k, shown(v));
        continue;
      }
      for (const auto& w : v) {
        const std::string panel = w.is_object() && w.contains("panel") ? shown(w["panel"]) : "";
        // Rebuilds the flat column name from the nested form: key K in panel P becomes
        // "P_weather_K". It has to equal the key in the column list, or apply_table refuses the
        // header.
        for (const auto& [wk, wv] : w.items())
          if (wk != "panel") put(row, panel + "_weather_" + wk, shown(wv));
      }
    }
    t.rows.push_back(std::move(row));
  }
  // Rows read before a later key appeared are still too short. The added fields are empty strings,
  // and apply_table treats them like any other value.
  for (auto& row : t.rows) row.resize(t.header.size());
  return t;
}

// The records are usable only when problems is empty: after a header error there are none, and
// after a bad value they are partly changed.
struct Import {
  std::vector<zav::CareerRecord> records;
  std::vector<std::string> problems;  // "assignment 5: payload_lb: ..."
};

// The table's values into a copy of `current`, each stored only when it differs from what the
// field shows now.
Import apply_table(const Table& t, std::vector<zav::CareerRecord> current,
                   const std::vector<zav::CareerColumn>& cols) {
  Import out;
  // Holds pointers into cols, so the column list must stay in place until the function returns.
  std::map<std::string, const zav::CareerColumn*> by_key;
  for (const auto& c : cols) by_key[c.key] = &c;
  int number_column = -1;
  // Runs parallel to the header: entry i is the column for field i, or null for a field with
  // nothing to store, such as the assignment number.
  std::vector<const zav::CareerColumn*> used;
  for (std::size_t i = 0; i < t.header.size(); ++i) {
    const std::string& h = t.header[i];
    if (h == "assignment") {
      number_column = int(i);
      used.push_back(nullptr);
    } else if (const auto it = by_key.find(h); it != by_key.end()) {
      used.push_back(it->second);
    } else {
      out.problems.push_back("header: column \"" + h + "\" is not a field of an assignment");
      used.push_back(nullptr);
    }
  }
  if (number_column < 0) out.problems.push_back("header: there is no column \"assignment\"");
  // The rows cannot be read without a known number column, since number_column would still be -1
  // as an index. Header problems are therefore returned alone.
  if (!out.problems.empty()) return out;
  std::map<long, std::size_t> seen;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const auto& row = t.rows[r];
    // The header counts as row 1, so the first data row, r = 0, is named row 2.
    const std::string at = "row " + std::to_string(r + 2);
    if (row.size() != t.header.size()) {
      out.problems.push_back(at + ": " + std::to_string(row.size()) + " fields, the header has " +
                             std::to_string(t.header.size()));
      continue;
    }
    const std::string& n_text = row[std::size_t(number_column)];
    long n = 0;
    // At most two digits are let through, which is enough for 96 and keeps stol from overflowing.
    // A sign, a blank or a third digit is refused, so "007" is not taken as 7.
    const bool digits = !n_text.empty() && n_text.size() <= 2 &&
                        n_text.find_first_not_of("0123456789") == std::string::npos;
    if (digits) n = std::stol(n_text);
    if (!digits || n < 1 || n > zav::career_assignments) {
      out.problems.push_back(at + ": assignment \"" + n_text + "\" is not a number from 1 to 96");
      continue;
    }
    // Remembers the row in which a number first stood. If assignment 5 is in rows 2 and 4, the
    // message for row 4 points back to row 2, and the second row is not applied.
    if (const auto [it, fresh] = seen.emplace(n, r + 2); !fresh) {
      out.problems.push_back(at + ": assignment " + n_text + " is in row " +
                             std::to_string(it->second) + " already");
      continue;
    }
    // A reference, so the stores below change the copy in current. The record as it was is kept
    // beside it to tell whether the airports changed.
    zav::CareerRecord& rec = current[std::size_t(n - 1)];
    const zav::CareerRecord was = rec;
    const std::string name = "assignment " + std::to_string(n);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const zav::CareerColumn* c = used[i];
      // The comparison is on shown text, in the same conversion the export uses. Writing an
      // unchanged value back could alter bytes that merely look the same, so store is not called
      // for it.
      if (!c || zav::cp437_to_utf8(c->value(rec)) == row[i]) continue;
      if (const auto why = c->store(row[i], rec))
        out.problems.push_back(name + ": " + c->key + ": " + *why);
    }
    // Only a change can make the pair the same: an assignment left as it was is not judged.
    const bool pair_changed = rec.departure != was.departure || rec.destination != was.destination;
    if (pair_changed && rec.departure == rec.destination)
      out.problems.push_back(name + ": departure and destination are the same airport");
  }
  // Assignments that the table does not mention keep their old records, so a table with a few rows
  // is a valid partial import.
  out.records = std::move(current);
  return out;
}

}  // namespace

void register_import_career(CLI::App& app) {
  struct Options {
    std::string file, dir = ".";
    bool dry_run = false;
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "import-career", "the career's assignments back from the CSV or JSON of export-career");
  cmd->add_option("FILE", opt->file, "the CSV or JSON file")->required();
  cmd->add_option("--dir", opt->dir, "simulator directory (default: the current one)");
  cmd->add_flag("--dry-run", opt->dry_run, "list the changes, write nothing");
  cmd->callback([opt] {
    const auto fail = [](const std::string& why) { zavtool::fail("import-career", why); };
    std::error_code ec;
    const auto size = std::filesystem::file_size(opt->file, ec);
    const std::filesystem::path file(opt->file);
    // The reader takes a directory and a name, so the path is split; a bare file name has an empty
    // parent, and "." stands in for it.
    const auto raw =
        ec ? std::nullopt
           : zav::read_whole_file(file.parent_path().empty() ? "." : file.parent_path(),
                                  file.filename().string());
    if (!raw || raw->size() != size) fail(opt->file + " cannot be read in full");
    const std::string text(raw->begin(), raw->end());
    std::string error;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // The content picks the parser, not the file extension: a first non-blank character "{" means
    // JSON, and anything else, an empty file included, goes to the CSV parser.
    const auto table = first != std::string::npos && text[first] == '{' ? parse_json(text, error)
                                                                        : parse_csv(text, error);
    if (!table) fail(opt->file + ": " + error);

    std::optional<zav::DirectoryLock> lock;
    // Taken before career.zav is read and held until the callback returns, so that the comparison
    // and the save start from the same contents. A dry run writes nothing and takes no lock.
    if (!opt->dry_run) lock.emplace(lock_directory(opt->dir, "import-career"));
    const std::vector<std::uint8_t> before = career_bytes("import-career", opt->dir);
    zav::AirportTable airports;
    zav::load_airport_table(airports, opt->dir);
    // A missing or unreadable airport database does not stop the import; the columns and the
    // change list then work without airport names.
    const zav::AirportTable* names = airports.empty() ? nullptr : &airports;
    const Import imp = apply_table(*table, career_records(before), zav::career_columns(names));
    // A single problem refuses the whole table, and all problems are listed at once so they can be
    // corrected in one go.
    if (!imp.problems.empty()) {
      std::string all;
      for (const std::string& p : imp.problems) all += "\n  " + p;
      fail(opt->file + " is refused, career.zav is left as it is:" + all);
    }
    // The new image is the old header followed by the records as raw bytes. This depends on
    // CareerRecord having exactly the layout and size of a record in the file.
    std::vector<std::uint8_t> after(before.begin(), before.begin() + zav::career_header_size);
    for (const auto& r : imp.records) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
      after.insert(after.end(), p, p + sizeof r);
    }
    const auto changes = zav::diff_career_file(before, after, names);
    // The changes are printed before the save and in a dry run too, so both show the same list.
    for (const auto& c : changes) std::printf("%s\n", change_line("career.zav", c).c_str());
    if (changes.empty()) {
      std::printf("No changes: career.zav is left as it is.\n");
      return;
    }
    if (opt->dry_run) {
      std::printf("Dry run: career.zav is left as it is.\n");
      return;
    }
    // One file: the safe save, as zavutil saves the career.
    const zav::SaveResult saved = zav::safe_save(opt->dir, "career.zav", after);
    if (!saved) fail("career.zav is unchanged: " + saved.error);
    std::printf("career.zav saved (%zu changes).\n", changes.size());
  });
}

void register_export_career(CLI::App& app) {
  struct Options {
    std::string format, output = "-", dir = ".";
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "export-career", "the career's assignments as CSV or JSON, in the editor's units");
  // The parser refuses other formats, so the choice further down can treat everything but "csv" as
  // JSON.
  cmd->add_option("--format", opt->format, "csv or json")
      ->required()
      ->check(CLI::IsMember({"csv", "json"}));
  cmd->add_option("--output", opt->output, "file to write, - for standard output (the default)");
  add_quiet_flag(cmd);
  cmd->add_option("--dir", opt->dir, "simulator directory (default: the current one)");
  cmd->callback([opt] {
    // An unsuitable output path is reported before the career file is read.
    check_output("export-career", "--output", opt->output, opt->dir);
    const std::vector<zav::CareerRecord> recs =
        career_records(career_bytes("export-career", opt->dir));
    zav::AirportTable airports;
    zav::load_airport_table(airports, opt->dir);
    const auto cols = zav::career_columns(airports.empty() ? nullptr : &airports);
    write_output("export-career", opt->output,
                 opt->format == "csv" ? as_csv(recs, cols) : as_json(recs, cols));
  });
}

}  // namespace zavtool
