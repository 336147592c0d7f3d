// The airport database ("airport.zav") and the projection constants ("latlon.bin" record chosen
// by "scenery.dat"). Both are filled once at start-up and only read afterwards.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The text of "airport.zav" as read in text mode, zero-filled after the data. Line i (the
// airport index) starts after the i-th line feed. Readers never look past the block; a block
// filled to its end is treated as ending there.
struct AirportTable {
  static constexpr std::size_t size = 32768;
  std::array<char, size> text{};

  bool empty() const { return text[0] == 0; }
  // The text up to the first zero byte (or the whole block).
  std::string_view data() const;
  // Line `index` without its line feed; nullopt when the table has fewer lines.
  std::optional<std::string_view> line(int index) const;
  // Number of lines holding text (a final line without a line feed counts).
  int line_count() const;
};
static_assert(sizeof(AirportTable) == 32768);

// Fills `table` from "airport.zav" in `dir`; silent when the file is missing.
// False when "airport.zav" is there but cannot be read in full: the table is then left empty,
// as for a missing file, and the caller says so.
bool load_airport_table(AirportTable& table, const std::filesystem::path& dir = ".");

struct AirportPosition {
  int north = 0;  // grid units, bias removed
  int east = 0;
  int third = 0;  // read and not used
};

// Readers of one airport line.
// The first token of the line as it stands (no blank skipping), up to the first blank.
std::string_view airport_line_code_token(std::string_view line);
// The code of the airport lists: leading blanks skipped, cut to 3 characters.
std::string airport_list_code(std::string_view line);
// The name: after the code and its blanks, up to and including the first ")" (or line end).
std::string_view airport_name(std::string_view line);
// The runway words after the ")" up to ";" or the end of the line; none without ")".
std::vector<std::string> airport_runways(std::string_view line);
// The position after the first "-" that follows the code; nullopt without one.
std::optional<AirportPosition> airport_position(std::string_view line);

#pragma pack(push, 1)
struct ProjectionParameters {
  double east_offset_in = 352.19;
  double north_offset_in = 441.4926;
  double east_offset_out = -352.19;
  double north_offset_out = -441.4926;
  double reference_longitude = 89.5;
  double rho_scale = 12452654.312;
  double cone_constant = 0.63049996;
  double cone_constant_per_degree = 0.011004300223118296;
  double rho_origin = 7829278.0;
  double latitude_factor = 0.9932314;
};
#pragma pack(pop)
static_assert(sizeof(ProjectionParameters) == 80);
static_assert(offsetof(ProjectionParameters, east_offset_in) == 0);
static_assert(offsetof(ProjectionParameters, north_offset_in) == 8);
static_assert(offsetof(ProjectionParameters, east_offset_out) == 16);
static_assert(offsetof(ProjectionParameters, north_offset_out) == 24);
static_assert(offsetof(ProjectionParameters, reference_longitude) == 32);
static_assert(offsetof(ProjectionParameters, rho_scale) == 40);
static_assert(offsetof(ProjectionParameters, cone_constant) == 48);
static_assert(offsetof(ProjectionParameters, cone_constant_per_degree) == 56);
static_assert(offsetof(ProjectionParameters, rho_origin) == 64);
static_assert(offsetof(ProjectionParameters, latitude_factor) == 72);

// Replaces `params` with the record of "latlon.bin" that "scenery.dat" selects; unchanged when a
// file is missing. A short record changes only the bytes delivered. Returns what went wrong,
// naming the file (empty when nothing did): a file that is there but cannot be read, or
// constants no conic projection can use (not finite, or out of range); `params` is then left
// as it was.
std::string load_projection_parameters(ProjectionParameters& params,
                                       const std::filesystem::path& dir = ".");
// Empty when a conic projection can work with `p`; otherwise which constant it cannot use.
std::string projection_problem(const ProjectionParameters& p);

// The scenery base path: line 1 of "scenery.dat" (first 100 bytes); empty when missing.
std::string scenery_base_path(const std::filesystem::path& dir = ".");

}  // namespace zav
