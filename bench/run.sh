#!/usr/bin/env bash
# Builds the release program and the benchmarks, then runs every scenario on a generated
# table of 1,000,000 rows and prints the table of timings, baselines, ratios and peak memory.
# Options go to bench/scenarios.py (--rows N, --runs N, --work DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh libbenchmark-dev python3
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVORKAL_BENCH=ON >/dev/null
cmake --build build-release -j "$(nproc)" --target vorkal_free_01_007 convertcp make_table \
  vorkal_bench
python3 bench/scenarios.py --build build-release "$@"
