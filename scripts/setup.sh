#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zavutil need.
# As root every missing package is installed. Otherwise a missing build package stops the
# build with the one line to run, and a missing optional one is only named: the tests that
# need it are skipped with a message.
set -eu
required=(cmake g++ make pkg-config libncurses-dev libtomlplusplus-dev libgtest-dev libgmock-dev
          libcli11-dev nlohmann-json3-dev libbenchmark-dev tmux)
optional=(clang              # the fuzz harnesses
          dpkg-dev file      # the Debian package and its check
          chromium poppler-utils  # the briefing page's PDF and its browser test
          python3-gpxpy)     # reads back the GPX export in its test
missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t need < <(missing "${required[@]}")
mapfile -t want < <(missing "${optional[@]}")
[ ${#need[@]} -eq 0 ] && [ ${#want[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null || true
  apt-get install -y -q "${need[@]}" "${want[@]}" >/dev/null
elif [ ${#need[@]} -gt 0 ]; then
  echo "zavutil needs some packages. Please run:" >&2
  echo "  sudo apt-get install ${need[*]} ${want[*]}" >&2
  exit 1
else
  echo "note: some tests are skipped without: ${want[*]} (sudo apt-get install ${want[*]})" >&2
fi
