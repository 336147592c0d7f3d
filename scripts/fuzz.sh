#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and runs each on its corpus for a while:
#   scripts/fuzz.sh [SECONDS-EACH [PARALLEL [HARNESS...]]]    (default 20 s, 1 at a time, all)
# Each harness works on a copy of fuzz/corpus/NAME, so the kept corpus does not grow. A crash,
# a broken check, a leak or a timeout fails the run; the input is kept in
# build-fuzz/findings/NAME/ (add it to fuzz/corpus/NAME/ as regress-... once fixed).
# ZAV_FUZZ_BUILD names another build tree.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
parallel=${2:-1}
shift 2 2>/dev/null || shift $# || true
dir=${ZAV_FUZZ_BUILD:-$root/build-fuzz}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped" >&2
  exit 0
fi
cmake -S "$root" -B "$dir" -DZAV_FUZZ=ON -DZAV_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" --target fuzz -j "$(nproc)"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for c in "$root"/fuzz/corpus/*/; do harnesses+=("$(basename "$c")"); done
fi
work=$dir/run
rm -rf "$work"
mkdir -p "$work" "$dir/findings"

run_one() {
  local name=$1 corpus=$work/$1 log=$work/$1.log
  mkdir -p "$corpus" "$dir/findings/$name"
  cp "$root/fuzz/corpus/$name/"* "$corpus/"
  if "$dir/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$dir/findings/$name/" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second' "$log" || echo done)"
  else
    echo "fuzz_$name: FINDING (log $log, input in $dir/findings/$name/)"
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$log" || tail -5 "$log"
    return 1
  fi
}

failed=0
pids=()
for h in "${harnesses[@]}"; do
  run_one "$h" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
total=$(grep -ho 'Done [0-9]* runs' "$work"/*.log 2>/dev/null | awk '{s += $2} END {print s + 0}')
echo "fuzz: ${#harnesses[@]} harnesses, $total executions in all"
exit $failed
