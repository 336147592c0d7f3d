// The simulator-data subsystem's state: the recognised build of "ZAV.EXE", the 26 primary
// airports, the 10 centres, the selections, the export file name and the scenery lookup, with
// the two simulator files held open for the run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/dosfile.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/scenery.hpp"
#include "simdata/sim_records.hpp"

namespace zav {

class SimulatorTables {
 public:
  explicit SimulatorTables(std::filesystem::path dir = ".");

  // Opens "ZAV.EXE" and "FOREIGN.ZAV" (kept open), recognises the build and reads the tables.
  // 0 done; -1 a file cannot be opened; -2 unknown build (nothing read); -3 a centre could not
  // be read in full; -4 a file could not be read in full. Any failure leaves the tables
  // unavailable.
  int open_simulator_tables();
  // Reads primary airport k (0-25) from the open files into `rec`; 0, or -4 when a file could
  // not be read in full.
  int read_primary_airport(int k, PrimaryAirport& rec);
  // Writes both tables back: "ZAV.EXE" and "FOREIGN.ZAV" are built whole, written and synced
  // to temporary files and then renamed into place together (see save_together). Before the
  // first change of "ZAV.EXE" in a directory its bytes are kept as "ZAVEXE.ORG". 0 done; -1
  // "FOREIGN.ZAV" is not a string file that can be rewritten; -2 a file could not be read,
  // written or replaced; -128 names too long; -129 runway data too long. Every failure but a
  // rename cut off half-way leaves both files as they were.
  int save_simulator_tables();

  int build() const { return build_; }
  bool available() const { return build_ >= 0 && exe_.has_value(); }
  bool executable_open() const { return exe_.has_value(); }
  bool foreign_open() const { return foreign_.has_value(); }
  const std::filesystem::path& dir() const { return dir_; }

  PrimaryAirports airports{};
  Centres centres{};
  int selected_airport = 0;
  int selected_centre = 0;
  std::string file_name;  // the export/import file, offered again on the next use
  SceneryLookup scenery;

 private:
  std::optional<std::vector<std::uint8_t>> read_all(DosFile& f, std::size_t max);
  bool reopen(std::optional<DosFile>& f, std::string_view name);

  std::filesystem::path dir_;
  int build_ = -1;
  std::optional<DosFile> exe_;
  std::optional<DosFile> foreign_;
};

inline constexpr const char* executable_file_name = "zav.exe";
inline constexpr const char* foreign_file_name = "foreign.zav";
// The untouched executable and name file, each kept once before the first save changes it;
// never replaced. restore-executable puts both back together.
inline constexpr const char* executable_copy_name = "zavexe.org";
inline constexpr const char* foreign_copy_name = "foreign.org";

// Why open_simulator_tables gave `result` (not 0), in words for a message.
const char* simulator_tables_failure(int result);

}  // namespace zav
