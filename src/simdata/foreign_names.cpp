// Rewriting the string file's airport names in place in its image.
#include "simdata/foreign_names.hpp"

#include <algorithm>
#include <cstring>

#include "common/le.hpp"

namespace zav {
namespace {

// Handles images made of a length word at offset 0, the table end at offset 4, a table of 16-bit
// string offsets and then the strings. rewrite_foreign_image checks the length, table and airport
// entries, then cuts and appends names in a copy that replaces the image only on success.
// make_foreign_file builds an image of the same layout from nothing.
constexpr std::uint16_t not_a_string = 0xFF00;  // entries from here on are not offsets

}  // namespace

int rewrite_foreign_image(std::vector<std::uint8_t>& image, const PrimaryAirports& airports) {
  if (image.size() < 6 || get_u16(image.data()) != image.size()) return -1;
  const std::size_t table_end = get_u16(image.data() + 4);
  const std::size_t airport_end = foreign_airport_entries + 2 * primary_airport_count;
  if (table_end < airport_end || table_end > image.size()) return -1;
  for (int k = 0; k < primary_airport_count; ++k) {
    const std::size_t c = get_u16(image.data() + foreign_airport_entries + 2 * k);
    if (c < table_end || c > image.size()) return -1;
  }

  std::vector<std::uint8_t> img = image;
  for (int k = 0; k < primary_airport_count; ++k) {
    const std::size_t slot = foreign_airport_entries + 2 * k;
    // Read from the copy, since earlier rounds have moved strings and their entries.
    const std::uint16_t c = get_u16(img.data() + slot);
    std::uint32_t d = not_a_string;
    // The end of the old string is taken as the lowest table offset above it. With c = 300 and
    // entries 310 and 325, d is 310; ten bytes go and the entries become 300 and 315.
    for (std::size_t e = foreign_table_start; e + 1 < table_end; e += 2) {
      const std::uint16_t v = get_u16(img.data() + e);
      if (v > c && v < d && v <= img.size()) d = v;
    }
    if (d < not_a_string) {
      img.erase(img.begin() + c, img.begin() + d);
      const std::uint16_t shift = std::uint16_t(d - c);
      for (std::size_t e = foreign_table_start; e + 1 < table_end; e += 2) {
        const std::uint16_t v = get_u16(img.data() + e);
        if (v > c && v < not_a_string) put_u16(img.data() + e, std::uint16_t(v - shift));
      }
    } else if (c < img.size()) {
      img.resize(c);
    }
    const PrimaryAirport& a = airports[k];
    const std::size_t n = std::min<std::size_t>(strnlen(a.foreign_name, sizeof a.foreign_name),
                                                max_name_length);
    // The total, terminator included, must fit the 16-bit length word.
    if (img.size() + n + 1 > 0xFFFF) return -1;
    put_u16(img.data() + slot, std::uint16_t(img.size()));
    img.insert(img.end(), a.foreign_name, a.foreign_name + n);
    img.push_back(0);
  }
  put_u16(img.data(), std::uint16_t(img.size()));
  image = std::move(img);
  return 0;
}

std::vector<std::uint8_t> make_foreign_file(const std::array<std::string, primary_airport_count>& names,
                                            std::span<const std::string> other) {
  const std::size_t table_end = foreign_airport_entries + 2 * primary_airport_count;
  std::vector<std::uint8_t> img(table_end, 0);
  const std::size_t room = (foreign_airport_entries - foreign_table_start) / 2;
  auto append = [&](std::size_t slot, const std::string& s, std::size_t cap = SIZE_MAX) {
    // The offset is taken before the bytes are added: the first string starts at 288, and after
    // "AB" and its zero the next starts at 291.
    put_u16(img.data() + slot, std::uint16_t(img.size()));
    const std::size_t n = std::min(s.size(), cap);
    img.insert(img.end(), s.begin(), s.begin() + n);
    img.push_back(0);
  };
  std::size_t slot = foreign_table_start;
  for (std::size_t i = 0; i < other.size() && i < room; ++i, slot += 2) append(slot, other[i]);
  // Unused entries lie above not_a_string, so a rewrite neither takes them for a string's end nor
  // shifts them.
  for (; slot < foreign_airport_entries; slot += 2) put_u16(img.data() + slot, 0xFFFF);
  for (int k = 0; k < primary_airport_count; ++k) append(foreign_airport_entries + 2 * k, names[k], max_name_length);
  put_u16(img.data(), std::uint16_t(img.size()));
  put_u16(img.data() + 4, std::uint16_t(table_end));
  return img;
}

}  // namespace zav
