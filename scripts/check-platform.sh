#!/usr/bin/env bash
# Fails when a source outside the system files of src/platform includes a system header:
# POSIX headers belong in *_posix.cc, Windows headers in *_windows.cc / *_windows.h. The rest
# of the program, the platform's interfaces and its portable code must build on any system.
set -euo pipefail
cd "$(dirname "$0")/.."

posix='#include <(unistd|fcntl|termios|poll|spawn|iconv|pty|dirent|pthread|signal|sys/[a-z_]+)\.h>'
# The Windows C library's <fcntl.h> holds only the flags of its own file descriptors.
found=$(grep -rnE "$posix" src tools --include='*.h' --include='*.cc' |
        grep -vE '^src/platform/[a-z_]+_posix\.cc:' |
        grep -vE '^src/platform/[a-z_]+_windows\.cc:[0-9]+:#include <fcntl\.h>' || true)
if [ -n "$found" ]; then
  echo "platform: POSIX headers outside src/platform/*_posix.cc:" >&2
  echo "$found" >&2
  exit 1
fi
windows='#include <(windows|winbase|winnt|tlhelp32|io|conio)\.h>'
found=$(grep -rnE "$windows" src tools --include='*.h' --include='*.cc' |
        grep -vE '^src/platform/[a-z_]+_windows\.(cc|h):' || true)
if [ -n "$found" ]; then
  echo "platform: Windows headers outside src/platform/*_windows.*:" >&2
  echo "$found" >&2
  exit 1
fi
echo "platform: system headers only in src/platform/*_posix.cc and *_windows.*"
