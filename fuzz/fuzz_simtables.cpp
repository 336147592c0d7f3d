// Fuzzes the readers and writers of the executable's tables and of the string file: fuzz bytes
// overwrite the table region of a good executable image and form the string file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "simdata/foreign_names.hpp"
#include "simdata/sim_tables_image.hpp"

namespace {

// Builds the good image for one build on first use and keeps it for the life of the process, so
// later runs skip the work. The returned reference is to that shared copy: a caller must copy it
// before changing bytes, and build must be below known_build_count.
const std::vector<std::uint8_t>& baseline(int build) {
  static std::vector<std::uint8_t> images[zav::known_build_count];
  auto& img = images[build];
  if (img.empty()) {
    zav::PrimaryAirports a{};
    zav::Centres c{};
    for (int k = 0; k < zav::primary_airport_count; ++k) {
      // Four bytes, so the terminating NUL is copied too.
      std::memcpy(a[k].code, "ABC", 4);
      std::snprintf(a[k].name, sizeof a[k].name, "Name %d", k);
      a[k].runway_entry_count = 2;
      a[k].runway_name_count = 2;
    }
    for (int j = 0; j < zav::centre_count; ++j) c[j].sector_address = zav::default_sector_address(build, j);
    img = zav::make_executable_image(build, a, c);
  }
  return img;
}

// Traps unless names end within 20 bytes, the code is terminated and the counts stay within 16 and
// 32. strnlen returns 20 when it finds no NUL.
void check_terminated(const zav::PrimaryAirport& a) {
  if (strnlen(a.name, 20) > 19 || strnlen(a.foreign_name, 20) > 19 || a.code[3] != 0 ||
      a.runway_entry_count > 16 || a.runway_name_count > 32)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const int build = data[0] % zav::known_build_count;
  // Little-endian, capped at what follows the five header bytes: with size 105 and a stored 512,
  // split is 100 and the string file is empty.
  const std::size_t split = std::min<std::size_t>(size - 5, std::size_t(data[1] | data[2] << 8));
  const std::size_t cut = std::size_t(data[3] | data[4] << 8) * 2;  // 0: keep the whole image
  const zav::ExecutableLayout& L = zav::executable_layout(build);
  std::vector<std::uint8_t> exe = baseline(build);
  const std::uint8_t* body = data + 5;
  const std::size_t start = L.second_position_table;
  // Bytes that would run past the image's end are dropped.
  for (std::size_t i = 0; i < split && start + i < exe.size(); ++i) exe[start + i] = body[i];
  // Can only shorten the image, and comes after the overwrite so that the readers meet the cut
  // tables.
  if (cut != 0 && cut < exe.size()) exe.resize(cut);
  std::vector<std::uint8_t> foreign(body + split, data + size);

  zav::PrimaryAirports airports{};
  zav::Centres centres{};
  for (int k = 0; k < zav::primary_airport_count; ++k) {
    zav::read_primary_airport_image(L, exe, foreign, k, airports[k]);
    check_terminated(airports[k]);
  }
  zav::read_centres_image(L, exe, airports, centres);
  const zav::TablePlan plan = zav::plan_table_patches(L, airports, centres);
  if (plan.result == 0) zav::apply_patches(exe, plan.patches);
  auto rewritten = foreign;
  if (zav::rewrite_foreign_image(rewritten, airports) == 0 && rewritten.size() < 288) __builtin_trap();
  return 0;
}
