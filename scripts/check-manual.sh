#!/usr/bin/env bash
# The manual page renders without a warning: groff's own check of every warning class, and man
# as a user runs it on the file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh groff-base man-db
warnings=$(groff -ww -z -man docs/vorkal.1 2>&1)
warnings+=$(MANWIDTH=80 man --warnings -l docs/vorkal.1 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "docs/vorkal.1 warns:" >&2
  echo "$warnings" >&2
  exit 1
fi
echo "docs/vorkal.1: no warnings"
