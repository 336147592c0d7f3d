#!/usr/bin/env bash
# Installs a built tree into a temporary prefix given only at install time and runs the
# installed programs from there, with no resource folder named: the programs must find their
# files relative to where they are. scripts/check-install.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
prefix=$(mktemp -d /tmp/zavutil-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
unset ZAVUTIL_RESOURCES

for f in bin/zavutil bin/zavtool share/man/man1/zavutil.1 share/man/man1/zavtool.1 \
         share/zavutil/resources/zavutil/kit.toml share/doc/zavutil/zavtool-json.md; do
  [ -e "$prefix/$f" ] || { echo "install: $f is missing" >&2; exit 1; }
done
"$prefix/bin/zavutil" --version
"$prefix/bin/zavtool" --version
sim=$prefix/sim
"$prefix/bin/zavtool" demo "$sim" >/dev/null
"$prefix/bin/zavtool" check "$sim" >/dev/null
printf 'Right Right Down Enter Enter Enter\nDown Down Down Enter Esc Esc "n"\n' >"$prefix/keys.txt"
(cd "$sim" && ZAVUTIL_SCRIPT="$prefix/keys.txt" ZAVUTIL_SCREEN="$prefix/screens.txt" "$prefix/bin/zavutil")
grep -q "Total distance" "$prefix/screens.txt" || { echo "install: the session showed no route" >&2; exit 1; }
echo "install: zavtool demo, zavtool check and a zavutil session ran from $prefix"
