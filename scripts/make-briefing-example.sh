#!/usr/bin/env bash
# Remakes the example briefing page of the README, docs/briefing-example.html, and its picture
# docs/briefing-example.png from the demo directory: scripts/make-briefing-example.sh [ZAVTOOL]
# (default: the build tree's). The picture needs Chromium.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
zavtool=${1:-$root/build/src/tool/zavtool}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$zavtool" demo "$tmp/demo" >/dev/null
"$zavtool" briefing XCV XFH --type B737 --payload 30000 --wind 270/40/20000-40000 \
  --dir "$tmp/demo" --html "$root/docs/briefing-example.html"
/usr/bin/python3 "$root/scripts/headless_page.py" screenshot "$root/docs/briefing-example.html" \
  "$tmp/page.png" 900
mv "$tmp/page.png" "$root/docs/briefing-example.png"
echo "docs/briefing-example.html and docs/briefing-example.png remade"
