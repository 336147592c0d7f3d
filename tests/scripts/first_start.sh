#!/usr/bin/env bash
# A newcomer's first start: scripts/run.sh in a fresh clone, in a real terminal (tmux). The
# build's progress and a line saying what comes next must reach the terminal before the program
# takes the screen, and the program must then show its first screen on the demo directory. It
# builds a whole clone, so it runs only with ZAV_FIRST_START_TEST=1 (.ci/run sets it) and is
# skipped with a message elsewhere: tests/scripts/first_start.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${ZAV_FIRST_START_TEST:-}" != 1 ]; then
  echo "first start test: skipped (it builds a fresh clone: set ZAV_FIRST_START_TEST=1)"
  exit 0
fi
command -v tmux >/dev/null || { echo "first start test: tmux is missing" >&2; exit 1; }

work=$(mktemp -d /tmp/zavutil-first.XXXXXX)
session=zav-first-$$
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
git clone -q "$root" "$work/zavutil"
mkdir "$work/elsewhere"
log=$work/terminal.log

# The terminal's output is recorded from before the command is typed, so nothing the script
# prints is missed by the alternate screen that the program switches to.
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work/elsewhere" "bash --norc --noprofile"
tmux pipe-pane -t "$session" -o "cat >> '$log'"
tmux send-keys -t "$session" "$work/zavutil/scripts/run.sh" Enter

fail() { echo "first start test: $*" >&2; tmux capture-pane -p -t "$session" >&2 || true; exit 1; }
wait_for() {  # pattern, seconds
  local deadline=$(( $(date +%s) + $2 ))
  until tmux capture-pane -p -t "$session" | grep -q "$1"; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "no \"$1\" on the screen within $2 s"
    sleep 1
  done
}
wait_for "zavutil runs in the demo" 1500

progress=$(grep -an -m1 'Building CXX\|Linking CXX' "$log" | cut -d: -f1) ||
  fail "no build progress reached the terminal"
next=$(grep -an -m1 'zavutil: starting in the demo directory' "$log" | cut -d: -f1) ||
  fail "the script did not say what it does next"
built=$(grep -an -m1 'zavutil: built in [0-9]* s\.' "$log" | cut -d: -f1) ||
  fail "the build's time was not shown"
[ "$progress" -lt "$built" ] && [ "$built" -lt "$next" ] || fail "progress, time and next step out of order"
# Only the two programs are built on the way to the first screen.
[ ! -e "$work/zavutil/build/tests" ] || ! find "$work/zavutil/build/tests" -name '*_tests' -type f | grep -q . ||
  fail "the test programs were built too"

tmux send-keys -t "$session" C-x
wait_for "Leave zavutil" 10
echo "first start test: passed"
