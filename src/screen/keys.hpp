// Logical keys the program's screens add to the kit's own (the key map of the resource library
// gives them their physical keys).
#pragma once

namespace zav {

// Opens a screen's second view: the aircraft comparison from the fuel plan, the map from the
// route list (F5).
inline constexpr int view_key = 60;

}  // namespace zav
