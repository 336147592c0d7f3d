// Reading and writing assignment records in the career file's images.
#include "careers/career_record.hpp"

#include <cstring>

#include "common/le.hpp"

namespace zav {

// Copies assignments between CareerRecord and a working copy that has no header, checking the
// number before an offset is derived from it. Only the whole-file image adds the header.
std::optional<CareerRecord> read_assignment(std::span<const std::uint8_t> working_copy,
                                            int number) {
  if (number < 1 || number > career_assignments) return std::nullopt;
  CareerRecord rec;
  if (!read_record(working_copy, career_record_offset(number), rec)) return std::nullopt;
  return rec;
}

bool write_assignment(std::span<std::uint8_t> working_copy, int number, const CareerRecord& rec) {
  if (number < 1 || number > career_assignments) return false;
  return write_record(working_copy, career_record_offset(number), rec);
}

std::vector<std::uint8_t> career_file_image(
    const std::array<CareerRecord, career_assignments>& recs, std::uint16_t header) {
  std::vector<std::uint8_t> out(career_file_size);
  put_u16(out.data(), header);
  // One block copy suffices because the packed records match the file layout: assignment 1 starts
  // at byte 2, assignment 2 at 418.
  std::memcpy(out.data() + career_header_size, recs.data(), career_records_size);
  return out;
}

}  // namespace zav
