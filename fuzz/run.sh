#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20) on a copy
# of its seed corpus in fuzz/corpus/<target>. Stops at the first crash, leaving the input
# that caused it in build-fuzz/crashes/. Usage: bash fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    [ -f "fuzz/${name}_fuzzer.cc" ] && targets+=("$name")
  done
fi

build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -DVORKAL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes"
for name in "${targets[@]}"; do
  corpus="$PWD/$build/corpus/$name"  # absolute: the targets change their directory
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  options=(-max_total_time="$seconds" -timeout=20 -max_len=4096 -print_final_stats=1
           -artifact_prefix="$PWD/$build/crashes/$name-")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="$PWD/fuzz/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  # The targets work in temporary directories; a RAM disk spares the disk their files.
  TMPDIR=${FUZZ_TMPDIR:-/dev/shm} "$build/fuzz/fuzz_$name" "${options[@]}" "$corpus" \
    >"$build/$name.log" 2>&1 || {
    tail -n 60 "$build/$name.log"
    echo "fuzz: $name failed; the input is in $build/crashes/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" | tr '\n' ' '
  echo
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a failure"
