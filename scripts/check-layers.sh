#!/usr/bin/env bash
# Fails when a source under src/ includes a header of a folder that is not below its own:
# each folder may use only the folders listed before it here.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Bottom to top; folders on one line share a level and do not use each other.
levels=(
  "platform"
  "core"
  "model page ui"
  "tables cell export"
  "grid"
  "editing"
  "app"
)

declare -A level
for i in "${!levels[@]}"; do
  for folder in ${levels[$i]}; do level[$folder]=$i; done
done

status=0
for dir in */; do
  dir=${dir%/}
  if [ -z "${level[$dir]+x}" ]; then
    echo "layers: src/$dir has no level in scripts/check-layers.sh" >&2
    status=1
  fi
done

while IFS=: read -r file _ target; do
  from=${file%%/*}
  to=${target%%/*}
  [ "$from" = "$to" ] && continue
  [ -z "${level[$to]+x}" ] && continue
  if [ "${level[$to]}" -ge "${level[$from]}" ]; then
    echo "layers: $file includes $target: $to is not below $from" >&2
    status=1
  fi
done < <(grep -rnoE '^#include "[a-z_]+/[^"]+"' --include='*.h' --include='*.cc' . |
         sed -E 's#^\./##; s#:[0-9]+:#::#; s#::\#include "#::#; s#"$##' | sed 's/::/:x:/')

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
