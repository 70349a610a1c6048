#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources of src/ and tools/, in parallel, with the
# compile commands of the build directory given (default build/, configured with
# CMAKE_EXPORT_COMPILE_COMMANDS). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# The POSIX build compiles no *_windows.cc file, so there are no commands to check it with.
git ls-files 'src/*.cc' 'tools/*.cc' | grep -v '_windows\.cc$' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
