#!/usr/bin/env bash
# Makes the README's two pictures: docs/grid.png, the grid of the demo table as a terminal of
# 100 x 30 shows it (a tmux capture, drawn by headless Chromium from a small HTML page), and
# docs/page.png, the page of a save of that table after a calendar and a note were added.
# Runs the built program in a scratch directory as the README's first session does; installs
# tmux and Chromium when they are missing (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh tmux chromium fonts-dejavu-core
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vorkal_free_01_007 convertcp wordmill_index >/dev/null

work=$(mktemp -d)
session=vorkal-screenshots-$$
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp build/vorkal_free_01_007 "$work/www.example.com"
cp build/convertcp build/wordmill_index scripts/demo/plan.csv scripts/demo/oglasi.htm "$work/"
# The editor of this session writes the note of the walkthrough.
printf '#!/bin/sh\nprintf "Dentist at 10:00\\n" > "$1"\n' >"$work/editor"
chmod +x "$work/editor"

tmux new-session -d -s "$session" -x 100 -y 30 -c "$work" \
  "env VORKAL_AD_URL=file://$work/oglasi.htm EDITOR=$work/editor TZ=UTC ./www.example.com; sleep 60"

screen() { tmux capture-pane -p -t "$session"; }
# Waits until the screen shows `text`.
await() {
  for _ in $(seq 300); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "screenshots: the screen never showed \"$1\":" >&2
  screen >&2
  exit 1
}
# Types keys: each argument is a key name of tmux (Enter, Down) or a literal text.
press() {
  for key in "$@"; do
    case $key in
      Enter | Down | Up | Left | Right) tmux send-keys -t "$session" "$key" ;;
      *) tmux send-keys -t "$session" -l "$key" ;;
    esac
    sleep 0.15
  done
}

await "<2> no, end" && press 1
await "<2> end" && press 1
await "<4> = end of program" && press 3
await "number = ?" && press 1 Enter
await "<8> exit, end" && press 1
await "<3> table/file selection" && press 3
await "number = ?" && press 1 Enter
await "<h>help" && press 5 5 5
await "|C1(A) Date        |"
# Blanks at the line ends and the empty lines below the footer are left out.
screen | sed 's/[[:space:]]*$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/grid.txt"

# The rest of the first session: a calendar for 2026, a note under its first day, a save.
press Enter
await "<9> save/copy, indexing, end" && press 2
await "<6> delete calendar rows" && press 5
await "calendar for year = ?" && press 2026 Enter
await "<h>help" && press Down i Down Enter
await "<9> save/copy, indexing, end" && press 1
await "<h>help" && press Enter
await "<9> save/copy, indexing, end" && press 9
await "<...> any key to continue" && press k
await "<3> indexing table, end of program" && press 8
await "<9> end of program" && press 9
await "The End"

pages=("$work"/f_*.htm)
[ -f "${pages[0]}" ] || { echo "screenshots: the save wrote no page" >&2; exit 1; }

# The captured screen as the terminal shows it, light text on a dark ground.
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
  echo '<body style="margin:0;background:#1d1f21">'
  echo '<pre style="margin:0;padding:10px;color:#e6e6e6;font:15px/18px DejaVu Sans Mono,monospace">'
  sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' "$work/grid.txt"
  echo '</pre></body></html>'
} >"$work/grid.html"

shoot() {  # URL PNG WIDTH HEIGHT
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --window-size="$3,$4" --screenshot="$2" "$1" >/dev/null 2>&1
  [ -s "$2" ] || { echo "screenshots: Chromium made no $2" >&2; exit 1; }
}
mkdir -p docs
shoot "file://$work/grid.html" docs/grid.png 930 $((18 * $(wc -l <"$work/grid.txt") + 24))
# Down to the note under the calendar's first day.
shoot "file://${pages[0]}" docs/page.png 900 740
echo "screenshots: docs/grid.png docs/page.png"
