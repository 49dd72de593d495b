#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build a distribution makes: dynamically linked (DRAVLO_STATIC=OFF), with the compiler and
# linker flags of dpkg-buildflags (all of Debian's hardening features asked for), in a build
# directory of its own. Its whole test suite must pass and its binary the hardening check. First
# the compile lines show that the flags given win: a developer build without any keeps its own,
# noopt and a _FORTIFY_SOURCE=3 survive, a compiler's predefined hardening is not added again.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "distribution check: $*" >&2
  exit 1
}

command -v dpkg-buildflags >/dev/null || fail "dpkg-buildflags is missing (apt-get install dpkg-dev)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The flags of the compile lines of a configured build, one summary a line with its count: the
# optimisation levels | the _FORTIFY_SOURCE definitions | the stack protector flags.
flag_summary() {
  sed -n 's/^ *"command": "\(.*\)",$/\1/p' "$1/compile_commands.json" | awk '{
    level = ""; fortify = ""; protector = ""
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^-O/) level = level " " $i
      if ($i ~ /^-[DU]_FORTIFY_SOURCE/) fortify = fortify " " $i
      if ($i ~ /^-f(no-)?stack-protector/) protector = protector " " $i
    }
    print level " |" fortify " |" protector
  }' | sort | uniq -c | sed 's/^ *//'
}
# expect_flags NAME SUMMARY ENV... -- PRESET-ARGUMENTS...: configures the preset in a scratch
# directory with the environment given and checks that every compile line has SUMMARY's flags.
expect_flags() {
  local name="$1" summary="$2"
  shift 2
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  env "${environment[@]}" cmake "$@" -B "$work/$name" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; fail "$name: configure failed"; }
  local got
  got="$(flag_summary "$work/$name")"
  echo "$name: ${got//$'\n'/; }"
  [ -n "$got" ] && ! grep -qv "^[0-9]* $summary\$" <<<"$got" ||
    fail "$name: the compile lines' -O | _FORTIFY_SOURCE | stack protector are not \"$summary\""
}

# The build's own flags only where the given flags and the compiler leave them open: a plain
# developer build keeps -O3 and its hardening; DEB_BUILD_OPTIONS=noopt's -O0 is not followed by
# the build type's -O2 and a _FORTIFY_SOURCE=3 of CPPFLAGS is not cut back to 2; a compiler that
# predefines both (as Ubuntu's gcc does, here a wrapper) gets neither added.
echo "--- the compile lines' flags: optimisation | _FORTIFY_SOURCE | stack protector"
expect_flags developer " -O3 | -D_FORTIFY_SOURCE=2 | -fstack-protector-strong" \
  -u CPPFLAGS -u CXXFLAGS -u LDFLAGS -- --preset default -DDRAVLO_TESTS=OFF -DDRAVLO_BENCHMARKS=OFF
noopt_cxxflags="$(DEB_BUILD_OPTIONS=noopt DEB_BUILD_MAINT_OPTIONS=hardening=+all \
  dpkg-buildflags --get CXXFLAGS)"
expect_flags noopt-fortify3 " -O0 | -D_FORTIFY_SOURCE=3 | -fstack-protector-strong" \
  CPPFLAGS=-D_FORTIFY_SOURCE=3 "CXXFLAGS=$noopt_cxxflags" LDFLAGS= -- --preset distribution \
  -DDRAVLO_WERROR=ON
cat >"$work/ubuntu-g++" <<'SCRIPT'
#!/bin/sh
# g++ as Ubuntu's: _FORTIFY_SOURCE=3 and the strong stack protector without being asked.
exec g++ -D_FORTIFY_SOURCE=3 -fstack-protector-strong "$@"
SCRIPT
chmod +x "$work/ubuntu-g++"
expect_flags predefined " -O2 | |" CPPFLAGS= "CXXFLAGS=-g -O2" LDFLAGS= "CXX=$work/ubuntu-g++" -- \
  --preset distribution
# noopt with fortify level 3 builds, warnings as errors, as the package preset builds it.
cmake --build "$work/noopt-fortify3" --target dravlo >"$work/noopt-build.log" 2>&1 ||
  { cat "$work/noopt-build.log"; fail "noopt with _FORTIFY_SOURCE=3 does not build"; }
# CPPFLAGS (-D_FORTIFY_SOURCE=2) is not a variable CMake reads: the preset puts it in front of
# CXXFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
echo "CPPFLAGS=$CPPFLAGS"
echo "CXXFLAGS=$CXXFLAGS"
echo "LDFLAGS=$LDFLAGS"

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
