#!/usr/bin/env bash
# Installs the Debian package on a clean Debian system and runs it there: a minimal bookworm is
# made with debootstrap in a folder, the package of a built tree is installed in it with apt-get
# (so its declared dependencies are what brings in the libraries), and the installed programs
# are run: zavutil --version, zavtool demo, zavtool check and a scripted zavutil session.
#   scripts/check-package-clean.sh [build-dir [system-dir]]
# Run by hand, as root, with a Debian mirror in reach (ZAV_MIRROR, deb.debian.org by default).
# The system folder (build-clean-system/ by default) is made once and kept; the package and
# everything it brought in are removed again at the end, so the next run starts clean too.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
system=${2:-$root/build-clean-system}
mirror=${ZAV_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" = 0 ] || { echo "clean install: run as root (debootstrap and chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "clean install: apt-get install debootstrap" >&2; exit 1; }

# The marker is written only once debootstrap has finished, so a half-made system is not used.
marker=$system/.zavutil-clean-system
if [ ! -e "$marker" ]; then
  if [ -d "$system" ] && [ -n "$(ls -A "$system")" ]; then
    echo "clean install: $system is not a system this script made; remove it or name another" >&2
    exit 1
  fi
  echo "clean install: making a minimal bookworm in $system"
  debootstrap --variant=minbase bookworm "$system" "$mirror" >"$system.debootstrap.log" 2>&1 ||
    { echo "clean install: debootstrap failed (log $system.debootstrap.log)" >&2; exit 1; }
  touch "$marker"
fi
in_system() { chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
                LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "$@"; }
if in_system dpkg-query -W -f='${Status}' zavutil 2>/dev/null | grep -q "ok installed"; then
  echo "clean install: zavutil is already installed in $system; not a clean system" >&2
  exit 1
fi

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/zavutil_*.deb | head -1)
echo "clean install: package $(basename "$deb")"
echo "clean install: depends: $(dpkg-deb --field "$deb" Depends)"

mount -t proc proc "$system/proc"
work=$system/tmp/zavutil-check
cleanup() {
  in_system apt-get purge -y -q zavutil >/dev/null 2>&1 || true
  in_system apt-get autoremove --purge -y -q >/dev/null 2>&1 || true
  rm -rf "$work"
  umount "$system/proc"
}
trap cleanup EXIT
rm -rf "$work"
mkdir -p "$work"
cp "$deb" "$work/"

in_system apt-get update -q >/dev/null
before=$(in_system dpkg-query -W -f='${Package}\n' | sort)
in_system apt-get install -y -q --no-install-recommends "/tmp/zavutil-check/$(basename "$deb")" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
added=$(comm -13 <(echo "$before") <(in_system dpkg-query -W -f='${Package}\n' | sort) | tr '\n' ' ')
echo "clean install: installed, with: $added"

in_system /usr/bin/zavutil --version
in_system /usr/bin/zavtool --version
in_system /usr/bin/zavtool demo /tmp/zavutil-check/sim
in_system /usr/bin/zavtool check /tmp/zavutil-check/sim
printf 'Right Right Down Enter Enter Enter\nDown Down Down Enter Esc Esc "n"\n' >"$work/keys.txt"
in_system /bin/sh -c 'cd /tmp/zavutil-check/sim &&
  ZAVUTIL_SCRIPT=/tmp/zavutil-check/keys.txt ZAVUTIL_SCREEN=/tmp/zavutil-check/screens.txt \
  /usr/bin/zavutil'
grep -q "Total distance" "$work/screens.txt" ||
  { echo "clean install: the session showed no route" >&2; exit 1; }
echo "clean install: the scripted session showed $(grep -c '' "$work/screens.txt") screen lines"
in_system man -w zavutil >/dev/null 2>&1 || [ -e "$system/usr/share/man/man1/zavutil.1.gz" ] ||
  [ -e "$system/usr/share/man/man1/zavutil.1" ] || { echo "clean install: no man page" >&2; exit 1; }
echo "clean install: zavutil ran on a clean bookworm; the package is removed again"
