// Checks of the airport database, the position table, the scenery configuration and the scenery
// files it names.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "common/dosfile.hpp"
#include "common/le.hpp"
#include "simdata/scenery.hpp"
#include "tool/check_report.hpp"

namespace zavtool::check {
namespace {

// Indexes count from 0 and reported lines from 1.
std::string line_name(int i) {
  return "line " + std::to_string(i + 1);
}

// The area number of "scenery.dat": the first number after the first line, as the loader reads it.
std::optional<long> scenery_area(std::span<const std::uint8_t> text) {
  // Skips the first line, then line ends, then blanks and tabs, and reads the digits that follow.
  // "BASE", a line end and "  12" give 12. Only the first 100 bytes are looked at.
  std::size_t p = 0;
  const std::size_t n = std::min<std::size_t>(text.size(), 100);
  while (p < n && text[p] != 0 && text[p] != '\n') ++p;
  while (p < n && text[p] == '\n') ++p;
  while (p < n && (text[p] == ' ' || text[p] == '\t')) ++p;
  // A minus sign is not a digit and gives no number, so a result is never negative and can index
  // the records of the constants file.
  if (p >= n || !std::isdigit(text[p])) return std::nullopt;
  // Digits are taken while the value is below 100000, so it ends at 999999 at most and cannot
  // overflow.
  long v = 0;
  while (p < n && std::isdigit(text[p]) && v < 100000) v = v * 10 + (text[p++] - '0');
  return v;
}

}  // namespace

// Besides its report, this leaves the table and its line count in the context. The scenery check
// reads both, so this one has to run first for the scenery files to be walked.
void check_airport_file(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> raw;
  FileReport r = open_report(ctx.dir, "", "airport.zav", raw, ctx.names());
  if (raw) {
    ctx.airports = std::make_unique<zav::AirportTable>();
    zav::load_airport_table(*ctx.airports, ctx.dir);
    const auto text = zav::text_mode_translate(*raw);
    // A text of exactly the table's size is reported too, because one byte fewer is read.
    if (text.size() >= zav::AirportTable::size)
      r.problem("file", "holds " + std::to_string(text.size()) +
                            " bytes of text; the program reads only the first " +
                            std::to_string(zav::AirportTable::size - 1));
    ctx.airport_lines = ctx.airports->line_count();
    r.records = ctx.airport_lines;
    r.unit = "airports";
    if (ctx.airport_lines < 26)
      r.problem("file", std::to_string(ctx.airport_lines) +
                            " airports; the route network and the primary airports need 26");
    std::map<std::string, int> codes;
    for (int i = 0; i < ctx.airport_lines; ++i) {
      const std::string_view line = *ctx.airports->line(i);
      const std::string_view token = zav::airport_line_code_token(line);
      if (token.size() < 3) {
        r.problem(line_name(i), "code " + shown_text(token) + " is shorter than three characters");
      } else {
        // Only three characters are compared, so longer tokens that start alike count as the same
        // code. Shorter tokens never enter the map.
        const std::string code(token.substr(0, 3));
        if (auto [it, fresh] = codes.emplace(code, i); !fresh)
          r.problem(line_name(i), "code " + code + " is also the code of " + line_name(it->second));
      }
      // Positions come with 16384 taken off. The limits -16384 and 16383 are thus 0 and 32767 in
      // the file's terms, and the message adds the 16384 back.
      const auto pos = zav::airport_position(line);
      if (!pos)
        r.problem(line_name(i),
                  "no position: a \"-\" followed by north and east after the name and runways");
      else if (pos->north < -16384 || pos->north > 16383 || pos->east < -16384 || pos->east > 16383)
        r.problem(line_name(i), "position " + std::to_string(pos->north + 16384) + " " +
                                    std::to_string(pos->east + 16384) +
                                    " lies outside the grid (0 to 32767)");
      // Only the first 26 lines are looked at, and a missing bracket is a note, not a problem.
      if (i < 26 && line.find(')') == std::string_view::npos)
        r.notes.push_back(line_name(i) + ": no \")\" after the name, so no runways");
    }
  }
  out.push_back(std::move(r));
}

// Reports on the configuration and the constants file first, then on each scenery file that the
// base path leads to. A missing base path ends the check after the first two reports.
void check_area_files(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> dat_raw;
  FileReport dat = open_report(ctx.dir, "", "scenery.dat", dat_raw, ctx.names());
  std::optional<long> area;
  std::optional<std::string> base;
  if (dat_raw) {
    const auto text = zav::text_mode_translate(*dat_raw);
    area = scenery_area(text);
    base = zav::scenery_lookup_base(ctx.dir);
    // Line ends are counted, so a last line without one is not included.
    dat.records = long(std::count(text.begin(), text.end(), '\n'));
    dat.unit = "lines";
    if (!base || base->empty()) dat.problem("line 1", "no scenery base path");
    if (!area) dat.problem("line 2", "no scenery area number after the base path");
  }

  std::optional<std::vector<std::uint8_t>> ll;
  FileReport latlon = open_report(ctx.dir, "", "latlon.bin", ll, ctx.names());
  if (ll) {
    const std::size_t size = ll->size();
    // Records are 90 bytes apart after the 14-byte header, but only their first 80 bytes, ten
    // doubles, are checked here. A last record that has those 80 counts as well: 184 bytes hold 2
    // records, 183 only 1.
    latlon.records = size < 14 ? 0 : long((size - 14) / 90 + ((size - 14) % 90 >= 80 ? 1 : 0));
    latlon.unit = "areas";
    if (size < 14) latlon.problem("header", "shorter than the 14-byte header");
    for (long k = 0; k < latlon.records; ++k) {
      const std::size_t at = 14 + 90 * std::size_t(k);
      for (int f = 0; f < 10; ++f)
        if (!std::isfinite(zav::get_f64(ll->data() + at + 8 * f))) {
          // One report per record is enough; the loop leaves at the first bad constant.
          latlon.problem("record " + std::to_string(k),
                         "constant " + std::to_string(f + 1) + " is not a number");
          break;
        }
    }
    if (area && *area < latlon.records) {
      // The constants of a conic projection: a cone constant between 0 and 1, positive radii.
      zav::ProjectionParameters p;
      // The record is copied out because its place in the buffer need not suit the alignment of
      // doubles.
      std::memcpy(&p, ll->data() + 14 + 90 * std::size_t(*area), sizeof p);
      // Written as a negated condition so that NaN, which fails every comparison, is reported as
      // well.
      if (!(p.cone_constant > 0 && p.cone_constant <= 1 && p.rho_scale > 0 && p.rho_origin > 0))
        latlon.problem("record " + std::to_string(*area),
                       "the selected area's constants are not those of a conic projection");
    }
    if (area && *area >= latlon.records)
      latlon.problem("record " + std::to_string(*area),
                     "the area that scenery.dat selects lies past the end of the file; the "
                     "built-in constants stay");
  }
  // The order matters: when no scenery file is found, the configuration's report is looked up as
  // the last but one.
  out.push_back(std::move(dat));
  out.push_back(std::move(latlon));

  if (!base || base->empty()) return;
  // The scenery files as the variation lookup finds them.
  const std::size_t slash = base->find_last_of("\\/");
  // The separator stays with the directory part, so the rest is the file pattern: "SCN\EUR" splits
  // into "SCN\" and "EUR". Without a separator, the directory part is empty and the search runs in
  // the checked directory.
  const std::string dir_part = slash == std::string::npos ? "" : base->substr(0, slash + 1);
  const std::string pattern = base->substr(dir_part.size());
  const std::filesystem::path search =
      dir_part.empty() ? ctx.dir : zav::dos_path(dir_part, ctx.dir);
  // One listing of the scenery directory serves every name looked up in it.
  const auto listing = zav::DirectoryListing::read(search);
  // When the directory could not be listed, each pattern is searched for on its own.
  auto files = [&](const std::string& p) {
    return listing ? listing->find_files(p) : zav::dos_find(search, p);
  };
  auto found = files(pattern);
  // The base is tried as it stands first, and with the extension only when that finds nothing.
  if (found.empty()) found = files(pattern + ".SCN");
  if (found.empty()) {
    // No scenery report has been added yet, so the second report from the end is still the one for
    // the configuration.
    out[out.size() - 2].problem("line 1", "no scenery file matches " + shown_text(*base));
    return;
  }
  std::error_code ec;
  std::string shown = std::filesystem::relative(search, ctx.dir, ec).generic_string();
  // The prefix is left out when the scenery lies in the checked directory itself or no relative
  // path can be formed.
  shown = ec || shown == "." ? "" : shown + "/";
  // Several matches can share a stem, as "EUR.SCN" and "EUR.SP1" do, and each stem is tried with
  // all four extensions. This list keeps a file from being reported twice.
  std::vector<std::string> seen;
  for (const std::string& name : found) {
    const std::string stem = name.substr(0, name.find('.'));
    for (const char* ext : {".SCN", ".SP1", ".SP2", ".SP3"}) {
      const auto file = listing ? listing->find(stem + ext) : zav::find_file_nocase(search, stem + ext);
      if (!file || std::find(seen.begin(), seen.end(), file->filename().string()) != seen.end())
        continue;
      seen.push_back(file->filename().string());
      std::optional<std::vector<std::uint8_t>> bytes;
      FileReport s = open_report(search, shown, file->filename().string(), bytes,
                                 listing ? &*listing : nullptr);
      if (bytes) {
        // The header takes the 10 bytes from 512 to 521.
        if (bytes->size() < 522) s.problem("header", "shorter than the header at offset 512");
        // Walk it for every airport: a damaged instruction or block shows at one of them.
        zav::SceneryScanState state;
        int values = 0;
        // The walk ends at the first problem, so one damaged block is not reported again for each
        // airport. A file already found too short is not walked at all.
        for (int i = 0; i < ctx.airport_lines && s.problems.empty(); ++i) {
          const auto pos = zav::airport_position(*ctx.airports->line(i));
          if (!pos) continue;
          // The state is shared by the walks, so the error is cleared to make the test below speak
          // of this airport only.
          state.error = 0;
          if (zav::scan_scenery_image(*bytes, pos->east + 16384, pos->north + 16384, "", state) !=
              zav::scenery_no_value)
            ++values;
          if (state.error == zav::scenery_error_bad_block)
            s.problem(
                "instructions",
                "an unknown instruction or a block outside the buffer, walking for " + ctx.code(i));
        }
        // Airports without a position and those after a problem are not walked, yet they count in
        // the total.
        s.notes.push_back("variation found for " + std::to_string(values) + " of " +
                          std::to_string(ctx.airport_lines) + " airports");
      }
      out.push_back(std::move(s));
    }
  }
}

}  // namespace zavtool::check
