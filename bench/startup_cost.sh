#!/usr/bin/env bash
# Start-up cost of zavutil on a demo directory: a scripted run that leaves at once. Prints the
# instructions from the start of the process to the first screen (callgrind, up to the first
# wait for a key) and the peak memory of the whole run, with the resource library as built
# (taken from the built-in image) and with a copy of it that has one comment added (parsed).
#   bench/startup_cost.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
zavutil=$build/src/shell/zavutil
zavtool=$build/src/tool/zavtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zavtool" demo "$work/demo" >/dev/null
: >"$work/leave.keys"
cp -r "$root/resources/zavutil" "$work/edited"
echo "# edited" >>"$work/edited/kit.toml"
cd "$work/demo"
export ZAVUTIL_SCRIPT=$work/leave.keys ZAVUTIL_SCREEN=/dev/null
measure() {  # label, resource folder
  export ZAVUTIL_RESOURCES=$2
  if command -v valgrind >/dev/null; then
    # One profile part per wait for a key; part 1 ends at the first screen.
    rm -f "$work"/cg.out*
    valgrind --tool=callgrind --dump-before='zav::kit::EventGet*' \
      --callgrind-out-file="$work/cg.out" "$zavutil" >/dev/null 2>&1
    first=$(sed -n 's/^summary: //p' "$work/cg.out.1")
    echo "$1: instructions to the first screen: $first"
  else
    echo "valgrind is not installed: instruction count skipped"
  fi
  peak=$( { /usr/bin/time -f '%M' "$zavutil" >/dev/null; } 2>&1 | tail -1)
  echo "$1: peak memory of the run: $peak KiB"
}
measure "library as built" "$root/resources/zavutil"
measure "library edited (parsed)" "$work/edited"
