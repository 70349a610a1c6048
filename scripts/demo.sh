#!/usr/bin/env bash
# Builds the program and starts it in a ready demo directory (demo/, not committed): the
# program under a site name, convertcp and the word-index program beside it, a sample table
# and a local advertisement page, so that every start-up check passes. When the built programs
# are newer than every source, nothing is checked, configured or built again, so a second
# start shows its first screen at once.
# VORKAL_DEMO_DIR names another demo directory; VORKAL_DEMO_BUILD a build tree whose programs
# are used as they are, without a build (the README's session test lays out a fresh demo so).
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${VORKAL_DEMO_DIR:-demo}

programs=(vorkal_free_01_007 convertcp wordmill_index)
build=build
# Marks the sources that the last build of the programs saw: made before the build, kept after
# it succeeded.
stamp=build/demo-built.stamp

built_and_current() {
  for program in "${programs[@]}"; do
    [ -x "build/$program" ] || return 1
  done
  [ -f "$stamp" ] && [ -z "$(find src tools cmake CMakeLists.txt -newer "$stamp" -print -quit)" ]
}

if [ -n "${VORKAL_DEMO_BUILD:-}" ]; then
  build=$VORKAL_DEMO_BUILD
elif ! built_and_current; then
  bash scripts/install-deps.sh
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  touch "$stamp.new"
  cmake --build build -j "$(nproc)" --target "${programs[@]}"
  mv "$stamp.new" "$stamp"
fi

mkdir -p "$demo"
# A copy is made only when the build is newer than the demo's.
cp -u "$build/vorkal_free_01_007" "$demo/www.example.com"
cp -u "$build/convertcp" "$demo/convertcp"
cp -u "$build/wordmill_index" "$demo/wordmill_index"
[ -f "$demo/plan.csv" ] || cp scripts/demo/plan.csv "$demo/plan.csv"
cp scripts/demo/oglasi.htm "$demo/oglasi.htm"
cd "$demo"
export VORKAL_AD_URL="file://$PWD/oglasi.htm"
exec ./www.example.com
