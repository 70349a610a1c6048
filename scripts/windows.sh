#!/usr/bin/env bash
# Cross-builds the Windows console programs from the same sources with Debian's mingw-w64
# (build-windows/: vorkal_free_01_007.exe, convertcp.exe, wordmill_index.exe) and runs the
# test suite under wine. Installs what it needs with apt-get when it is missing (needs root
# on a fresh machine): the cross compiler, 64-bit wine, and GoogleTest's sources; utf8proc
# for Windows is built from Debian's source package of the same version as the Linux one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
deps=$out/deps
started=$SECONDS
jobs=2

install_tools() {
  local packages=(cmake make g++-mingw-w64-x86-64-posix wine64 googletest libutf8proc-dev)
  local missing=()
  for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # wine64 alone: its recommended 32-bit half would need a second architecture.
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# utf8proc's sources from Debian's source package, through apt with a list of source
# packages of its own (the machine's apt setup is left as it is).
build_utf8proc() {
  [ -f "$deps/lib/libutf8proc.a" ] && return
  local version codename apt work
  version=$(dpkg-query -W -f='${source:Version}' libutf8proc-dev)
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  apt=$deps/apt
  work=$deps/utf8proc-source
  rm -rf "$apt" "$work"
  mkdir -p "$apt/lists/partial" "$work"
  echo "deb-src http://deb.debian.org/debian $codename main" >"$apt/sources.list"
  local options=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                 -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User=root)
  apt-get "${options[@]}" update >/dev/null
  (cd "$work" && apt-get "${options[@]}" source --download-only "utf8proc=$version" >/dev/null)
  tar -xzf "$work"/utf8proc_*.orig.tar.gz -C "$work"
  local source
  source=$(dirname "$(find "$work" -name utf8proc.c | head -n 1)")
  mkdir -p "$deps/include" "$deps/lib"
  x86_64-w64-mingw32-gcc-posix -O2 -DUTF8PROC_STATIC -c "$source/utf8proc.c" -o "$work/utf8proc.o"
  x86_64-w64-mingw32-gcc-ar-posix rcs "$deps/lib/libutf8proc.a" "$work/utf8proc.o"
  cp "$source/utf8proc.h" "$deps/include/"
}

# GoogleTest from the sources Debian's googletest package installs.
build_googletest() {
  [ -f "$deps/lib/libgtest.a" ] && return
  cmake -S /usr/src/googletest -B "$deps/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build "$deps/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$deps/googletest-build" >/dev/null
}

install_tools
build_utf8proc
build_googletest
echo "windows: tools and libraries ready after $((SECONDS - started)) s"

# A prefix of this build's own, made once, and a wine server that stays up for the run (the
# test discovery of the build and the tests start many programs); it ends with the run.
export WINEPREFIX=$out/wineprefix
mkdir -p "$out"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -d "$WINEPREFIX/drive_c" ] || bash scripts/wine-run.sh wineboot --init >/dev/null 2>&1
"$wineserver" -p 2>/dev/null || true  # one may run already
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first program starts wine's own services, which keep the streams they were given: not
# ctest's, whose wait for the end of a test's output would never end.
bash scripts/wine-run.sh cmd.exe /c exit </dev/null >/dev/null 2>&1 || true

# -O2 as the Linux build has it, without its debug information (smaller programs, quicker
# links); GCC 12's -O3 warns of false overlaps in std::string.
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DVORKAL_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh" >/dev/null
nice -n 10 cmake --build "$out" -j "$jobs"
echo "windows: built after $((SECONDS - started)) s"
(cd "$out" && ctest --output-on-failure -j "$jobs")
echo "windows: built and tested in $((SECONDS - started)) s"
