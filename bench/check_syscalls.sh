#!/usr/bin/env bash
# System calls of `zavtool check` on a demo directory, counted with strace.
#   bench/check_syscalls.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
zavtool=$build/src/tool/zavtool
if ! command -v strace >/dev/null; then
  echo "strace is not installed: system calls not counted"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zavtool" demo "$work/demo" >/dev/null
# A file changed in the last few milliseconds is read again rather than trusted from memory (its
# time stamp could still change within the same tick); the count is of a settled directory.
sleep 0.2
strace -f -c -o "$work/counts" "$zavtool" check "$work/demo" >/dev/null
# The calls that work on files and directories, then the total ("calls" is the fourth column).
awk '$NF ~ /^(openat|newfstatat|statx|getdents64|read|lseek|close|fcntl|fstat)$/ { printf "%-12s %6d\n", $NF, $4 }
     $NF == "total" { printf "%-12s %6d\n", "total", $4 }' "$work/counts"
