// The scenery lookup as the program runs it: scenery.dat's wildcard pattern matched against a
// scenery folder, each matching file read in chunks through the file layer and walked. The
// pattern is kept inside the scratch folder (no separators), the files' bytes are the input.
#include <filesystem>
#include <string>

#include "fuzz_support.hpp"
#include "simdata/scenery.hpp"

namespace {

constexpr const char* file_names[] = {"WORLD.SCN", "WORLD.SP1", "F1", "A1.SP2", "area.sp3"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  static const bool made = std::filesystem::create_directories(zavfuzz::scratch_dir() / "scn");
  (void)made;
  // Byte 0: which file gets the content; bytes 1-4: the position; then a pattern up to a NUL.
  const char* target = file_names[data[0] % std::size(file_names)];
  const int east = 16384 + (std::int16_t(data[1] | data[2] << 8) >> 2);
  const int north = 16384 + (std::int16_t(data[3] | data[4] << 8) >> 2);
  std::size_t i = 5;
  std::string pattern;
  for (; i < size && data[i] != 0 && pattern.size() < 12; ++i)
    if (data[i] != '/' && data[i] != '\\') pattern.push_back(char(data[i]));
  if (i < size) ++i;
  zavfuzz::write_file("scenery.dat", "scn\\" + pattern + "\n1\n");
  for (const char* name : file_names) zavfuzz::remove_file(std::string("scn/") + name);
  zavfuzz::write_file(std::string("scn/") + target, zavfuzz::as_text(data + i, size - i));

  zav::SceneryLookup lookup(zavfuzz::scratch_dir());
  lookup.set_buffer_limit(1 << 16);
  (void)lookup.lookup_variation(east, north);
  (void)lookup.lookup_station_variation(east, north, "VOR");
  return 0;
}
