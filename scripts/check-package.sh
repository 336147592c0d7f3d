#!/usr/bin/env bash
# Builds the Debian package of a built tree, lists its contents and dependencies and, as root,
# installs it, runs the installed programs and removes it again:
# scripts/check-package.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# An absolute path: apt-get takes a file only when its name holds a "/" from the root or "./".
build=$(cd "${1:-$root/build}" && pwd)
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/zavutil_*.deb | head -1)
echo "package: $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"
[ "$(id -u)" = 0 ] || { echo "package: not root; not installed"; exit 0; }
if dpkg-query -W -f='${Status}' zavutil 2>/dev/null | grep -q "install ok installed"; then
  echo "package: zavutil is already installed here; not installed again"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb" >/dev/null
trap 'dpkg -r zavutil >/dev/null' EXIT
work=$(mktemp -d /tmp/zavutil-deb.XXXXXX)
trap 'dpkg -r zavutil >/dev/null; rm -rf "$work"' EXIT
env -u ZAVUTIL_RESOURCES /usr/bin/zavutil --version
/usr/bin/zavtool demo "$work/sim" >/dev/null
/usr/bin/zavtool check "$work/sim" >/dev/null
(cd "$work/sim" && env -u ZAVUTIL_RESOURCES ZAVUTIL_SCRIPT=/dev/null ZAVUTIL_SCREEN="$work/screens.txt" /usr/bin/zavutil)
grep -q "Career" "$work/screens.txt"
man -w zavutil >/dev/null 2>&1 || [ -e /usr/share/man/man1/zavutil.1 ]
echo "package: installed, ran and removed"
