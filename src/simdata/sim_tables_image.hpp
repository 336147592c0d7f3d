// Reading and writing the primary-airport and centre tables on in-memory images of the
// simulator's executable and string file. The file-level state object and the demo writer
// both work through these.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "simdata/executable_layout.hpp"
#include "simdata/sim_records.hpp"

namespace zav {

// Reads one runway block at file offset `pos` into the record's runway fields. Counts above
// what the record holds are cut (the extra entries and names are stepped over); a count of
// zero or less reads nothing. Bytes outside the image read as nothing (the fields keep what
// they held). Returns the block's length in the image.
std::size_t read_runway_block(std::span<const std::uint8_t> exe, long pos, PrimaryAirport& rec);

// Reads primary airport `k` from the two images. Like the simulator's own loader it does not
// refuse a damaged file: bytes outside an image leave the fields as they were. Names are cut
// to 19 characters so the record always holds its zero bytes.
void read_primary_airport_image(const ExecutableLayout& layout, std::span<const std::uint8_t> exe,
                                std::span<const std::uint8_t> foreign, int k, PrimaryAirport& rec);

// Reads the 10 centres (their airport ties resolved against `airports`). 0, or -3 when a
// centre or its sectors do not lie wholly in the image (centres up to that one are read).
int read_centres_image(const ExecutableLayout& layout, std::span<const std::uint8_t> exe,
                       const PrimaryAirports& airports, Centres& centres);

// The name area image: the 26 names one after another, each with its zero byte.
std::vector<std::uint8_t> build_name_area(const PrimaryAirports& airports);
// One packed runway block: names padded with blanks to three characters, spare written as 0.
std::vector<std::uint8_t> build_runway_block(const PrimaryAirport& a);
std::vector<std::uint8_t> build_runway_area(const PrimaryAirports& airports);

// One write into the executable.
struct TablePatch {
  long offset;
  std::vector<std::uint8_t> bytes;
  enum Kind { airport_table, area, centre } kind;
};

struct TablePlan {
  int result = 0;  // 0, -128 names too long, -129 runway data too long
  std::vector<TablePatch> patches;  // in the order the executable is written
  std::array<std::uint16_t, primary_airport_count> name_addresses{};  // after the save
};

// Everything a save writes into the executable, in order. The records are not changed; the
// caller stores `name_addresses` into them once the patches are written. A centre whose
// airport index is out of range keeps the airport name address it was read with.
TablePlan plan_table_patches(const ExecutableLayout& layout, const PrimaryAirports& airports,
                             const Centres& centres);

// True when every patch lies wholly inside a file of `size` bytes.
bool patches_fit(const std::vector<TablePatch>& patches, std::size_t size);
// Writes the patches into `image`; false (and nothing written) when one does not fit.
bool apply_patches(std::span<std::uint8_t> image, const std::vector<TablePatch>& patches);

// Data address of centre j's four sectors in a freshly made executable: right after the
// centre table.
std::uint16_t default_sector_address(int build, int j);

// A complete executable image of build `build` holding the tables: the known header, zero
// bytes up to the end of the tables, the tables written as a save writes them. Returns an
// empty image when the tables do not fit their areas. The records get their name addresses.
std::vector<std::uint8_t> make_executable_image(int build, PrimaryAirports& airports,
                                                const Centres& centres);

}  // namespace zav
