#!/usr/bin/env bash
# Remakes the seed corpora in fuzz/corpus/ from the demo directory: fuzz/make_corpora.sh
# [fuzz-build-dir]. Findings kept as regression cases (fuzz/corpus/*/regress-*) stay.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-fuzz}
cmake --build "$dir" --target make_corpora >/dev/null
find "$root/fuzz/corpus" -type f ! -name 'regress-*' -delete 2>/dev/null || true
"$dir/fuzz/make_corpora" "$root/resources/zavutil" "$root/fuzz/corpus"
