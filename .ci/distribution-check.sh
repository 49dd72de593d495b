#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build a distribution makes: dynamically linked (DRAVLO_STATIC=OFF), with the compiler and
# linker flags of dpkg-buildflags (all of Debian's hardening features asked for), in a build
# directory of its own. Its whole test suite must pass and its binary the hardening check.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "distribution check: $*" >&2
  exit 1
}

command -v dpkg-buildflags >/dev/null || fail "dpkg-buildflags is missing (apt-get install dpkg-dev)"
# CPPFLAGS (-D_FORTIFY_SOURCE=2) is not a variable CMake reads: the preset puts it in front of
# CXXFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
echo "CPPFLAGS=$CPPFLAGS"
echo "CXXFLAGS=$CXXFLAGS"
echo "LDFLAGS=$LDFLAGS"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --preset distribution -B "$work/build" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure failed"; }
grep -q -- '-D_FORTIFY_SOURCE=2' "$work/build/CMakeCache.txt" || fail "CPPFLAGS did not reach the compiler"
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build failed"; }
ctest --test-dir "$work/build" -j4 --output-on-failure >"$work/test.log" 2>&1 ||
  { cat "$work/test.log"; fail "tests failed"; }
grep -E "tests passed|tests failed" "$work/test.log"
.ci/skips-check.sh "$work/test.log" "$work/build" --dynamic-binary

readelf -lW "$work/build/dravlo" | grep -q 'Requesting program interpreter' ||
  fail "dravlo is not dynamically linked"
.ci/hardening-check.sh "$work/build/dravlo"
echo "distribution check: dynamic dravlo with dpkg-buildflags built, tested and hardened"
