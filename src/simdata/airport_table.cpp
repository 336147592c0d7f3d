// The airport database and the projection constants: loaders and line readers.
#include "simdata/airport_table.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "common/dosfile.hpp"

namespace zav {
namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A decimal integer as a formatted read takes it: leading white space, an optional sign.
std::optional<long> scan_int(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  // On failure `pos` has moved past the white space only; the sign and digits are consumed only
  // when a number was read.
  std::size_t p = pos;
  bool neg = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) neg = s[p++] == '-';
  if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p]))) return std::nullopt;
  long v = 0;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
    // Later digits are passed over but not added, so the value stays at or below 999,999,999 and
    // cannot overflow: "1234567890" reads as 123456789.
    if (v < 100000000) v = v * 10 + (s[p] - '0');
    ++p;
  }
  pos = p;
  return neg ? -v : v;
}
}  // namespace

std::string_view AirportTable::data() const {
  // A zero byte ends the text; a table filled to the last byte has none, and then the full size
  // counts.
  const char* end = static_cast<const char*>(std::memchr(text.data(), 0, size));
  return {text.data(), end ? std::size_t(end - text.data()) : size};
}

// Lines count from 0 and each call searches from the start of the text. The view points into the
// table, so loading the table again changes what it shows.
std::optional<std::string_view> AirportTable::line(int index) const {
  if (index < 0) return std::nullopt;
  std::string_view d = data();
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t lf = d.find('\n', start);
    if (lf == std::string_view::npos) return std::nullopt;
    start = lf + 1;
  }
  if (start >= d.size()) return std::nullopt;
  std::size_t lf = d.find('\n', start);
  return d.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
}

int AirportTable::line_count() const {
  std::string_view d = data();
  if (d.empty()) return 0;
  int n = int(std::count(d.begin(), d.end(), '\n'));
  // Counts as line() does: "A\nB" and "A\nB\n" both give 2.
  return d.back() == '\n' ? n : n + 1;
}

bool load_airport_table(AirportTable& table, const std::filesystem::path& dir) {
  // Cleared first, so nothing of an earlier load stays behind a shorter file or a failed read.
  table.text.fill(0);
  auto bytes = read_text_file(dir, "airport.zav", AirportTable::size);
  if (!bytes) {
    const NameLookup l = lookup_nocase(dir, "airport.zav");
    // A file that is surely absent is accepted and leaves an empty table. One that is there, or a
    // directory that could not be scanned, is a failure, and open_working_files then ends the
    // start.
    return !l.found && l.scanned;
  }
  if (!bytes->empty()) std::memcpy(table.text.data(), bytes->data(), bytes->size());
  return true;
}

std::string_view airport_line_code_token(std::string_view line) {
  // Leading blanks are not skipped, so a line that starts with one has an empty token.
  std::size_t end = 0;
  while (end < line.size() && !is_blank(line[end])) ++end;
  return line.substr(0, end);
}

std::string airport_list_code(std::string_view line) {
  std::size_t p = 0;
  while (p < line.size() && is_blank(line[p])) ++p;
  // Unlike the token above, this skips leading blanks and stops at three characters: " ABCD" gives
  // "ABC".
  std::string code;
  while (p < line.size() && code.size() < 3 && !is_blank(line[p])) code += line[p++];
  return code;
}

namespace {
// Offset where the name starts: after the code token and its blanks.
std::size_t name_start(std::string_view line) {
  std::size_t p = airport_line_code_token(line).size();
  while (p < line.size() && is_blank(line[p])) ++p;
  return p;
}
}  // namespace

std::string_view airport_name(std::string_view line) {
  std::size_t start = name_start(line);
  // The name runs through the first ')' and includes it: "ABC Field (Town) 09 27" gives "Field
  // (Town)". Without a ')' it is all the rest of the line.
  std::size_t close = line.find(')', start);
  std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
  return line.substr(start, end - start);
}

std::vector<std::string> airport_runways(std::string_view line) {
  std::vector<std::string> words;
  std::size_t close = line.find(')', name_start(line));
  if (close == std::string_view::npos) return words;
  std::string_view rest = line.substr(close + 1);
  // Runways stand between the ')' and the ';': "ABC Field (Town) 09 27; x" gives "09" and "27".
  // Without a ';' the whole rest is split.
  rest = rest.substr(0, rest.find(';'));
  std::size_t p = 0;
  while (p < rest.size()) {
    while (p < rest.size() && is_blank(rest[p])) ++p;
    std::size_t s = p;
    while (p < rest.size() && !is_blank(rest[p])) ++p;
    // Blanks at the end leave an empty word, which is not stored.
    if (p > s) words.emplace_back(rest.substr(s, p - s));
  }
  return words;
}

std::optional<AirportPosition> airport_position(std::string_view line) {
  // The search starts behind the code token, so a dash inside the code is not taken. The dash is a
  // separator and not a sign: the numbers start after it.
  std::size_t dash = line.find('-', airport_line_code_token(line).size());
  if (dash == std::string_view::npos) return std::nullopt;
  std::size_t pos = dash + 1;
  auto north = scan_int(line, pos);
  if (!north) return std::nullopt;
  auto east = scan_int(line, pos);
  if (!east) return std::nullopt;
  AirportPosition p;
  // The stored values are offset by 16384 so that both directions fit: "-16484 16284" gives north
  // 100 and east -100.
  p.north = int(*north - 16384);
  p.east = int(*east - 16384);
  // The third number is optional; without it the position still counts and `third` keeps its
  // initial value.
  if (auto third = scan_int(line, pos)) p.third = int(*third);
  return p;
}

namespace {
// Both readers of "scenery.dat" share this limit, so an area number beyond the first 100 bytes is
// not seen.
constexpr std::size_t kSceneryBytes = 100;
}

std::string scenery_base_path(const std::filesystem::path& dir) {
  auto text = read_text_file(dir, "scenery.dat", kSceneryBytes);
  if (!text) return {};
  std::string s(text->begin(), text->end());
  // The length 2 is needed: without it the view would end at the zero byte and only newlines would
  // be found.
  std::size_t end = s.find_first_of(std::string_view("\n\0", 2));
  s = s.substr(0, end);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

namespace {
// A file of `dir` that is there (or may be, when the directory cannot be listed).
bool present(const std::filesystem::path& dir, std::string_view name) {
  const NameLookup l = lookup_nocase(dir, name);
  return l.found || !l.scanned;
}
}  // namespace

std::string projection_problem(const ProjectionParameters& p) {
  struct Range {
    const char* name;
    double value, low, high;
  };
  // Wide enough for any scenery area on the earth; narrow enough that every formula stays finite.
  const Range ranges[] = {
      {"east offset in", p.east_offset_in, -1e6, 1e6},
      {"north offset in", p.north_offset_in, -1e6, 1e6},
      {"east offset out", p.east_offset_out, -1e6, 1e6},
      {"north offset out", p.north_offset_out, -1e6, 1e6},
      {"reference longitude", p.reference_longitude, -360, 360},
      {"radius scale", p.rho_scale, 1, 1e12},
      {"cone constant", p.cone_constant, 0.01, 1},
      {"cone constant per degree", p.cone_constant_per_degree, 1e-4, 0.02},
      {"radius at the origin", p.rho_origin, -1e12, 1e12},
      {"latitude factor", p.latitude_factor, 0.5, 2},
  };
  // Returns the first problem in table order, as a phrase for the caller's message. The finite
  // test must stay, since a NaN passes both comparisons.
  for (const Range& r : ranges)
    if (!std::isfinite(r.value) || r.value < r.low || r.value > r.high)
      return std::string("its ") + r.name + " is " + (std::isfinite(r.value) ? "out of range" : "not a number");
  return {};
}

std::string load_projection_parameters(ProjectionParameters& params, const std::filesystem::path& dir) {
  auto text = read_text_file(dir, "scenery.dat", kSceneryBytes);
  // An absent file is no error: the constants stay and the reason is empty. Only a file that may
  // be there but cannot be read is reported.
  if (!text) return present(dir, "scenery.dat") ? "cannot read scenery.dat" : "";
  std::string_view s(reinterpret_cast<const char*>(text->data()), text->size());
  std::size_t p = 0;
  while (p < s.size() && s[p] != '\0' && s[p] != '\n') ++p;
  while (p < s.size() && s[p] == '\n') ++p;
  // Only the bytes read count: a number cut off by the 100-byte limit is read as far as it goes.
  std::string_view rest = s.substr(p);
  rest = rest.substr(0, rest.find('\0'));
  std::size_t pos = 0;
  auto n = scan_int(rest, pos);
  if (!n) return {};  // no area number: the built-in constants stay
  // Area 2 is read from offset 14 + 180 = 194. The product is taken in 64 bits because 90 times a
  // nine-digit number does not fit in 32; a negative area gives a negative offset and leaves the
  // constants alone.
  const std::int64_t offset = 14 + 90 * std::int64_t(std::int32_t(*n));
  if (offset < 0 || offset > 0x7fffffff) return {};
  auto file = DosFile::open(dir, "latlon.bin", OpenMode::read);
  if (!file) return present(dir, "latlon.bin") ? "cannot read latlon.bin" : "";
  if (!file->seek(long(offset))) return "cannot read latlon.bin";
  // The bytes are copied straight over the struct, so its field order and sizes must match the
  // file.
  std::uint8_t buf[sizeof(ProjectionParameters)];
  const long got = file->read(buf, sizeof buf);
  if (got < 0) return "cannot read latlon.bin";
  // Starts from the present constants, so a short read replaces only the bytes it got. The mixture
  // is checked as a whole, and `params` changes only once it has passed.
  ProjectionParameters loaded = params;
  if (got > 0) std::memcpy(&loaded, buf, std::size_t(got));
  // open_working_files turns the first " (" of this text into a line break, so keep that bracket
  // in front of the reason.
  if (const std::string why = projection_problem(loaded); !why.empty())
    return "latlon.bin: the projection of area " + std::to_string(std::int32_t(*n)) +
           " cannot be used (" + why + ")";
  params = loaded;
  return {};
}

}  // namespace zav
