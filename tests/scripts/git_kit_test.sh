#!/bin/sh
# SPDX-License-Identifier: MIT
# The git kit end to end, set up as the README says (the kit's gitconfig included with one line,
# its gitattributes appended), in throwaway repositories:
# - `git diff` of a configuration, upper- or lower-case name, shows exactly the changed setting's
#   line in its section; the filter's text has no head, no CR and is UTF-8;
# - the commented rule for exported text files, once uncommented, brings a text file back out
#   byte for byte; without it no *.txt is claimed (a UTF-8 NOTES.TXT is shown as it is);
# - `git merge` of two branches that changed different settings (also neighbouring lines) is
#   clean and holds both changes, byte for byte what importing both into the base gives; both
#   sides setting one value is no conflict;
# - two branches that changed one setting differently conflict: git status shows the file
#   unmerged, the work tree holds every other change of both sides and the setting at the
#   current branch's value, the setting is named with its three values and the command that
#   takes the other side's, and that command, git add and git commit complete the merge;
# - a configuration added on both branches has no common version: a conflict, the current
#   branch's file kept;
# - a *.cfg that is text (setup.cfg) is diffed and merged as text by git; a damaged and a binary
#   *.cfg show in `git log -p` as one line each and git goes on, and their merge is a conflict
#   that keeps the current branch's file;
# - in a criss-cross history two branches that settled one conflict differently conflict again.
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

# The kit claims no text file; its commented rule for exported texts, uncommented, stores them
# as UTF-8 and LF in git and writes them out as the export's bytes.
for file in CONFIG.TXT config.txt NOTES.TXT; do
  [ "$(git check-attr working-tree-encoding -- "$file")" = "$file: working-tree-encoding: unspecified" ] ||
    fail "the kit's attributes claim $file"
done
printf 'K\303\245re called\nabout the modem\n' >NOTES.TXT
git add NOTES.TXT
git commit -q -m "Notes"
printf 'K\303\245re called\nabout the fax\n' >NOTES.TXT
git diff --no-color -- NOTES.TXT | grep -q "^ K$(printf '\303\245')re called$" ||
  { git diff --no-color -- NOTES.TXT; fail "git diff does not show the UTF-8 NOTES.TXT as it is"; }
git checkout -q -- NOTES.TXT
rule="$(sed -n 's/^# \(\*\.\[tT\]\[xX\]\[tT\] .*\)$/\1/p' "$kit/gitattributes")"
[ -n "$rule" ] || fail "the kit's gitattributes has no commented rule for text files"
echo "$rule" >>.gitattributes
git add .gitattributes
git commit -q -m "Exported texts in code page 865"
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
echo "no text file claimed, NOTES.TXT shown as UTF-8; the commented rule keeps an export exact"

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

# Both changed C_Menus, the other side C_StatusLine too: the work tree holds the merge of every
# other change, C_Menus at this branch's value.
status="$(value "$sample" C_StatusLine)"
s1=$(((status + 1) % 256))
merge_case conflict "C_Menus $m1" "C_Menus $m2;C_StatusLine $s1"
[ "$merge_status" -ne 0 ] || fail "conflict: two values of C_Menus merged without a conflict"
grep -q "C_Menus changed on both sides: base \"$menus\", ours \"$m1\", theirs \"$m2\"" "$work/conflict.merge" ||
  { cat "$work/conflict.merge"; fail "conflict: C_Menus is not named with its three values"; }
grep -q 'C_StatusLine' "$work/conflict.merge" && fail "conflict: a setting only one side changed is named"
[ "$(git status --porcelain -- corvane.cfg)" = "UU corvane.cfg" ] ||
  { git status; fail "conflict: git status does not show corvane.cfg as conflicted"; }
cp "$sample" "$work/conflict.expected"
set_setting "$work/conflict.expected" C_Menus "$m1"
set_setting "$work/conflict.expected" C_StatusLine "$s1"
cmp -s corvane.cfg "$work/conflict.expected" ||
  fail "conflict: the work tree is not this branch's C_Menus $m1 with the other's C_StatusLine $s1"
echo "merge of C_Menus $m1 against $m2 and C_StatusLine $s1: conflict, the work tree holds C_StatusLine $s1:"
sed 's/^/  /' "$work/conflict.merge"
# The resolution the README shows: the command named, git add, git commit.
command="$(sed -n 's/^dravlo: corvane.cfg:   to take theirs: //p' "$work/conflict.merge")"
[ -n "$command" ] || fail "conflict: no command to take the other side's value"
PATH="$(dirname "$dravlo"):$PATH" sh -c "$command" >/dev/null || fail "conflict: the command failed: $command"
git add corvane.cfg
git commit -q --no-edit || fail "conflict: the merge could not be committed"
[ -z "$(git status --porcelain)" ] || { git status; fail "conflict: the resolution left changes"; }
cp "$sample" "$work/conflict.resolved"
set_setting "$work/conflict.resolved" C_Menus "$m2"
set_setting "$work/conflict.resolved" C_StatusLine "$s1"
cmp -s corvane.cfg "$work/conflict.resolved" ||
  fail "conflict: the resolved merge is not C_Menus $m2 with C_StatusLine $s1"
printf '%s\n' "resolved with: $command; git add; git commit: C_Menus $m2, C_StatusLine $s1"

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
grep -q 'no common configuration to merge settings from' "$work/added.merge" ||
  { cat "$work/added.merge"; fail "added on both sides: the driver does not say why"; }
cmp -s corvane.cfg "$work/added.ours" || fail "added on both sides: the work tree lost the current branch's file"
echo "a configuration added on both sides: a conflict, the current branch's file kept"

# A criss-cross history: x and y each merged the other, settling C_Menus differently. Their
# merge has two common versions, which git merges first; the branches' two choices then
# conflict against the sample's value, where that merge's value would have let one pass in
# silence; every other change of both is kept, and one taken back on one branch after the
# criss-cross (C_StatusLine) stays taken back.
new_repository "$work/criss-cross"
start="$(git symbolic-ref --short HEAD)"
git checkout -q -b x
set_setting corvane.cfg C_Menus "$m1"
set_setting corvane.cfg C_StatusLine "$s1"
git commit -q -am "x"
git checkout -q -b y "$start"
set_setting corvane.cfg C_Menus "$m2"
set_setting corvane.cfg ScreenBlankSeconds "$b1"
git commit -q -am "y"
for side in x y; do
  other=x
  [ "$side" = x ] && other=y
  git checkout -q -b "$side-settled" "$side"
  git merge --no-edit "$other" >/dev/null 2>&1 && fail "criss-cross: $side and $other merged without a conflict"
  git add corvane.cfg
  git commit -q --no-edit
done
set_setting corvane.cfg C_StatusLine "$status"
git commit -q -am "y-settled: C_StatusLine taken back"
if git merge --no-edit x-settled >"$work/criss-cross.merge" 2>&1; then
  cat "$work/criss-cross.merge"
  fail "criss-cross: two settlements of C_Menus merged without a conflict"
fi
grep -q "C_Menus changed on both sides: base \"$menus\", ours \"$m2\", theirs \"$m1\"" "$work/criss-cross.merge" ||
  { cat "$work/criss-cross.merge"; fail "criss-cross: C_Menus is not named with the sample's value"; }
[ "$(grep -c 'changed on both sides' "$work/criss-cross.merge")" -eq 1 ] ||
  { cat "$work/criss-cross.merge"; fail "criss-cross: the common versions' merge speaks"; }
cp "$sample" "$work/criss-cross.expected"
set_setting "$work/criss-cross.expected" C_Menus "$m2"
set_setting "$work/criss-cross.expected" ScreenBlankSeconds "$b1"
cmp -s corvane.cfg "$work/criss-cross.expected" ||
  fail "criss-cross: the work tree is not C_Menus $m2, ScreenBlankSeconds $b1, C_StatusLine taken back"
echo "criss-cross merge of two settlements of C_Menus: a conflict; a change taken back stays so"

# --- Files the kit's attributes match that are no configuration ---
# A text setup.cfg: the filter passes it through, git diffs it and merges it as text.
kit_repository "$work/setup"
printf '[metadata]\nname = harbour\nversion = 1\n\n[options]\nzip_safe = False\n' >setup.cfg
git add .gitattributes setup.cfg
git commit -q -m "setup.cfg"
first="$(git rev-parse HEAD)"
"$kit/dravlo-textconv" setup.cfg | cmp -s - setup.cfg || fail "setup.cfg: the filter changed a text file"
start="$(git symbolic-ref --short HEAD)"
git checkout -q -b theirs
sed 's/^zip_safe = False$/zip_safe = True/' setup.cfg >"$work/setup.cfg" && cat "$work/setup.cfg" >setup.cfg
git commit -q -am "theirs: zip_safe"
git checkout -q "$start"
sed 's/^version = 1$/version = 2/' setup.cfg >"$work/setup.cfg" && cat "$work/setup.cfg" >setup.cfg
[ "$(changed_lines setup.cfg)" = "$(printf -- '-version =\n+version =')" ] ||
  { git diff --no-color -- setup.cfg; fail "setup.cfg: git diff does not show the changed line"; }
git commit -q -am "ours: version"
git merge --no-edit theirs >"$work/setup.merge" 2>&1 || { cat "$work/setup.merge"; fail "setup.cfg: the text merge conflicted"; }
grep -q '^version = 2$' setup.cfg && grep -q '^zip_safe = True$' setup.cfg ||
  { cat setup.cfg; fail "setup.cfg: the merge lost a change"; }
git checkout -q -b clash "$first"
sed 's/^version = 1$/version = 3/' setup.cfg >"$work/setup.cfg" && cat "$work/setup.cfg" >setup.cfg
git commit -q -am "clash: version"
git checkout -q "$start"
if git merge --no-edit clash >"$work/clash.merge" 2>&1; then fail "setup.cfg: two versions merged without a conflict"; fi
grep -q '^<<<<<<< ours$' setup.cfg && grep -q '^version = 2$' setup.cfg && grep -q '^version = 3$' setup.cfg ||
  { cat setup.cfg; fail "setup.cfg: the conflict has no markers around both lines"; }
[ "$(git status --porcelain -- setup.cfg)" = "UU setup.cfg" ] || fail "setup.cfg: not shown conflicted"
git merge --abort
echo "setup.cfg: shown and merged as text, a clash marked as git marks it"

# A damaged configuration and a binary file of 16000 bytes in the history: one line each in
# git log -p, which shows every commit.
kit_repository "$work/history"
cp "$sample" bad.cfg
git add .gitattributes bad.cfg
git commit -q -m "The sample"
# damage FILE: one byte of the settings changed, the check value left as it was.
damage() {
  printf 'X' | dd of="$1" bs=1 seek=9000 conv=notrunc 2>/dev/null
}
damage bad.cfg
git commit -q -am "Damaged"
head -c 16000 /dev/urandom >bad.cfg
git commit -q -am "Binary"
cp "$sample" bad.cfg
git commit -q -am "The sample again"
git log -p --no-color >"$work/history.log" 2>"$work/history.errors" ||
  { cat "$work/history.errors"; fail "git log -p stopped"; }
[ ! -s "$work/history.errors" ] || { cat "$work/history.errors"; fail "git log -p wrote errors"; }
[ "$(grep -c '^[-+]% not a configuration: 16777 bytes, sha256 [0-9a-f]\{64\}$' "$work/history.log")" -eq 2 ] ||
  { cat "$work/history.log"; fail "git log -p does not show the damaged configuration as one line"; }
[ "$(grep -c '^[-+]% not a configuration: 16000 bytes, sha256 [0-9a-f]\{64\}$' "$work/history.log")" -eq 2 ] ||
  fail "git log -p does not show the binary file as one line"
[ "$(grep -c '^commit ' "$work/history.log")" -eq 4 ] || fail "git log -p did not show every commit"
grep -q '^+C_Menus ' "$work/history.log" || fail "git log -p does not show the first commit's settings"
echo "git log -p: the damaged configuration and the binary file as one line each, every commit shown"

# Their merges: a conflict, the current branch's file kept.
cd "$work/history"
git checkout -q -b theirs HEAD~3
set_setting bad.cfg C_Menus "$m1"
git commit -q -am "theirs: C_Menus"
git checkout -q -b ours HEAD~1
damage bad.cfg
git commit -q -am "ours: damaged"
cp bad.cfg "$work/damaged.ours"
if git merge --no-edit theirs >"$work/damaged.merge" 2>&1; then fail "a damaged configuration merged"; fi
grep -q 'dravlo-merge: bad.cfg: neither configurations dravlo reads nor text files' "$work/damaged.merge" ||
  { cat "$work/damaged.merge"; fail "the merge of a damaged configuration does not say why it stops"; }
[ "$(git status --porcelain -- bad.cfg)" = "UU bad.cfg" ] || fail "the damaged configuration is not shown conflicted"
cmp -s bad.cfg "$work/damaged.ours" || fail "the merge of a damaged configuration changed the current file"
git merge --abort
git checkout -q -b binary-theirs ours
head -c 16000 /dev/urandom >bad.cfg
git commit -q -am "binary theirs"
git checkout -q -b binary-ours ours
head -c 16000 /dev/urandom >bad.cfg
git commit -q -am "binary ours"
cp bad.cfg "$work/binary.ours"
if git merge --no-edit binary-theirs >"$work/binary.merge" 2>&1; then fail "two binary files merged"; fi
[ "$(git status --porcelain -- bad.cfg)" = "UU bad.cfg" ] || fail "the binary file is not shown conflicted"
cmp -s bad.cfg "$work/binary.ours" || fail "the merge of binary files changed the current file"
echo "merges of a damaged configuration and of binary files: a conflict, the current file kept"

echo "git kit: diff, text files, clean merges, the conflicts and what is no configuration as expected"
