// Markup escaping and numbers.
#include "briefing/markup.hpp"

#include <cmath>
#include <cstdio>

#include "common/cp437.hpp"

namespace zav {

// Makes text and numbers fit for markup. Names are trimmed and turned into UTF-8 before they are
// escaped; the escaping works byte by byte and passes bytes from 0x80 up unchanged, so multi-byte
// characters stay whole.
std::string markup_escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
          out += "\xEF\xBF\xBD";
        else
          out += c;
    }
  }
  return out;
}

std::string markup_name(std::string_view cp437) {
  while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
  return markup_escape(cp437_to_utf8(std::string(cp437)));
}

std::string markup_number(double v, int decimals) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // A small negative value keeps its sign when it rounds to zero: -0.004 prints as "-0.00". Text
  // made up of nothing but these characters loses the minus.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

}  // namespace zav
