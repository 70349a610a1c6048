#!/usr/bin/env bash
# Builds everything and runs every test. Installs the build tools on a fresh Debian machine.
# Before the tests, the sources are checked for their format (clang-format) and after the
# build for clang-tidy's findings (.clang-tidy).
# With --sanitize, the whole suite runs a second time, built by clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, stopping at the first report; with --fuzz, every fuzz target
# then runs for 15 seconds on its seed corpus (fuzz/run.sh). CI (CI set) does both. The
# sanitized build is the fuzz build (build-fuzz): one build serves the second run and the
# fuzz targets. Last, the Windows programs are cross-built and their tests run under wine
# (scripts/windows.sh). The manual page is checked for warnings, and the Debian package is
# made from build/ and tried in a scratch root (scripts/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# node runs the index's page script in a test; headless chromium opens the program's pages;
# libical, Python's icalendar and khal read the calendar files of saves.
bash scripts/install-deps.sh clang-format clang-tidy nodejs chromium \
  pkg-config libical-dev python3-icalendar khal
bash scripts/check-layers.sh
bash scripts/check-platform.sh
bash scripts/check-format.sh
bash scripts/check-manual.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
}

run_suite build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
bash scripts/check-tidy.sh build
bash scripts/package-test.sh build

mode=${1:-}
if [ -n "${CI:-}" ]; then mode=--fuzz; fi
if [ "$mode" = "--sanitize" ] || [ "$mode" = "--fuzz" ]; then
  bash scripts/install-deps.sh clang clang-14 libclang-rt-14-dev  # libFuzzer and the sanitizers
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  CXX=clang++ run_suite build-fuzz -DVORKAL_FUZZ=ON
fi
if [ "$mode" = "--fuzz" ]; then
  bash fuzz/run.sh 15
fi
bash scripts/windows.sh
