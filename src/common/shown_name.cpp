// Escaping for the terminal.
#include "common/shown_name.hpp"

#include <cstdio>

namespace zav {
namespace {

// The length of the UTF-8 sequence of a printable character starting at `s[i]`, 0 when there
// is none (a control character or a byte out of place).
std::size_t printable_length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  if (c >= 0x20 && c < 0x7f) return 1;
  std::size_t n = 0;
  unsigned cp = 0;
  if (c >= 0xc2 && c <= 0xdf) n = 2, cp = c & 0x1f;
  else if (c >= 0xe0 && c <= 0xef) n = 3, cp = c & 0x0f;
  else if (c >= 0xf0 && c <= 0xf4) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  if (cp >= 0x80 && cp <= 0x9f) return 0;  // C1 controls
  return n;
}

}  // namespace

std::string shown_name(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = printable_length(text, i)) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02X", unsigned(static_cast<unsigned char>(text[i])));
    out += b;
    ++i;
  }
  return out;
}

}  // namespace zav
