#!/usr/bin/env bash
# Builds zavutil and starts it in the current directory (the simulator's directory).
# Arguments are passed on: [report destination] [/nff]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" >/dev/null
exec "$root/build/src/shell/zavutil" "$@"
