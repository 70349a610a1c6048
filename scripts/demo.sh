#!/usr/bin/env bash
# Builds the program and starts it in a ready demo directory (demo/, not committed): the
# program under a site name, convertcp and the word-index program beside it, a sample table
# and a local advertisement page, so that every start-up check passes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vorkal_free_01_007 convertcp wordmill_index

mkdir -p demo
cp build/vorkal_free_01_007 demo/www.example.com
cp build/convertcp demo/convertcp
cp build/wordmill_index demo/wordmill_index
[ -f demo/plan.csv ] || cp scripts/demo/plan.csv demo/plan.csv
cp scripts/demo/oglasi.htm demo/oglasi.htm
export VORKAL_AD_URL="file://$PWD/demo/oglasi.htm"
cd demo
exec ./www.example.com
