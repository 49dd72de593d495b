#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds dravlo with the default preset in a build directory of its own, installs it into a
# temporary prefix, checks that the binary, the manual page, the documentation with the examples
# and the git kit, and the bash completion are in place, runs the installed dravlo once (an
# export of a copy of the bundled sample), the hardening check of the static binary and the git
# kit's tests on the installed kit.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}

cmake --preset default -B "$work/build" >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure failed"; }
cmake --build "$work/build" --target dravlo
cmake -B "$work/build" -DCMAKE_INSTALL_PREFIX="$work/prefix" >/dev/null
cmake --install "$work/build"

[ -x "$work/prefix/bin/dravlo" ] || fail "bin/dravlo not installed"
[ -f "$work/prefix/share/man/man1/dravlo.1.gz" ] || fail "share/man/man1/dravlo.1.gz not installed"
for file in README.md REFERENCE.md KEYWORDS.md GUARANTEES.md changelog.gz copyright examples/CORVANE.CFG; do
  [ -f "$work/prefix/share/doc/dravlo/$file" ] || fail "share/doc/dravlo/$file not installed"
done
for file in dravlo-textconv dravlo-merge gitattributes gitconfig; do
  [ -f "$work/prefix/share/dravlo/git/$file" ] || fail "share/dravlo/git/$file not installed"
done
[ -f "$work/prefix/share/bash-completion/completions/dravlo" ] ||
  fail "share/bash-completion/completions/dravlo not installed"
zcat "$work/prefix/share/man/man1/dravlo.1.gz" | grep -q "$work/prefix/share/doc/dravlo/KEYWORDS.md" ||
  fail "the manual page does not name the installed KEYWORDS.md"
if command -v man >/dev/null 2>&1; then
  man -l "$work/prefix/share/man/man1/dravlo.1.gz" >/dev/null 2>&1 || fail "the manual page does not render"
fi

bash tests/scripts/doc_links_test.sh "$work/prefix/share/doc/dravlo" ||
  fail "a link of the installed documentation leads nowhere"

mkdir "$work/run"
cp examples/CORVANE.CFG "$work/run/CORVANE.CFG"
status=0
(cd "$work/run" && LC_ALL=C SOURCE_DATE_EPOCH=1796169600 "$work/prefix/bin/dravlo" E) \
  >"$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/run.log"
  fail "the installed dravlo E ended with exit code $status"
fi
[ -s "$work/run/CONFIG.TXT" ] || fail "the installed dravlo E wrote no CONFIG.TXT"
cmp -s examples/CORVANE.CFG "$work/run/CORVANE.CFG" || fail "the export changed the configuration"

# The default build is the static PIE: its hardening, checked on the installed binary.
.ci/hardening-check.sh "$work/prefix/bin/dravlo"

# The kit as installed: its gitconfig names the scripts under this prefix, which find the
# installed dravlo beside them.
env -u DRAVLO sh tests/scripts/git_kit_test.sh "$work/prefix/share/dravlo/git" examples/CORVANE.CFG ||
  fail "the installed git kit fails its tests"

echo "install check: bin/dravlo, its manual page, documentation, git kit and completion installed, dravlo E exited 0"
