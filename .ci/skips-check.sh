#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skips-check.sh CTEST-OUTPUT BUILD-DIRECTORY [--dynamic-binary] [--allow REASON]...
# Fails when ctest's output lists a skipped test whose reason (the message it skipped with, from
# the build's Testing/Temporary/LastTest.log) contains no allowed REASON. A test skips itself
# when a tool or root is missing, which tells a user's own machine what it lacks; CI has every
# tool, so there a skip for a tool means a test that silently stopped trying something. The
# machine's own limits are listed below the check; the allowed reasons are those that a build
# cannot help: --dynamic-binary allows the tests whose
# faults strace places by counting system calls, which a dynamic binary's loader would shift.
set -euo pipefail
output="$1"
log="$2/Testing/Temporary/LastTest.log"
shift 2
allowed=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dynamic-binary)
      allowed+=("or the binary is not static" "strace cannot inject faults into this binary here")
      shift ;;
    --allow)
      allowed+=("$2")
      shift 2 ;;
    *)
      echo "usage: skips-check.sh CTEST-OUTPUT BUILD-DIRECTORY [--dynamic-binary] [--allow REASON]..." >&2
      exit 2 ;;
  esac
done

# The reason a test gave: the line after GoogleTest's "file:line: Skipped", or a script's
# "skipped: ..." line.
reason_of() {
  awk -v test="$1" '
    /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, "Test: ") + 6); next }
    current != test { next }
    want { print; exit }
    /: Skipped$/ { want = 1; next }
    /^skipped: / { print substr($0, 10); exit }
  ' "$log"
}

# What this machine itself cannot do is no missing tool: a runner that is not root, a kernel that
# gives no loop device, a file system without attributes or flags, tracing that is not permitted.
# Those skips are allowed and listed; a skip for a tool that CI installs still fails.
machine_limits=("this file system" "the ext4 image keeps no" "no ext4 image could be mounted"
                "no ramfs could be mounted" "no tmpfs could be mounted"
                "a file system without the immutable mark")
[ "$(id -u)" -ne 0 ] && machine_limits+=("needs root")
if ! strace -f -o /dev/null true >/dev/null 2>&1; then
  machine_limits+=("may not trace here" "strace cannot inject faults into this binary here")
fi

unexpected=()
limited=()
while IFS= read -r test; do
  [ -n "$test" ] || continue
  reason="$(reason_of "$test")"
  ok=no
  for text in "${allowed[@]}"; do
    if [ -n "$reason" ] && [[ "$reason" == *"$text"* ]]; then
      ok=yes
      break
    fi
  done
  if [ "$ok" = no ] && [ -n "$reason" ]; then
    for text in "${machine_limits[@]}"; do
      if [[ "$reason" == *"$text"* ]]; then
        ok=limited
        limited+=("$test ($reason)")
        break
      fi
    done
  fi
  if [ "$ok" = no ]; then unexpected+=("$test (${reason:-no reason found})"); fi
done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$output")

if [ ${#limited[@]} -gt 0 ]; then
  echo "skipped for what this machine cannot do (not for a missing tool):"
  printf '  %s\n' "${limited[@]}"
fi
if [ ${#unexpected[@]} -gt 0 ]; then
  echo "skipped in CI, where every tool the tests use is installed and the tests run as root:" >&2
  printf '  %s\n' "${unexpected[@]}" >&2
  echo "install what the test asks for in .ci/run, or allow its reason for this build" >&2
  exit 1
fi
