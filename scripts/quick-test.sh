#!/usr/bin/env bash
# The inner loop while changing the program: builds the test program in build/ and runs the
# unit and flow tests (ctest labels "unit" and "flow"). No package installation, no
# end-to-end runs, no kill test, no sanitizers: scripts/test.sh runs those.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs" --target vorkal_tests
cd build
ctest -L 'unit|flow' -j"$jobs" --output-on-failure
