// The kit's input event and the logical key codes that screens work with.
#pragma once
#include <cstdint>
#include <string>

namespace zav::kit {

// Event kinds, as EventGet returns them.
inline constexpr int kEventChar = 2;   // a printable character
inline constexpr int kEventKey = 3;    // a logical key
inline constexpr int kEventMouse = 4;  // a mouse button

// Logical key codes. The key map of the resource library says which physical keys give them.
namespace key {
inline constexpr int Leave = 0;      // Esc: leave, abandon
inline constexpr int Enter = 1;      // next field, choose, open
inline constexpr int Accept = 2;     // accept the form
inline constexpr int Back = 3;       // remove the character before the cursor / last type-ahead
inline constexpr int Delete = 4;     // delete the character under the cursor
inline constexpr int InsertRow = 5;  // insert a row / add a list entry
inline constexpr int DeleteRow = 6;  // delete a row / the marked list entries
inline constexpr int Mark = 7;       // mark or unmark the current row or entry
inline constexpr int Help = 8;       // show the keys of the screen
inline constexpr int Exit = 9;       // the exit key (asks, then ends the program)
inline constexpr int Next = 10;      // next field; switch list
inline constexpr int Nothing = 11;
inline constexpr int Up = 12;
inline constexpr int Down = 13;
inline constexpr int Left = 14;
inline constexpr int Right = 15;  // also: switch list
inline constexpr int First = 16;
inline constexpr int Last = 17;
inline constexpr int PageUp = 20;
inline constexpr int PageDown = 21;
inline constexpr int Previous = 58;  // previous field; switch list
inline constexpr int Edit = 59;      // the field's edit procedure
}  // namespace key

struct Event {
  int kind = kEventKey;
  int code = key::Nothing;  // kind 3: logical code; kind 2: the character (CP437)
  int button = 0;           // kind 4: 1 left, 2 right, 0 none
  int row = 0, col = 0;     // kind 4: absolute screen position
};

// What a backend delivers before the key map is applied.
struct RawInput {
  enum Kind { None, Key, Char, Mouse, Logical, End } kind = None;
  std::string key;  // Key: a physical key name as the key map knows it ("Up", "F10", "Ctrl-X")
  int value = 0;    // Char: CP437 byte; Logical: a logical code
  int button = 0, row = 0, col = 0;
};

}  // namespace zav::kit
