#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (needs root). Packages
# given as arguments are added (the benchmarks add theirs).
set -euo pipefail
packages=(g++ cmake make libgtest-dev libutf8proc-dev libstemmer-dev wget "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
