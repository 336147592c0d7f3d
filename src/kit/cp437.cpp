// Code page 437 to Unicode and back, for drawing and for typed characters.
#include <array>
#include <string>
#include <string_view>

#include "common/cp437.hpp"
#include "kit/screen.hpp"

namespace zav::kit {

char32_t Cp437ToUnicode(std::uint8_t ch) { return zav::cp437_to_unicode(ch); }

std::uint8_t UnicodeToCp437(char32_t u) { return zav::unicode_to_cp437(u); }

// Every pass takes at least one byte and appends exactly one, so the result never outgrows the
// reserved size.
std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += char(b);
      ++i;
      continue;
    }
    // Bytes 0x80 to 0xBF cannot start a character and get -1. For C3 A9, extra is 1 and 0x03 << 6
    // | 0x29 gives U+00E9.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    char32_t u = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : (b & 0x1F);
    bool ok = extra > 0 && i + std::size_t(extra) < text.size() + 1;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + std::size_t(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      u = (u << 6) | (c & 0x3F);
    }
    // Zero means no equivalent here; a real NUL byte has already been copied by the ASCII branch.
    const std::uint8_t cp = ok ? UnicodeToCp437(u) : 0;
    out += cp ? char(cp) : '?';
    // A failed sequence gives up only its first byte, so E2 followed by "A" becomes "?A".
    i += ok ? std::size_t(extra) + 1 : 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t u) { zav::append_utf8(out, u); }

}  // namespace zav::kit
