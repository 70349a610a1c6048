#!/usr/bin/env bash
# Runs a Windows program under wine (64-bit only), in the prefix of the Windows build
# (build-windows/wineprefix unless WINEPREFIX is set), quietly and without desktop menu
# entries. CMake's CMAKE_CROSSCOMPILING_EMULATOR for the cross build: ctest runs the test
# programs through it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
export WINEARCH=win64
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
