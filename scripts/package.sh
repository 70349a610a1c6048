#!/usr/bin/env bash
# Makes the Debian package (vorkal_<version>_<arch>.deb) from a build of what it ships only:
# the three programs and the manual page, configured without the test suite and built with
# every core of the machine. The build tree is build-package/ unless one is named; a tree
# configured with the tests (the test command's build/) packages the same files.
# Prints the package's path; `apt install ./<that path>` installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

bash scripts/install-deps.sh dpkg-dev >&2

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORKAL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target vorkal_free_01_007 convertcp wordmill_index >&2
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
debs=("$build"/package/vorkal_*.deb)
echo "${debs[0]}"
