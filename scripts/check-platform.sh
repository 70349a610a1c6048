#!/usr/bin/env bash
# Fails when a source outside the POSIX files of src/platform (*_posix.cc) includes a POSIX
# header: the rest of the program, the platform's interfaces and its portable code must
# build on any system.
set -euo pipefail
cd "$(dirname "$0")/.."

posix='#include <(unistd|fcntl|termios|poll|spawn|iconv|pty|dirent|pthread|signal|sys/[a-z_]+)\.h>'
found=$(grep -rnE "$posix" src tools --include='*.h' --include='*.cc' |
        grep -vE '^src/platform/[a-z_]+_posix\.cc:' || true)
if [ -n "$found" ]; then
  echo "platform: POSIX headers outside src/platform/*_posix.cc:" >&2
  echo "$found" >&2
  exit 1
fi
echo "platform: POSIX headers only in src/platform/*_posix.cc"
