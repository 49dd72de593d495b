#!/usr/bin/env bash
# Builds dravlo with the default preset in a build directory of its own, installs it into a
# temporary prefix, checks that the binary and the manual page are in place, and runs the
# installed dravlo once: an export of a copy of the bundled sample.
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
cmake --install "$work/build" --prefix "$work/prefix"

[ -x "$work/prefix/bin/dravlo" ] || fail "bin/dravlo not installed"
[ -f "$work/prefix/share/man/man1/dravlo.1" ] || fail "share/man/man1/dravlo.1 not installed"
if command -v man >/dev/null 2>&1; then
  man -l "$work/prefix/share/man/man1/dravlo.1" >/dev/null 2>&1 || fail "the manual page does not render"
fi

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

echo "install check: bin/dravlo and share/man/man1/dravlo.1 installed, dravlo E exited 0"
