// Headers and table layouts of the five known builds.
#include "simdata/executable_layout.hpp"

#include <algorithm>

#include "common/le.hpp"

namespace zav {
namespace {

// Tells from the first 32 bytes which known build an executable is, and gives the file positions
// of that build's tables. recognise_build compares the input with each header that
// known_executable_header puts together from header_fields and fixed values. Its result then
// selects a row through executable_layout. Both arrays are ordered by build number, so their rows
// must stay in step.
struct HeaderFields {
  std::uint16_t last_page_bytes, pages, min_alloc, ss, cs;
};

constexpr HeaderFields header_fields[known_build_count] = {
    {0x013F, 0x00EA, 0x038F, 0x2048, 0x1CEE},
    {0x013F, 0x00EA, 0x038F, 0x2048, 0x1CEE},
    {0x01EF, 0x00EB, 0x038C, 0x2070, 0x1D19},
    {0x00C1, 0x00EC, 0x038D, 0x2080, 0x1D26},
    {0x015F, 0x00EA, 0x038F, 0x204A, 0x1CF0},
};

// Values follow the member order of ExecutableLayout. In build 0 the name area runs from address
// 0x4B36 to 0x4C34, 254 bytes, and address 0x4B40 lies at file offset 0x139C2 + 10 = 0x139CC.
constexpr ExecutableLayout layouts[known_build_count] = {
    {0x12D62, 0x12C5E, 0x14D68, 0x14D00, 0x14D34, 0x14C98, 0x14CCC, 0x14BFC, 0x14C30, 0x14C64,
     0x1393D, 0x1398E, 0x139C2, 0x1535A, 0x13AC0, 0x66DA, 0x6CCC, 0x4B36, 0x4C34, 0x6CCC},
    {0x12D62, 0x12C5E, 0x14D68, 0x14D00, 0x14D34, 0x14C98, 0x14CCC, 0x14BFC, 0x14C30, 0x14C64,
     0x1393D, 0x1398E, 0x139C2, 0x1535A, 0x13AC0, 0x66DA, 0x6CCC, 0x4B36, 0x4C34, 0x6CCC},
    {0x12F2C, 0x12E28, 0x14F3C, 0x14ED4, 0x14F08, 0x14E6C, 0x14EA0, 0x14DD0, 0x14E04, 0x14E38,
     0x13B07, 0x13B58, 0x13B8C, 0x1552E, 0x13C8A, 0x672A, 0x6D1C, 0x4B7C, 0x4C7A, 0x6D1C},
    {0x13004, 0x12F00, 0x15014, 0x14FAC, 0x14FE0, 0x14F44, 0x14F78, 0x14EA8, 0x14EDC, 0x14F10,
     0x13BDF, 0x13C30, 0x13C64, 0x15606, 0x13D62, 0x672C, 0x6D1E, 0x4B7E, 0x4C7C, 0x6D1E},
    {0x12D86, 0x12C82, 0x14D8C, 0x14D24, 0x14D58, 0x14CBC, 0x14CF0, 0x14C20, 0x14C54, 0x14C88,
     0x13961, 0x139B2, 0x139E6, 0x1537E, 0x13AE4, 0x66DA, 0x6CCC, 0x4B36, 0x4C34, 0x6CCC},
};

}  // namespace

std::array<std::uint8_t, executable_header_size> known_executable_header(int build) {
  std::array<std::uint8_t, executable_header_size> h{};
  const HeaderFields& f = header_fields[std::clamp(build, 0, known_build_count - 1)];
  std::uint8_t* p = h.data();
  p[0] = 'M';
  p[1] = 'Z';
  put_u16(p + 2, f.last_page_bytes);
  put_u16(p + 4, f.pages);
  put_u16(p + 6, 0);       // relocation entries
  put_u16(p + 8, 32);      // header paragraphs
  put_u16(p + 10, f.min_alloc);
  put_u16(p + 12, 0xFFFF);
  put_u16(p + 14, f.ss);
  put_u16(p + 16, 0x0080);
  put_u16(p + 18, 0);      // checksum
  put_u16(p + 20, 0x0012);
  put_u16(p + 22, f.cs);
  put_u16(p + 24, 0x001E);
  put_u16(p + 26, 0);      // overlay
  // Bytes 29 to 31 stay zero from the initialiser and count in the comparison too.
  p[28] = 1;
  return h;
}

// Clamping turns -1, the answer for an unknown file, into build 0, so check recognise_build's
// result first.
const ExecutableLayout& executable_layout(int build) {
  return layouts[std::clamp(build, 0, known_build_count - 1)];
}

int recognise_build(std::span<const std::uint8_t> first_bytes) {
  // std::equal does not check the end of first_bytes, so shorter input has to be turned away here.
  if (first_bytes.size() < executable_header_size) return -1;
  int build = -1;
  for (int b = 0; b < known_build_count; ++b) {
    const auto h = known_executable_header(b);
    if (std::equal(h.begin(), h.end(), first_bytes.begin())) build = b;
  }
  return build;
}

}  // namespace zav
