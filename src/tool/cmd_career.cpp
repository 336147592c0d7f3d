// zavtool export-career: the 96 assignments of "career.zav" as a table for a spreadsheet (CSV,
// one row per assignment, the weather panels as columns) or as JSON, in the values the
// assignment editor and its weather panels show.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "careers/career_columns.hpp"
#include "careers/career_record.hpp"
#include "common/cp437.hpp"
#include "common/dosfile.hpp"
#include "simdata/airport_table.hpp"
#include "tool/commands.hpp"
#include "tool/output_file.hpp"

namespace zavtool {
namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "zavtool export-career: %s\n", why.c_str());
  throw CLI::RuntimeError(1);
}

// The 96 records of the directory's career file; a file that is missing, cannot be read in
// full or does not hold exactly the 96 assignments fails.
std::vector<zav::CareerRecord> career_records(const std::string& dir) {
  const auto found = zav::find_file_nocase(dir, "career.zav");
  if (!found) fail(dir + " holds no career.zav");
  std::error_code ec;
  const auto size = std::filesystem::file_size(*found, ec);
  const auto bytes = zav::read_whole_file(dir, "career.zav");
  if (ec || !bytes || bytes->size() != size) fail("career.zav cannot be read in full");
  if (bytes->size() != zav::career_file_size)
    fail("career.zav is " + std::to_string(bytes->size()) + " bytes, not the " +
         std::to_string(zav::career_file_size) + " of 96 assignments (zavtool check " + dir +
         " says more)");
  const std::span<const std::uint8_t> records =
      std::span<const std::uint8_t>(*bytes).subspan(zav::career_header_size);
  std::vector<zav::CareerRecord> out;
  for (int n = 1; n <= zav::career_assignments; ++n)
    out.push_back(*zav::read_assignment(records, n));
  return out;
}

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
    s += std::to_string(i + 1);
    for (const auto& c : cols) s += "," + csv_field(zav::cp437_to_utf8(c.value(recs[i])));
    s += "\r\n";
  }
  return s;
}

nlohmann::json json_value(const zav::CareerColumn& c, const zav::CareerRecord& r) {
  const std::string v = c.value(r);
  if (!c.numeric) return zav::cp437_to_utf8(v);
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
      if (c.panel.empty()) {
        a[c.key] = json_value(c, recs[i]);
        continue;
      }
      if (panels.empty() || panels.back()["panel"] != c.panel)
        panels.push_back({{"panel", c.panel}});
      panels.back()[c.panel_key] = json_value(c, recs[i]);
    }
    a["weather"] = std::move(panels);
    all.push_back(std::move(a));
  }
  return nlohmann::json{{"assignments", all}}.dump(2) + "\n";
}

}  // namespace

void register_export_career(CLI::App& app) {
  struct Options {
    std::string format, output = "-", dir = ".";
  };
  auto opt = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "export-career", "the career's assignments as CSV or JSON, in the editor's units");
  cmd->add_option("--format", opt->format, "csv or json")
      ->required()
      ->check(CLI::IsMember({"csv", "json"}));
  cmd->add_option("--output", opt->output, "file to write, - for standard output (the default)");
  cmd->add_option("--dir", opt->dir, "simulator directory (default: the current one)");
  cmd->callback([opt] {
    check_output("export-career", "--output", opt->output, opt->dir);
    const std::vector<zav::CareerRecord> recs = career_records(opt->dir);
    zav::AirportTable airports;
    zav::load_airport_table(airports, opt->dir);
    const auto cols = zav::career_columns(airports.empty() ? nullptr : &airports);
    write_output("export-career", opt->output,
                 opt->format == "csv" ? as_csv(recs, cols) : as_json(recs, cols));
  });
}

}  // namespace zavtool
