// Code page 437, the character set of the simulator's files: each byte as the Unicode character
// the screen draws for it, and text turned into UTF-8 for output outside the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

char32_t cp437_to_unicode(std::uint8_t ch);  // 0 is drawn as a blank, 1-31 as their symbols
std::uint8_t unicode_to_cp437(char32_t u);   // 0 when code page 437 has no such character
void append_utf8(std::string& out, char32_t u);
// Every byte of `text` as the screen shows it, in UTF-8 (always valid UTF-8).
std::string cp437_to_utf8(std::string_view text);

}  // namespace zav
