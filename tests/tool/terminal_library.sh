#!/bin/sh
# zavtool runs where there is no terminal library: `ldd` of zavtool shows none. zavutil, which
# draws the screens, shows one, so the check sees a terminal library where there is one.
# tests/tool/terminal_library.sh ZAVTOOL ZAVUTIL
set -u
pattern='lib(ncurses|tinfo)'
tool=$(ldd "$1") || { echo "ldd could not read $1" >&2; exit 1; }
shell=$(ldd "$2") || { echo "ldd could not read $2" >&2; exit 1; }
if printf '%s\n' "$tool" | grep -E "$pattern"; then
  echo "zavtool links the terminal library" >&2
  exit 1
fi
if ! printf '%s\n' "$shell" | grep -qE "$pattern"; then
  echo "zavutil shows no terminal library either: the check would not see one" >&2
  exit 1
fi
echo "zavtool links no terminal library; zavutil links $(printf '%s\n' "$shell" | grep -oE "${pattern}[^ ]*" | head -1)"
