#!/usr/bin/env bash
# Printing through a real spooler: CUPS with a PDF queue as the default destination. zavutil,
# started without a report destination, prints a route report and a flight plan from a key
# script; both must come out of the queue as PDF files with pages. It installs CUPS and starts
# cupsd itself, so it runs only as root with ZAV_PRINT_TEST=1 (.ci/run sets it) and is skipped
# with a message elsewhere: tests/print/cups_print.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)  # absolute: the program runs from another directory
if [ "$(id -u)" != 0 ] || [ "${ZAV_PRINT_TEST:-}" != 1 ]; then
  echo "print test: skipped (it installs and starts CUPS: run as root with ZAV_PRINT_TEST=1)"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
packages=(cups cups-bsd printer-driver-cups-pdf poppler-utils)
if ! apt-get install -y -q "${packages[@]}" >/dev/null 2>&1; then
  apt-get update -q >/dev/null
  apt-get install -y -q "${packages[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/zavutil-print.XXXXXX)
pdf=$work/pdf
mkdir -p "$pdf"
chmod 1777 "$work" "$pdf"
cupsd_pid=
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  [ -n "${ZAV_PRINT_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The PDF printer writes every job into our folder, the job number in each name (the jobs
# have the same title).
sed -i -e "s|^#\?Out .*|Out $pdf|" -e "s|^#\?AnonDirName .*|AnonDirName $pdf|" \
  -e "s|^#\?Label .*|Label 2|" /etc/cups/cups-pdf.conf

running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  /usr/sbin/cupsd -f &
  cupsd_pid=$!
  for _ in $(seq 100); do running && break; sleep 0.1; done
fi
running || { echo "print test: cupsd did not start" >&2; exit 1; }
if ! lpstat -v PDF >/dev/null 2>&1; then
  model=$(lpinfo -m | awk '/CUPS-PDF/ {print $1; exit}')
  lpadmin -p PDF -E -v cups-pdf:/ -m "$model"
fi
cupsenable PDF
cupsaccept PDF
# Jobs an earlier run left in the queue would land among ours.
cancel -a -x PDF 2>/dev/null || true
lpadmin -d PDF
lpstat -d

sim=$work/sim
"$build/src/tool/zavtool" demo "$sim" >/dev/null
cat >"$work/keys.txt" <<'KEYS'
# Plan assignment 1, list its route and print the report, plan the fuel and print the plan (a
# submenu opens on the entry last chosen; Enter closes the notice of what the plan took over and
# the notice of where a report went).
Right Right Down Enter Enter Enter
Down Down Down Enter Esc Esc "y" Enter
Down Down Enter Esc "y" Enter
KEYS
# No report destination: reports go to LPT1, the default printer of the spooler.
(cd "$sim" && ZAVUTIL_RESOURCES="$root/resources/zavutil" ZAVUTIL_SCRIPT="$work/keys.txt" \
  ZAVUTIL_SCREEN="$work/screens.txt" "$build/src/shell/zavutil")
grep -q "Print the route report?" "$work/screens.txt"
grep -q "Print the flight plan?" "$work/screens.txt"

for _ in $(seq 600); do
  [ "$(find "$pdf" -name '*.pdf' | wc -l)" -ge 2 ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break
  sleep 0.1
done
mapfile -t files < <(find "$pdf" -name '*.pdf' | sort)
if [ ${#files[@]} -ne 2 ]; then
  echo "print test: expected 2 PDF files from the queue, found ${#files[@]}" >&2
  lpstat -W completed -o >&2 || true
  exit 1
fi
for f in "${files[@]}"; do
  pages=$(pdfinfo "$f" | awk '/^Pages:/ {print $2}')
  echo "print test: $(basename "$f"): $pages page(s)"
  [ "${pages:-0}" -ge 1 ] || { echo "print test: $f has no pages" >&2; exit 1; }
done
# Where the text filter's fonts extract, the reports are told apart by what they say.
text=$(for f in "${files[@]}"; do pdftotext "$f" - 2>/dev/null || true; done)
if printf '%s' "$text" | grep -q '[A-Za-z]\{3\}'; then
  printf '%s' "$text" | grep -q "XCV" || { echo "print test: no route in the printed text" >&2; exit 1; }
  echo "print test: the printed text names the route's airports"
fi
echo "print test: the route report and the flight plan went through CUPS"
