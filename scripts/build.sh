#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [build-dir] [cmake options...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/scripts/setup.sh"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAV_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
