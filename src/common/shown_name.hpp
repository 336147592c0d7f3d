// Text read from a file (a name in a journal, a file name, an airport name) made safe to print
// on a terminal: control characters cannot reach it as commands.
#pragma once
#include <string>
#include <string_view>

namespace zav {

// `text` with every control character (C0, DEL, C1) and every byte that is not part of valid
// UTF-8 written as \xNN; everything else as it is.
std::string shown_name(std::string_view text);

}  // namespace zav
