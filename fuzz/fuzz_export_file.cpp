// The export file of the primary airports and centres: an import holds every text to its
// zero byte and every count to what a record holds, and exporting what was imported and
// importing it again gives the same tables.
#include <cstring>
#include <memory>

#include "fuzz_support.hpp"
#include "simdata/airport_transfer.hpp"

namespace {

struct Tables {
  zav::PrimaryAirports airports{};
  zav::Centres centres{};
};

void check_held(const Tables& t) {
  for (const zav::PrimaryAirport& a : t.airports) {
    ZAV_FUZZ_CHECK(strnlen(a.code, sizeof a.code) < sizeof a.code);
    ZAV_FUZZ_CHECK(strnlen(a.name, sizeof a.name) < sizeof a.name);
    ZAV_FUZZ_CHECK(strnlen(a.foreign_name, sizeof a.foreign_name) < sizeof a.foreign_name);
    // A negative count is kept as read: every reader takes it as none.
    ZAV_FUZZ_CHECK(a.runway_entry_count <= 16);
    ZAV_FUZZ_CHECK(a.runway_name_count <= 32);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavfuzz::write_file("export.dat", zavfuzz::as_text(data, size));
  auto first = std::make_unique<Tables>();
  const auto in = zav::import_tables_from(zavfuzz::scratch_dir() / "export.dat", first->airports, first->centres);
  if (size < zav::export_file_size) ZAV_FUZZ_CHECK(in.result != 0);
  check_held(*first);
  if (in.result != 0) return 0;
  const auto out = zav::export_tables_to(zavfuzz::scratch_dir() / "again.dat", first->airports, first->centres);
  ZAV_FUZZ_CHECK(out.result == 0);
  auto second = std::make_unique<Tables>();
  const auto back = zav::import_tables_from(zavfuzz::scratch_dir() / "again.dat", second->airports, second->centres);
  ZAV_FUZZ_CHECK(back.result == 0);
  ZAV_FUZZ_CHECK(std::memcmp(first.get(), second.get(), sizeof(Tables)) == 0);
  return 0;
}
