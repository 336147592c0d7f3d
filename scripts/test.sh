#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize: the same tests under ASan and UBSan.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir=$root/build-sanitize
  "$root/scripts/build.sh" "$dir" -DZAV_SANITIZE=ON -DZAV_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=$root/build
  "$root/scripts/build.sh" "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
