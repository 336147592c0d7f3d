#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zavutil need (clang for
# the fuzz harnesses, dpkg-dev and file for the Debian package, chromium and poppler-utils for
# the briefing page's PDF and its test).
# As root the missing ones are installed; otherwise the one line to run is printed.
set -eu
packages=(cmake g++ make pkg-config libncurses-dev libtomlplusplus-dev libgtest-dev libgmock-dev
          libcli11-dev nlohmann-json3-dev libbenchmark-dev tmux clang dpkg-dev file chromium
          poppler-utils)
packages+=(python3-gpxpy)  # reads back the GPX export in its test
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null || true
  apt-get install -y -q "${missing[@]}" >/dev/null
else
  echo "zavutil needs some packages. Please run:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
