#!/usr/bin/env bash
# Indexes the same generated row pages with wordmill_index and with pagefind, side by side,
# and prints each one's time and peak memory and the ratio of the times.
#
#   bash bench/wordmill_vs_pagefind.sh [PAGES] [WORK_DIR]
#
# PAGES defaults to 10000; WORK_DIR (default /tmp/wordmill_bench) receives the pages, both
# outputs, and pagefind, installed there from npm for the comparison only (never into the
# project). Set WORDMILL to a built wordmill_index to skip the release build, PAGEFIND to
# use a pagefind already installed; SKIP_PAGEFIND=1 times
# wordmill_index alone (for the runs on 100,000 pages). Both tools run RUNS times (default 1),
# alternately; the medians are printed.
set -euo pipefail

pages=${1:-10000}
work=${2:-/tmp/wordmill_bench}
runs=${RUNS:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
corpus="$work/pages_$pages/wordmill"

mkdir -p "$work"
if [[ ! -f "$corpus/htm_in/.complete" ]]; then
  rm -rf "$corpus"
  python3 "$source_dir/bench/make_pages.py" "$corpus/htm_in" "$pages"
  touch "$corpus/htm_in/.complete"
fi

if [[ -z "${WORDMILL:-}" ]]; then
  cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/build" --target wordmill_index -j2 >/dev/null
  WORDMILL="$work/build/wordmill_index"
fi
cp "$WORDMILL" "$corpus/zez.www.example.com"

if [[ -z "${SKIP_PAGEFIND:-}" && -z "${PAGEFIND:-}" ]]; then
  PAGEFIND="$work/npm/node_modules/.bin/pagefind"
  if [[ ! -x "$PAGEFIND" ]]; then
    mkdir -p "$work/npm"
    (cd "$work/npm" && npm install --no-save --silent pagefind >/dev/null)
  fi
fi

# Prints "seconds peak-MB" of one run of the command.
measure() {
  local report="$work/time.txt"
  /usr/bin/time -o "$report" -f "%e %M" "$@" >/dev/null 2>&1
  awk '{ printf "%s %.1f\n", $1, $2 / 1024 }' "$report"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

wm_times=() wm_mem=() pf_times=() pf_mem=()
for ((run = 1; run <= runs; ++run)); do
  # Both start from no output: removing a previous htm_out is not indexing.
  rm -rf "$corpus/htm_out"
  sync
  read -r t m < <(cd "$corpus" && measure ./zez.www.example.com)
  wm_times+=("$t") wm_mem+=("$m")
  if [[ -z "${SKIP_PAGEFIND:-}" ]]; then
    rm -rf "$work/pagefind_out"
    sync
    read -r t m < <(measure "$PAGEFIND" --site "$corpus/htm_in" --glob '**/*.htm' \
                      --output-path "$work/pagefind_out")
    pf_times+=("$t") pf_mem+=("$m")
  fi
done

input_mb=$(du -sm "$corpus/htm_in" | cut -f1)
wm_t=$(printf '%s\n' "${wm_times[@]}" | median)
wm_m=$(printf '%s\n' "${wm_mem[@]}" | median)
echo "pages: $pages ($input_mb MB of HTML), runs: $runs"
echo "wordmill_index: $wm_t s, peak $wm_m MB, $(find "$corpus/htm_out" -type f | wc -l) files"
if [[ -z "${SKIP_PAGEFIND:-}" ]]; then
  pf_t=$(printf '%s\n' "${pf_times[@]}" | median)
  pf_m=$(printf '%s\n' "${pf_mem[@]}" | median)
  echo "pagefind:       $pf_t s, peak $pf_m MB"
  awk -v a="$wm_t" -v b="$pf_t" 'BEGIN { printf "time ratio wordmill/pagefind: %.2f (goal <= 0.33)\n", a / b }'
fi
