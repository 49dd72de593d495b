#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skips-check.sh CTEST-LOG [--dynamic-binary] [TEST-NAME-PATTERN...]: fails when ctest's output
# lists a skipped test that no pattern (a shell pattern of test names) allows. A test skips itself when a tool or root
# is missing, which tells a user's own machine what it lacks; CI has every tool and root, so
# there a skip means a test that silently stopped trying something. The patterns name the tests
# that cannot run in a build at all; --dynamic-binary allows the tests whose faults strace places
# by counting system calls, which a dynamic binary's loader would shift.
set -euo pipefail
log="$1"
shift
if [ "${1:-}" = --dynamic-binary ]; then
  shift
  set -- "$@" \
    ImportRunTest.AReadErrorInMidFileShowsTheLinesReadBeforeItThenTheMessage \
    SaveTest.FailingSystemCallsOfTheSaveLeaveTheOldFileAndNoTemporaryFile \
    SaveTest.AFailedDirectorySyncIsReported \
    SaveTest.AnOwnerThatCannotBeGivenSendsTheSaveInPlace \
    SaveTest.ASignalDuringTheSaveRemovesTheTemporaryFileAndEndsTheRunBySignal \
    SaveTest.AnExportCutShortKeepsTheOldTextFile \
    SaveTest.AConsoleFailingAtAnyWriteNeverLeavesACutTextFile
fi

skipped="$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")"
unexpected=()
while IFS= read -r test; do
  [ -n "$test" ] || continue
  allowed=no
  for pattern in "$@"; do
    # shellcheck disable=SC2053
    if [[ "$test" == $pattern ]]; then
      allowed=yes
      break
    fi
  done
  [ "$allowed" = yes ] || unexpected+=("$test")
done <<<"$skipped"

if [ ${#unexpected[@]} -gt 0 ]; then
  echo "skipped in CI, where every tool the tests use is installed and the tests run as root:" >&2
  printf '  %s\n' "${unexpected[@]}" >&2
  echo "install what the test asks for in .ci/run, or name the test in its build's allowed skips" >&2
  exit 1
fi
