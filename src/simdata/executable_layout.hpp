// The known builds of the simulator's executable: their DOS headers and where each build keeps
// the primary-airport and centre tables.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zav {

inline constexpr int known_build_count = 5;
inline constexpr std::size_t executable_header_size = 32;

struct ExecutableLayout {
  std::uint32_t first_position_table;
  std::uint32_t second_position_table;
  std::uint32_t runway_area;
  std::uint32_t runway_address_table;
  std::uint32_t height_table;
  std::uint32_t frequency_4_table;
  std::uint32_t frequency_5_table;
  std::uint32_t frequency_1_table;
  std::uint32_t frequency_2_table;
  std::uint32_t frequency_3_table;
  std::uint32_t code_table;
  std::uint32_t name_address_table;
  std::uint32_t name_area;
  std::uint32_t centre_table;
  std::uint32_t centre_name_table;
  std::uint16_t runway_area_address;
  std::uint16_t runway_area_end;
  std::uint16_t name_area_address;
  std::uint16_t name_area_end;
  std::uint16_t centre_table_address;

  std::size_t name_area_size() const { return std::size_t(name_area_end - name_area_address); }
  std::size_t runway_area_size() const {
    return std::size_t(runway_area_end - runway_area_address);
  }
  // File offsets of data addresses; may be negative for an address below its area.
  long name_offset(std::uint16_t a) const { return long(name_area) + (long(a) - name_area_address); }
  long runway_offset(std::uint16_t a) const {
    return long(runway_area) + (long(a) - runway_area_address);
  }
  long sector_offset(std::uint16_t a) const {
    return long(centre_table) + (long(a) - centre_table_address);
  }
};

// The 32-byte DOS header of build `build` (0-4).
std::array<std::uint8_t, executable_header_size> known_executable_header(int build);
const ExecutableLayout& executable_layout(int build);
// The build whose header matches all 32 bytes (the last match in order 0-4, so the common
// header of builds 0 and 1 gives 1), or -1.
int recognise_build(std::span<const std::uint8_t> first_bytes);

}  // namespace zav
