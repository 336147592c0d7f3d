#!/usr/bin/env bash
# Builds zavutil and starts it in the current directory (the simulator's directory). Where the
# current directory holds no career file, it starts in the demo directory instead, made once.
# Arguments are passed on: [report destination] [/nff]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" >/dev/null

has_career() { [ -n "$(find "$1" -maxdepth 1 -type f -iname career.zav 2>/dev/null)" ]; }

args=("$@")
notice=
if ! has_career .; then
  demo=$root/demo
  if ! has_career "$demo"; then
    "$root/build/src/tool/zavtool" demo --force "$demo" >/dev/null
    notice="No career.zav here: made the demo simulator directory $demo. "
  fi
  notice="${notice}zavutil runs in the demo directory $demo."
  # A report file named relative to where the command was given stays there.
  if [ $# -ge 1 ] && [ "${1#/}" = "$1" ]; then
    case "$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')" in
      LPT1 | PRN) ;;
      *) args[0]=$PWD/$1 ;;
    esac
  fi
  cd "$demo"
fi
if [ -z "$notice" ]; then
  exec "$root/build/src/shell/zavutil" "${args[@]}"
fi
# The notice is shown inside the program before its first menu, and again here once it has
# ended, where the full screen no longer hides it.
status=0
ZAVUTIL_NOTICE=$notice "$root/build/src/shell/zavutil" "${args[@]}" || status=$?
echo "zavutil: $notice" >&2
exit "$status"
