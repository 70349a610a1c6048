#!/usr/bin/env bash
# Makes the Debian package (scripts/package.sh) from a built tree (default build/, which the
# test command has just built), unpacks it into a scratch root with dpkg -x and uses the
# installed files as a user would: every manual page under man -l, --help, --version, a wrong argument, and a scripted session in a
# directory of notes that opens the sample table, edits a cell, saves and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash scripts/install-deps.sh dpkg-dev groff-base man-db

deb=$(bash scripts/package.sh "$build")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

# The package's own description.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libutf8proc2 libstemmer0d wget libc6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no maintainer"

dpkg -x "$deb" "$root"
usr=$root/usr
for file in bin/vorkal_free_01_007 bin/convertcp bin/wordmill_index share/man/man1/vorkal.1.gz \
  share/man/man1/vorkal_free_01_007.1.gz \
  share/doc/vorkal/examples/plan.csv share/doc/vorkal/examples/oglasi.htm; do
  [ -e "$usr/$file" ] || fail "the package lacks /usr/$file"
done
warnings=$(zcat "$usr/share/man/man1/vorkal.1.gz" | groff -ww -z -man 2>&1)
[ -z "$warnings" ] || fail "the installed manual page warns: $warnings"
# Every installed page, the program's own name included, shows the manual under man -l.
for page in "$usr"/share/man/man1/*.1.gz; do
  shown=$(MANPAGER=cat MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l $page failed: $shown"
  [[ $shown =~ NAME[[:space:]]+vorkal_free_01_007[[:space:]]+-[[:space:]] ]] ||
    fail "man -l $page shows: $(head -5 <<<"$shown")"
done

# --help and --version under the installed name, which holds no site: text, status 0, and
# nothing on standard error.
program=$usr/bin/vorkal_free_01_007
help=$("$program" --help 2>"$root/errors") || fail "--help ended with $?"
[ ! -s "$root/errors" ] || fail "--help wrote to standard error"
[[ $help == Usage:* ]] || fail "--help says: $help"
version=$("$program" --version) || fail "--version ended with $?"
[[ $version == "vorkal_free_01_007 "[0-9]*"code pages: 1250"* ]] || fail "--version says: $version"
status=0
"$program" --bogus >"$root/output" 2>"$root/errors" || status=$?
[ "$status" = 2 ] || fail "a wrong argument ended with $status"
[ ! -s "$root/output" ] && [ "$(wc -l <"$root/errors")" = 1 ] || fail "a wrong argument said more than one line"

# A directory of notes as the manual's EXAMPLES lays it out, with links to the installed
# programs and the sample files.
notes=$root/notes
mkdir "$notes"
ln -s "$usr/bin/vorkal_free_01_007" "$notes/www.example.com"
ln -s "$usr/bin/convertcp" "$usr/bin/wordmill_index" "$notes/"
cp "$usr/share/doc/vorkal/examples/plan.csv" "$notes/"
# Accept, continue, code page 1, edit the table: the grid (down twice, right once, back with
# Enter), the cell in the "editor", the grid again, then save, go on past the save's line, exit
# and end.
script='1131\n13'"1\n"'331\r1\r9k89'
status=0
(cd "$notes" && printf "$script" |
  env -i PATH=/usr/bin:/bin HOME="$root" TERM=dumb LANG=C.UTF-8 \
    VORKAL_AD_URL="file://$usr/share/doc/vorkal/examples/oglasi.htm" \
    EDITOR="sed -i s/paper/ink/" ./www.example.com >"$root/session" 2>&1) || status=$?
[ "$status" = 0 ] || fail "the session ended with $status: $(tail -5 "$root/session")"
grep -q 'The End' "$root/session" || fail "the session did not reach its end"
saved=("$notes"/f_*.csv)
[ -f "${saved[0]}" ] || fail "no table was saved"
grep -q 'Buy ink' "${saved[0]}" || fail "the edited cell is not in the saved table: $(cat "${saved[0]}")"
[ -f "${saved[0]%.csv}.htm" ] && [ -d "$notes/htm_out" ] || fail "the saved page is missing"
cmp -s "$usr/share/doc/vorkal/examples/plan.csv" "$notes/plan.csv" || fail "the opened table changed"
echo "package test: $(basename "$deb") installs and runs"
