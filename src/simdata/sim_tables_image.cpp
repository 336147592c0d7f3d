// Image-level readers and writers of the simulator's tables.
#include "simdata/sim_tables_image.hpp"

#include <algorithm>
#include <cstring>

#include "common/le.hpp"

namespace zav {
namespace {

// Copies what lies inside the image of [off, off + n) to dst; returns the bytes copied.
std::size_t copy_from(std::span<const std::uint8_t> img, long off, void* dst, std::size_t n) {
  // Outside the image nothing is written to dst, so callers keep whatever value they put there
  // beforehand.
  if (off < 0 || std::size_t(off) >= img.size()) return 0;
  // A range that runs over the end is cut: 4 bytes wanted at offset 98 of a 100-byte image copy 2
  // and return 2. Callers that need the whole range compare the result with n.
  const std::size_t k = std::min(n, img.size() - std::size_t(off));
  std::memcpy(dst, img.data() + off, k);
  return k;
}

std::uint16_t u16_at(std::span<const std::uint8_t> img, long off, std::uint16_t fallback = 0) {
  // The fallback is laid out low byte first and then overwritten, so a word cut by the image's end
  // takes its low byte from the image and its high byte from the fallback.
  std::uint8_t b[2] = {std::uint8_t(fallback), std::uint8_t(fallback >> 8)};
  copy_from(img, off, b, 2);
  return get_u16(b);
}

// A field without a zero byte counts as width - 1 characters, so a full 20-byte name gives 19.
// build_name_area and the address sums in plan_table_patches both rely on this length and must go
// on agreeing.
std::size_t name_length(const char* s, std::size_t width) {
  return std::min(strnlen(s, width), width - 1);
}

// Writes exactly three characters whatever the name's length: "9L" becomes "9L" and one space. The
// fixed width is what lets read_runway_block step by 15 and 3 bytes.
void put_padded3(std::vector<std::uint8_t>& out, const char* name) {
  const std::size_t n = strnlen(name, 3);
  for (std::size_t i = 0; i < 3; ++i) out.push_back(i < n ? std::uint8_t(name[i]) : ' ');
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

template <class T>
std::vector<std::uint8_t> table_bytes(const PrimaryAirports& airports, T field) {
  std::vector<std::uint8_t> out;
  for (const auto& a : airports) put16(out, std::uint16_t(field(a)));
  return out;
}

// Copies the bytes as they lie in memory, so it suits only the packed records, and the byte order
// is the host's.
std::vector<std::uint8_t> bytes_of(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return {b, b + n};
}

}  // namespace

void terminate_record_fields(PrimaryAirport& a) {
  a.code[3] = 0;
  a.name[sizeof a.name - 1] = 0;
  // The last byte is changed only when the field holds no zero byte. The bytes after an earlier
  // zero are data that read_primary_airport_image keeps on purpose.
  if (strnlen(a.foreign_name, sizeof a.foreign_name) == sizeof a.foreign_name)
    a.foreign_name[sizeof a.foreign_name - 1] = 0;
  if (a.runway_entry_count > max_runway_entries) a.runway_entry_count = max_runway_entries;
  if (a.runway_name_count > max_runway_names) a.runway_name_count = max_runway_names;
  for (auto& e : a.runway_entries) e.name[3] = 0;
  for (auto& n : a.runway_names) n[3] = 0;
}

// Reads a count byte, 15 bytes per entry, a second count byte and 3 bytes per name, and returns
// the length covered. Two entries and three names give 1 + 30 + 1 + 9 = 41. A count byte outside
// the image leaves the record's count as it was and is taken as 0 here.
std::size_t read_runway_block(std::span<const std::uint8_t> exe, long pos, PrimaryAirport& rec) {
  const long start = pos;
  std::int8_t count = 0;
  if (copy_from(exe, pos, &count, 1) == 1) rec.runway_entry_count = count;
  pos += 1;
  for (int i = 0; i < count; ++i, pos += 15) {
    // Entries beyond the record's room are skipped, but pos still moves over them; otherwise the
    // name count would be read from the middle of an entry.
    if (i >= max_runway_entries) continue;
    RunwayEntry& e = rec.runway_entries[i];
    copy_from(exe, pos, e.name, 3);
    e.name[3] = 0;
    // One copy fills the six words from heading to spare. It depends on the packed layout, where
    // they take bytes 4 to 15 of the entry; the stored form is a byte shorter because its name has
    // no zero byte.
    copy_from(exe, pos + 3, &e.heading, 12);
  }
  // The limit is applied to the record only, after the loop has used the full count to find the
  // end of the entries.
  if (count > max_runway_entries) rec.runway_entry_count = max_runway_entries;
  std::int8_t names = 0;
  if (copy_from(exe, pos, &names, 1) == 1) rec.runway_name_count = names;
  pos += 1;
  for (int i = 0; i < names; ++i, pos += 3) {
    if (i >= max_runway_names) continue;
    copy_from(exe, pos, rec.runway_names[i], 3);
    rec.runway_names[i][3] = 0;
  }
  if (names > max_runway_names) rec.runway_name_count = max_runway_names;
  return std::size_t(pos - start);
}

void read_primary_airport_image(const ExecutableLayout& L, std::span<const std::uint8_t> exe,
                                std::span<const std::uint8_t> foreign, int k, PrimaryAirport& rec) {
  // The words from offset 236 on are used directly as offsets into the same file; airport 3 has
  // its word at 242.
  const std::uint16_t foreign_at = u16_at(foreign, 236 + 2 * k);
  // 20 bytes are read from the string's offset and kept as read: what follows the zero byte is
  // the start of the next string, and the export carries it as the simulator's own does. Only a
  // string too long for the field gets a zero byte in its last place.
  std::memset(rec.foreign_name, 0, sizeof rec.foreign_name);  // past the file's end: zeros
  copy_from(foreign, foreign_at, rec.foreign_name, sizeof rec.foreign_name);
  if (strnlen(rec.foreign_name, sizeof rec.foreign_name) == sizeof rec.foreign_name)
    rec.foreign_name[sizeof rec.foreign_name - 1] = 0;

  copy_from(exe, L.first_position_table + 10 * k, &rec.first_position, 10);
  copy_from(exe, L.second_position_table + 10 * k, &rec.second_position, 10);

  // The table holds an address, which the layout turns into a file offset before the block is
  // read.
  const std::uint16_t block = u16_at(exe, L.runway_address_table + 2 * k);
  read_runway_block(exe, L.runway_offset(block), rec);

  copy_from(exe, L.height_table + 2 * k, &rec.height, 2);
  copy_from(exe, L.frequency_4_table + 2 * k, &rec.frequency_4, 2);
  copy_from(exe, L.frequency_5_table + 2 * k, &rec.frequency_5, 2);
  copy_from(exe, L.frequency_1_table + 2 * k, &rec.frequency_1, 2);
  copy_from(exe, L.frequency_2_table + 2 * k, &rec.frequency_2, 2);
  copy_from(exe, L.frequency_3_table + 2 * k, &rec.frequency_3, 2);

  copy_from(exe, L.code_table + 3 * k, rec.code, 3);
  rec.code[3] = 0;

  // The address is kept in the record as well as followed, because read_centres_image finds a
  // centre's airport by comparing it.
  copy_from(exe, L.name_address_table + 2 * k, &rec.name_address, 2);
  // The name runs to its zero byte; characters past the 19 the record holds are dropped.
  long at = L.name_offset(rec.name_address);
  // n stops at 19 while the loop reads on, so the closing zero lands at index 19 at the latest.
  // The end of the image ends the name like a zero byte does.
  std::size_t n = 0;
  for (;;) {
    char c = 0;
    if (copy_from(exe, at++, &c, 1) != 1 || c == 0) break;
    if (n < max_name_length) rec.name[n++] = c;
  }
  rec.name[n] = 0;
}

// The airports must have been read first, as their name_address values are compared here. Returns
// 0, or -3 at the first part not wholly inside the image; the centres before it are then already
// filled.
int read_centres_image(const ExecutableLayout& L, std::span<const std::uint8_t> exe,
                       const PrimaryAirports& airports, Centres& centres) {
  for (int j = 0; j < centre_count; ++j) {
    Centre& c = centres[j];
    // This table runs backwards: centre 0 has its word at +18 and centre 9 at +0.
    if (copy_from(exe, L.centre_name_table + 18 - 2 * j, &c.airport_name_address, 2) != 2) return -3;
    // These 10 bytes are the four bounds and sector_address. They end just before airport_index,
    // so the name address read above is not overwritten.
    if (copy_from(exe, L.centre_table + 10 * j, &c, 10) != 10) return -3;
    // Without a match airport_index keeps the value the caller gave it; if several airports share
    // the address, the last one counts.
    for (int k = 0; k < primary_airport_count; ++k)
      if (airports[k].name_address == c.airport_name_address) c.airport_index = std::int16_t(k);
    if (copy_from(exe, L.sector_offset(c.sector_address), c.sectors, sizeof c.sectors) !=
        sizeof c.sectors)
      return -3;
  }
  return 0;
}

// Names follow each other in airport order with one zero byte each and no padding, so a change in
// one name's length moves all the names after it.
std::vector<std::uint8_t> build_name_area(const PrimaryAirports& airports) {
  std::vector<std::uint8_t> out;
  for (const auto& a : airports) {
    const std::size_t n = name_length(a.name, sizeof a.name);
    out.insert(out.end(), a.name, a.name + n);
    out.push_back(0);
  }
  return out;
}

// Writes the form that read_runway_block reads. Its length is 2 + 15 * entries + 3 * names when
// the counts are not negative.
std::vector<std::uint8_t> build_runway_block(const PrimaryAirport& a) {
  std::vector<std::uint8_t> out;
  const int entries = std::min<int>(a.runway_entry_count, max_runway_entries);
  const int names = std::min<int>(a.runway_name_count, max_runway_names);
  out.push_back(std::uint8_t(entries));
  for (int i = 0; i < entries; ++i) {
    const RunwayEntry& e = a.runway_entries[i];
    put_padded3(out, e.name);
    put16(out, std::uint16_t(e.heading));
    put16(out, e.frequency);
    put16(out, std::uint16_t(e.length_m));
    put16(out, std::uint16_t(e.east));
    put16(out, std::uint16_t(e.north));
    // The spare word is written as zero, whatever the record holds.
    put16(out, 0);
  }
  out.push_back(std::uint8_t(names));
  for (int i = 0; i < names; ++i) put_padded3(out, a.runway_names[i]);
  return out;
}

std::vector<std::uint8_t> build_runway_area(const PrimaryAirports& airports) {
  std::vector<std::uint8_t> out;
  for (const auto& a : airports) {
    const auto b = build_runway_block(a);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// Turns the records into a list of byte patches without touching an image. When the names or
// runway blocks outgrow their areas, the plan carries a result code and no patches; if both do,
// the code is -129.
TablePlan plan_table_patches(const ExecutableLayout& L, const PrimaryAirports& airports,
                             const Centres& centres) {
  TablePlan plan;
  const auto names = build_name_area(airports);
  const auto runways = build_runway_area(airports);
  if (names.size() > L.name_area_size()) plan.result = -128;
  if (runways.size() > L.runway_area_size()) plan.result = -129;
  if (plan.result != 0) return plan;

  auto add = [&](long off, std::vector<std::uint8_t> b, TablePatch::Kind kind) {
    plan.patches.push_back({off, std::move(b), kind});
  };
  std::vector<std::uint8_t> codes;
  for (const auto& a : airports) codes.insert(codes.end(), a.code, a.code + 3);
  add(L.code_table, codes, TablePatch::airport_table);
  add(L.height_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.height; }),
      TablePatch::airport_table);
  add(L.frequency_4_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.frequency_4; }),
      TablePatch::airport_table);
  add(L.frequency_5_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.frequency_5; }),
      TablePatch::airport_table);
  add(L.frequency_1_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.frequency_1; }),
      TablePatch::airport_table);
  add(L.frequency_2_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.frequency_2; }),
      TablePatch::airport_table);
  add(L.frequency_3_table, table_bytes(airports, [](const PrimaryAirport& a) { return a.frequency_3; }),
      TablePatch::airport_table);
  std::vector<std::uint8_t> first, second;
  for (const auto& a : airports) {
    const auto f = bytes_of(&a.first_position, 10), s = bytes_of(&a.second_position, 10);
    first.insert(first.end(), f.begin(), f.end());
    second.insert(second.end(), s.begin(), s.end());
  }
  add(L.first_position_table, first, TablePatch::airport_table);
  add(L.second_position_table, second, TablePatch::airport_table);

  std::vector<std::uint8_t> name_addresses;
  // Each address is the previous one plus the name's length and its zero byte, so after a
  // 6-character name the next starts 7 higher. This must follow the packing in build_name_area
  // exactly.
  std::uint16_t a = L.name_area_address;
  for (int k = 0; k < primary_airport_count; ++k) {
    plan.name_addresses[k] = a;
    put16(name_addresses, a);
    a = std::uint16_t(a + name_length(airports[k].name, sizeof airports[k].name) + 1);
  }
  add(L.name_address_table, name_addresses, TablePatch::airport_table);
  add(L.name_area, names, TablePatch::area);
  add(L.runway_area, runways, TablePatch::area);
  std::vector<std::uint8_t> runway_addresses;
  a = L.runway_area_address;
  // The blocks vary in length, so each is built again to learn where the next one starts in the
  // area.
  for (const auto& ap : airports) {
    put16(runway_addresses, a);
    a = std::uint16_t(a + build_runway_block(ap).size());
  }
  add(L.runway_address_table, runway_addresses, TablePatch::airport_table);

  for (int j = 0; j < centre_count; ++j) {
    const Centre& c = centres[j];
    // A centre refers to its airport by the address of the name, which may just have moved. With a
    // valid index it gets the new address; otherwise the stored one is written back.
    std::uint16_t tie = c.airport_name_address;
    if (c.airport_index >= 0 && c.airport_index < primary_airport_count)
      tie = plan.name_addresses[c.airport_index];
    std::vector<std::uint8_t> t;
    put16(t, tie);
    add(L.centre_name_table + 18 - 2 * j, t, TablePatch::centre);
    add(L.centre_table + 10 * j, bytes_of(&c, 10), TablePatch::centre);
    // The sectors go where the centre's own sector_address points. That address is written
    // unchanged with the 10 bytes above, so the two stay in step.
    add(L.sector_offset(c.sector_address), bytes_of(c.sectors, sizeof c.sectors), TablePatch::centre);
  }
  return plan;
}

bool patches_fit(const std::vector<TablePatch>& patches, std::size_t size) {
  return std::all_of(patches.begin(), patches.end(), [&](const TablePatch& p) {
    // The offset is compared with the size before the subtraction, which would otherwise wrap
    // around. In an image of 100 bytes, 3 bytes at offset 98 are refused and 2 are accepted.
    return p.offset >= 0 && std::size_t(p.offset) <= size && size - std::size_t(p.offset) >= p.bytes.size();
  });
}

bool apply_patches(std::span<std::uint8_t> image, const std::vector<TablePatch>& patches) {
  // All patches are checked before the first is written, so a refusal leaves the image unchanged.
  // Where patches overlap, the later one in the list stands.
  if (!patches_fit(patches, image.size())) return false;
  for (const auto& p : patches) std::copy(p.bytes.begin(), p.bytes.end(), image.begin() + p.offset);
  return true;
}

// The sector blocks start right after the centre table of 10 * 10 bytes, and each takes 4 sectors
// of 10 bytes: centre 2 gets the table's address plus 180.
std::uint16_t default_sector_address(int build, int j) {
  return std::uint16_t(executable_layout(build).centre_table_address + 10 * centre_count + 40 * j);
}

// Builds an image just large enough for the header and the patches, with zeros in the gaps. An
// empty vector means that the plan failed or a patch did not fit.
std::vector<std::uint8_t> make_executable_image(int build, PrimaryAirports& airports,
                                                const Centres& centres) {
  const ExecutableLayout& L = executable_layout(build);
  const TablePlan plan = plan_table_patches(L, airports, centres);
  if (plan.result != 0) return {};
  std::size_t size = executable_header_size;
  // A negative offset adds nothing to the size here; apply_patches then refuses the whole list.
  for (const auto& p : plan.patches)
    if (p.offset >= 0) size = std::max(size, std::size_t(p.offset) + p.bytes.size());
  std::vector<std::uint8_t> image(size, 0);
  const auto header = known_executable_header(build);
  std::copy(header.begin(), header.end(), image.begin());
  if (!apply_patches(image, plan.patches)) return {};
  // The records take over the new name addresses only once the image is complete, so on failure
  // the caller's airports are unchanged.
  for (int k = 0; k < primary_airport_count; ++k) airports[k].name_address = plan.name_addresses[k];
  return image;
}

}  // namespace zav
