// Text for HTML and SVG: every name from the data files goes through here, so a character that
// means something in markup is always written as text, and code page 437 becomes UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace zav {

// `utf8` with &, <, >, " and ' written as references; control characters other than tab and
// line feed become U+FFFD, which XML cannot hold as they are.
std::string markup_escape(std::string_view utf8);
// A name from the files (CP437 bytes, trailing blanks dropped) as escaped UTF-8.
std::string markup_name(std::string_view cp437);
// A number for an attribute: fixed with `decimals` places, never "-0", "nan" or "inf" (0).
std::string markup_number(double v, int decimals = 2);

}  // namespace zav
