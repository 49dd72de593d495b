#!/bin/sh
# SPDX-License-Identifier: MIT
# The git kit end to end, set up as the README says (the kit's gitconfig included with one line,
# its gitattributes appended), in throwaway repositories:
# - `git diff` of a configuration, upper- or lower-case name, shows exactly the changed setting's
#   line in its section; the filter's text has no head, no CR and is UTF-8;
# - a text file committed under the kit's attributes comes back out byte for byte;
# - `git merge` of two branches that changed different settings (also neighbouring lines) is
#   clean and holds both changes, byte for byte what importing both into the base gives; both
#   sides setting one value is no conflict;
# - two branches that changed one setting differently conflict: the setting is named, git
#   status shows the file unmerged, and the work tree keeps the current branch's file; so does
#   a configuration added on both branches, which has no common version.
# Expectations come from the sample's own values, not from fixed bytes.
# Usage: git_kit_test.sh KIT-DIRECTORY SAMPLE-CONFIGURATION [DRAVLO-BINARY]
# (without the binary, the kit finds its own). Exit 77 (skipped) without git.
set -eu
absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
kit="$(cd "$1" && pwd)"
sample="$(absolute "$2")"
if [ "$#" -ge 3 ]; then
  DRAVLO="$(absolute "$3")"
  export DRAVLO
fi

if ! command -v git >/dev/null 2>&1; then
  echo "skipped: git is not installed"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GIT_CONFIG_NOSYSTEM=1 HOME="$work" SOURCE_DATE_EPOCH=0 LC_ALL=C
dravlo="${DRAVLO:-$kit/../../../bin/dravlo}"
[ -x "$dravlo" ] || dravlo=dravlo

# kit_repository DIRECTORY: an empty repository in DIRECTORY, made the current one, with the kit
# set up as its README says.
kit_repository() {
  mkdir "$1"
  cd "$1"
  git init -q .
  git config user.name "DRAVLO test"
  git config user.email "test@dravlo.invalid"
  git config commit.gpgsign false
  git config --local include.path "$kit/gitconfig"
  cat "$kit/gitattributes" >>.gitattributes
}

# new_repository DIRECTORY: such a repository with the sample committed as corvane.cfg and
# CORVANE.CFG.
new_repository() {
  kit_repository "$1"
  cp "$sample" corvane.cfg
  cp "$sample" CORVANE.CFG
  git add .gitattributes corvane.cfg CORVANE.CFG
  git commit -q -m "The sample"
}

# value FILE KEYWORD: the keyword's value in the filter's text of the configuration.
value() {
  "$kit/dravlo-textconv" "$1" | awk -v keyword="$2" '$1 == keyword { print $2; exit }'
}

# set_setting FILE KEYWORD VALUE: imports one line.
set_setting() {
  printf '%s %s\r\n' "$2" "$3" >"$work/change.txt"
  "$dravlo" -q I "$1" "$work/change.txt" >/dev/null || fail "the import of $2 $3 failed"
}

# changed_lines: the -/+ lines of `git diff` of the file, keyword and value.
changed_lines() {
  git diff --no-color -- "$1" | grep '^[-+]' | grep -v '^---' | grep -v '^+++' |
    awk '{ print $1, $2 }' || true
}

# --- The filter and git diff ---
new_repository "$work/diff"
"$kit/dravlo-textconv" corvane.cfg >"$work/text.txt" || fail "the filter failed on the sample"
[ -s "$work/text.txt" ] || fail "the filter wrote nothing"
if grep -q "$(printf '\r')" "$work/text.txt"; then fail "the filter's text holds CR"; fi
if grep -q '^% Exported' "$work/text.txt"; then fail "the filter kept the head"; fi
iconv -f UTF-8 -t UTF-8 "$work/text.txt" >/dev/null 2>&1 || fail "the filter's text is not UTF-8"
head -n 1 "$work/text.txt" | grep -q '^% Screen and colours$' || fail "the filter's text does not start with the first section"

for file in corvane.cfg CORVANE.CFG; do
  old="$(value "$file" C_Menus)"
  [ -n "$old" ] || fail "the sample's text has no C_Menus line"
  new=$(((old + 1) % 256))
  set_setting "$file" C_Menus "$new"
  expected="$(printf -- '-C_Menus %s\n+C_Menus %s' "$old" "$new")"
  [ "$(changed_lines "$file")" = "$expected" ] || {
    git diff --no-color -- "$file"
    fail "git diff $file: expected exactly the C_Menus line, $old before and $new after"
  }
  git diff --no-color -- "$file" | grep -q '^@@ .* @@ Screen and colours$' ||
    fail "git diff $file does not name the section in its hunk header"
done
echo "git diff names exactly the changed setting, C_Menus $old -> $new, in corvane.cfg and CORVANE.CFG"

# The text file under the kit's attributes: UTF-8 and LF in git, the export's bytes on disk.
"$dravlo" -q E CORVANE.CFG CONFIG.TXT || fail "the export failed"
cp CONFIG.TXT "$work/CONFIG.TXT.exported"
git add CONFIG.TXT
git commit -q -m "The text"
if git cat-file -p HEAD:CONFIG.TXT | grep -q "$(printf '\r')"; then
  fail "git stores the text file with CR"
fi
git cat-file -p HEAD:CONFIG.TXT | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
  fail "git stores the text file in code page 865, not in UTF-8"
rm CONFIG.TXT
git checkout -q -- CONFIG.TXT
cmp -s CONFIG.TXT "$work/CONFIG.TXT.exported" || fail "the checked-out text file differs from the export"

# --- Merges by setting ---
# merge_case NAME OURS-LINES THEIRS-LINES: a repository whose branch "ours" imports the lines
# OURS-LINES ("KEYWORD VALUE" separated by ";") into corvane.cfg and branch "theirs" the lines
# THEIRS-LINES, both from the sample; then, on ours, git merge theirs. Leaves the merge's status
# in merge_status and its output in $work/NAME.merge.
merge_case() {
  new_repository "$work/$1"
  start="$(git symbolic-ref --short HEAD)"
  git checkout -q -b theirs
  echo "$3" | tr ';' '\n' | while read -r keyword setting; do set_setting corvane.cfg "$keyword" "$setting"; done
  git commit -q -am "theirs: $3"
  git checkout -q -b ours "$start"
  echo "$2" | tr ';' '\n' | while read -r keyword setting; do set_setting corvane.cfg "$keyword" "$setting"; done
  git commit -q -am "ours: $2"
  cp corvane.cfg "$work/$1.ours"
  merge_status=0
  git merge --no-edit theirs >"$work/$1.merge" 2>&1 || merge_status=$?
}

# expect_clean NAME LINES: the merge succeeded, the tree is clean, and corvane.cfg is what
# importing LINES into the sample gives.
expect_clean() {
  [ "$merge_status" -eq 0 ] || { cat "$work/$1.merge"; fail "$1: the merge conflicted"; }
  [ -z "$(git status --porcelain)" ] || { git status; fail "$1: the merge left changes"; }
  cp "$sample" "$work/$1.expected"
  echo "$2" | tr ';' '\n' | while read -r keyword setting; do set_setting "$work/$1.expected" "$keyword" "$setting"; done
  cmp -s corvane.cfg "$work/$1.expected" || fail "$1: the merged configuration is not the sample with $2"
}

menus="$(value "$sample" C_Menus)"
line="$(value "$sample" C_MenuLine)"
blank="$(value "$sample" ScreenBlankSeconds)"
m1=$(((menus + 1) % 256))
m2=$(((menus + 2) % 256))
l1=$(((line + 1) % 256))
b1=$((blank + 60))

merge_case far "C_Menus $m1" "ScreenBlankSeconds $b1"
expect_clean far "C_Menus $m1;ScreenBlankSeconds $b1"
echo "merge of C_Menus and ScreenBlankSeconds: clean, both in the result"

merge_case neighbours "C_Menus $m1" "C_MenuLine $l1"
expect_clean neighbours "C_Menus $m1;C_MenuLine $l1"
echo "merge of the neighbours C_Menus and C_MenuLine: clean, both in the result"

merge_case same "C_Menus $m1;C_MenuLine $l1" "C_Menus $m1;ScreenBlankSeconds $b1"
expect_clean same "C_Menus $m1;C_MenuLine $l1;ScreenBlankSeconds $b1"
echo "merge of one setting set to the same value on both sides: clean"

merge_case conflict "C_Menus $m1" "C_Menus $m2;ScreenBlankSeconds $b1"
[ "$merge_status" -ne 0 ] || fail "conflict: two values of C_Menus merged without a conflict"
grep -q 'C_Menus' "$work/conflict.merge" || { cat "$work/conflict.merge"; fail "conflict: the setting is not named"; }
grep -q 'ScreenBlankSeconds' "$work/conflict.merge" && fail "conflict: a setting only one side changed is named"
[ "$(git status --porcelain -- corvane.cfg)" = "UU corvane.cfg" ] ||
  { git status; fail "conflict: git status does not show corvane.cfg as conflicted"; }
cmp -s corvane.cfg "$work/conflict.ours" || fail "conflict: the work tree does not keep the current branch's file"
echo "merge of C_Menus $m1 against $m2: conflict naming C_Menus, corvane.cfg unmerged and as the current branch had it:"
sed 's/^/  /' "$work/conflict.merge"

# A configuration added on both branches has no common version to merge settings from.
kit_repository "$work/added"
git add .gitattributes
git commit -q -m "The attributes"
start="$(git symbolic-ref --short HEAD)"
git checkout -q -b theirs
cp "$sample" corvane.cfg
set_setting corvane.cfg C_Menus "$m2"
git add corvane.cfg
git commit -q -m "theirs: added"
git checkout -q "$start"
cp "$sample" corvane.cfg
set_setting corvane.cfg C_Menus "$m1"
git add corvane.cfg
git commit -q -m "ours: added"
cp corvane.cfg "$work/added.ours"
if git merge --no-edit theirs >"$work/added.merge" 2>&1; then
  fail "added on both sides: merged without a common version"
fi
grep -q 'no configuration to merge settings from' "$work/added.merge" ||
  { cat "$work/added.merge"; fail "added on both sides: the driver does not say why"; }
cmp -s corvane.cfg "$work/added.ours" || fail "added on both sides: the work tree lost the current branch's file"
echo "a configuration added on both sides: a conflict, the current branch's file kept"

echo "git kit: diff, text file, clean merges and the conflicts as expected"
