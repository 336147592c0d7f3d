#!/usr/bin/env bash
# Builds zavutil and starts it in the current directory (the simulator's directory). Where the
# current directory holds no career file, it starts in the demo directory instead, made once.
# Arguments are passed on: [report destination] [/nff]
# Only the two programs are built, with the build's own progress lines on standard error;
# ZAV_JOBS sets the number of parallel compile jobs (all cores by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZAV_JOBS:-$(nproc)}
"$root/scripts/setup.sh"
echo "zavutil: building zavutil and zavtool in $root/build ($jobs jobs; ZAV_JOBS sets them)..." >&2
started=$(date +%s)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAV_WERROR=ON >/dev/null
if ! cmake --build "$root/build" -j "$jobs" --target zavutil zavtool >&2; then
  echo "zavutil: the build failed; the lines above say why." >&2
  exit 1
fi
echo "zavutil: built in $(( $(date +%s) - started )) s." >&2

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
  echo "zavutil: starting in $PWD." >&2
  exec "$root/build/src/shell/zavutil" "${args[@]}"
fi
echo "zavutil: starting in the demo directory $demo." >&2
# The notice is shown inside the program before its first menu, and again here once it has
# ended, where the full screen no longer hides it.
status=0
ZAVUTIL_NOTICE=$notice "$root/build/src/shell/zavutil" "${args[@]}" || status=$?
echo "zavutil: $notice" >&2
exit "$status"
