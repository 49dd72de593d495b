#!/bin/sh
# SPDX-License-Identifier: MIT
# The git kit end to end: in a throwaway repository set up as the README says, a small import
# that changes one setting of the sample shows in `git diff CORVANE.CFG` as exactly that
# setting's line, old value against new; the filter's text has no head, no CR and is UTF-8;
# and a text file committed under the kit's attributes comes back out byte for byte.
# The expectation comes from the sample's own values, not from fixed bytes.
# Usage: textconv_test.sh DRAVLO-BINARY SOURCE-DIRECTORY. Exit 77 (skipped) without git or iconv.
set -eu
dravlo="$1"
source_dir="$2"
textconv="$source_dir/contrib/git/dravlo-textconv"
keyword=C_Menus

for tool in git iconv; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
if ! printf 'x' | iconv -f CP865 -t UTF-8 >/dev/null 2>&1; then
  echo "skipped: iconv knows no code page 865"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
repo="$work/repo"
mkdir "$repo"
cd "$repo"

export DRAVLO="$dravlo" GIT_CONFIG_NOSYSTEM=1 HOME="$work" SOURCE_DATE_EPOCH=0 LC_ALL=C
git init -q .
git config user.name "DRAVLO test"
git config user.email "test@localhost"
git config commit.gpgsign false
cat "$source_dir/contrib/git/gitattributes" >>.gitattributes
git config diff.dravlo.textconv "$textconv"

cp "$source_dir/examples/CORVANE.CFG" CORVANE.CFG
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null || fail "the export of the sample failed"
cp CONFIG.TXT "$work/CONFIG.TXT.exported"
git add .gitattributes CORVANE.CFG CONFIG.TXT
git commit -q -m "The sample"

# The filter's own text.
"$textconv" CORVANE.CFG >"$work/before.txt" || fail "the filter failed on the sample"
[ -s "$work/before.txt" ] || fail "the filter wrote nothing"
if grep -q "$(printf '\r')" "$work/before.txt"; then fail "the filter's text holds CR"; fi
if grep -q '^% Exported' "$work/before.txt"; then fail "the filter kept the head"; fi
iconv -f UTF-8 -t UTF-8 "$work/before.txt" >/dev/null || fail "the filter's text is not UTF-8"
[ "$(grep -c '^%------------------| |-->$' "$work/before.txt")" = \
  "$(grep -c '^%------------------| |-->' CONFIG.TXT)" ] || fail "the filter lost section headings"

# The text file under the kit's attributes: UTF-8 and LF in git, the export's bytes on disk.
if git cat-file -p HEAD:CONFIG.TXT | grep -q "$(printf '\r')"; then
  fail "git stores the text file with CR"
fi
# The export's head holds code page 865 bytes (the small squares), which are not UTF-8 as such.
git cat-file -p HEAD:CONFIG.TXT | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
  fail "git stores the text file in code page 865, not in UTF-8"
rm CONFIG.TXT
git checkout -q -- CONFIG.TXT
cmp -s CONFIG.TXT "$work/CONFIG.TXT.exported" || fail "the checked-out text file differs from the export"

# One setting changed by a small import.
old="$(awk -v keyword="$keyword" '$1 == keyword { print $2; exit }' "$work/before.txt")"
[ -n "$old" ] || fail "the sample's text has no $keyword line"
new=$(((old + 1) % 256))
printf '%s %s\r\n' "$keyword" "$new" >CHANGE.TXT
"$dravlo" I CORVANE.CFG CHANGE.TXT >/dev/null || fail "the import of the change failed"
rm CHANGE.TXT

git diff --no-color CORVANE.CFG >"$work/diff.txt" || fail "git diff failed"
grep '^[-+]' "$work/diff.txt" | grep -v '^---' | grep -v '^+++' >"$work/changed.txt" || true
expected="$(printf -- '-%s %s\n+%s %s' "$keyword" "$old" "$keyword" "$new")"
got="$(awk '{ print $1, $2 }' "$work/changed.txt")"
if [ "$got" != "$expected" ] || [ "$(wc -l <"$work/changed.txt")" -ne 2 ]; then
  echo "git diff CORVANE.CFG:"
  cat "$work/diff.txt"
  fail "expected exactly the lines of $keyword, $old before and $new after"
fi

# The re-exported text file shows the same single change.
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null || fail "the export of the changed copy failed"
git diff --no-color CONFIG.TXT | grep '^[-+]' | grep -v '^---' | grep -v '^+++' \
  | awk '{ print $1, $2 }' >"$work/text-changed.txt" || true
[ "$(cat "$work/text-changed.txt")" = "$expected" ] || {
  git diff --no-color CONFIG.TXT
  fail "the text file's diff is not exactly the $keyword line"
}

echo "textconv: git diff CORVANE.CFG shows $keyword $old -> $new and nothing else"
