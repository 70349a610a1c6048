#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format (.clang-format) makes
# of it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cc' '*.h' | xargs clang-format --dry-run --Werror
