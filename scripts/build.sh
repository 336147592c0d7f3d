#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [build-dir] [cmake options...]
# ZAV_JOBS sets the number of parallel compile jobs (all cores by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/scripts/setup.sh"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAV_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "${ZAV_JOBS:-$(nproc)}"
