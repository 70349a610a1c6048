#!/usr/bin/env bash
# Builds everything and runs every test. Installs the build tools on a fresh Debian machine.
# With --sanitize, the whole suite runs a second time under AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first report. In CI (CI set), or with --fuzz,
# every fuzz target then runs for 15 seconds on its seed corpus (fuzz/run.sh). Last, the
# Windows programs are cross-built and their tests run under wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-layers.sh
bash scripts/check-platform.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
}

run_suite build
if [ "${1:-}" = "--sanitize" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite build-sanitize -DVORKAL_SANITIZE=ON
fi
if [ -n "${CI:-}" ] || [ "${1:-}" = "--fuzz" ]; then
  bash scripts/install-deps.sh clang-14 libclang-rt-14-dev  # libFuzzer
  bash fuzz/run.sh 15
fi
bash scripts/windows.sh
