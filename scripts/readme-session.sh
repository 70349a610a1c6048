#!/usr/bin/env bash
# Replays the README's first session, key by key, in script mode on a fresh demo directory
# (scripts/demo.sh lays it out from the programs of BUILD_DIR, default build/), and checks what
# the README says each step shows and writes. The session runs twice in the same directory: the
# README's steps must hold after a save as well as on the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

work=$(mktemp -d)
# The word index started by the hand-off may still be writing when the checks end: the
# removal of the scratch directory is tried again for a few seconds.
trap 'for _ in 1 2 3 4 5 6 7 8 9 10; do rm -rf "$work" 2>/dev/null && break; sleep 0.5; done' EXIT
demo=$work/demo
fail() {
  echo "README session: $*" >&2
  exit 1
}

# The editor of steps 4 and 6: adds a line to the cell of step 4, writes the note of step 6
# into the empty row.
editor=$work/editor
cat >"$editor" <<'SCRIPT'
#!/bin/sh
if grep -q '[a-z]' "$1"; then
  printf 'Bring the proofs\n' >>"$1"
else
  printf 'Plumber visit at nine\n' >"$1"
fi
SCRIPT
chmod +x "$editor"

# The keys of the README's steps. Step 2 lists the tables and selects plan.csv by the number the
# list shows: the last one, after the saved tables.
session_keys() {
  local plan_number=$1
  printf '%s' '11' '3' $'1\n'          # 1. accept, notes, code page 1250
  printf '%s' '1' '1' '3' "$plan_number"$'\n' # 2. editing table, list, select plan.csv
  printf '%s' '555' '333' '11'         # 3. widen, down to row 4, right to C3
  printf '%s' $'\r' '1' $'\r'          # 4. the editing loop, the editor, back
  printf '%s' '2' '5' $'2026\n'        # 5. edit menu, calendar of 2026
  printf '%s' '3' 'i' '3' $'\r' '1' $'\r' # 6. the row of 1 January, a note row, the note
  printf '%s' '9' 'k'                  # 7. save, any key
  printf '%s' '3' 'k'                  # 8. the word index, any key ends
}

run_session() {
  local run=$1 plan_number=$2
  local output=$work/session$run.txt
  local status=0
  # The index of this run shows by its log: the one of the run before goes.
  rm -f "$demo/wordmill/htm_out/index.log"
  session_keys "$plan_number" |
    env -i PATH=/usr/bin:/bin HOME="$work" TERM=dumb LANG=C.UTF-8 EDITOR="$editor" \
      VORKAL_DEMO_DIR="$demo" VORKAL_DEMO_BUILD="$build" bash scripts/demo.sh >"$output" 2>&1 ||
    status=$?
  [ "$status" = 0 ] || fail "run $run ended with status $status: $(tail -5 "$output")"
  check_session "$run" "$output" "$plan_number"
}

# Fails unless the screen of the run showed `line`.
shown() {
  grep -qF -- "$2" "$1" || fail "the screen lacks: $2"
}

check_session() {
  local run=$1 output=$2 plan_number=$3
  # 1. The code page asked for, then the main menu.
  shown "$output" 'Windows codepage = Windows-1250'
  # 2. The list is sorted by name; plan.csv is its last entry, and opens in the grid.
  local listed
  listed=$(grep -E '^ +[0-9]+  [^ ]+\.csv$' "$output" | tail -1)
  [[ $listed =~ ^\ +${plan_number}\ \ plan\.csv$ ]] || fail "run $run: the list ends with: $listed"
  shown "$output" 'table = plan.csv'
  # 3. and 4. Row 4 is "Call the printer"; the editing loop names the cell.
  shown "$output" '      4|        2024.01.08|Call the printer  |'
  shown "$output" 'edit row =  4  edit column =  3'
  # 5. The calendar under the table, and the grid on the empty row above January.
  shown "$output" '|      2026.01.01  |Thu               |'
  # 7. A new table and page; the opened one is never overwritten.
  local saved
  saved=$(ls -t "$demo"/f_*.csv | head -1)
  cmp -s scripts/demo/plan.csv "$demo/plan.csv" || fail "plan.csv was overwritten"
  [ -f "${saved%.csv}.htm" ] || fail "no page beside $saved"
  [ -f "$demo/htm_out/$(basename "${saved%.csv}.htm")" ] || fail "no copy of the page in htm_out/"
  grep -q '^2024.01.08;Call the printer;.*Bring the proofs' "$saved" ||
    fail "the edited cell is not in $saved"
  grep -q '^Calendar 2026 (do not delete,' "$saved" || fail "no calendar in $saved"
  grep -A1 '^2026\.01\.01 *;' "$saved" | tail -1 | grep -q '^ *Plumber visit at nine' ||
    fail "the note is not in the row under 1 January: $(grep -A1 '^2026\.01\.01 *;' "$saved")"
  grep -q 'Plumber visit at nine' "${saved%.csv}.htm" || fail "the page lacks the note"
  # 8. One page a row above the calendar and one for the calendar; the index follows them.
  ls "$demo"/wordmill/htm_in/*.htm >/dev/null 2>&1 || fail "no pages in wordmill/htm_in/"
  shown "$output" '============ INDEXING RESULTS ==========='
  # 9. The index, made in the background, holds the note's words.
  local index=$demo/wordmill/htm_out/index.htm
  for _ in $(seq 600); do
    [ -f "$demo/wordmill/htm_out/index.log" ] && break
    sleep 0.1
  done
  [ -f "$index" ] || fail "no word index: $(cat "$demo/wordmill/wordmill.log" 2>/dev/null)"
  for word in printer proofs plumber; do
    grep -qi "$word" "$index" || fail "run $run: the index lacks \"$word\""
  done
}

run_session 1 1
# After a save, plan.csv comes after the saved f_<time>.csv in the sorted list.
sleep 1 # a second save in the same second would take another name anyway; keep them apart
run_session 2 "$(ls "$demo" | grep -ci '\.csv$')"
echo "README session: both runs hold"
