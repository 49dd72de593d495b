#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (the `fuzz` preset: clang, address and undefined behaviour
# sanitizers) and runs each for a bounded time on a copy of its committed corpus. Any finding
# (a failed check, a crash, a sanitizer report, a leak, a slow input) fails the run; the input
# that found it is kept under build/fuzz/findings/. Add it to fuzz/corpus/<target>/ as a
# regression input once the fault is fixed.
#
#   .ci/fuzz.sh            about 45 seconds per target
#   FUZZ_SECONDS=600 .ci/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-45}"
targets=(fuzz_import fuzz_load fuzz_export fuzz_merge fuzz_edit fuzz_utf8 fuzz_command_line
         fuzz_dry_run)

cmake --preset fuzz
cmake --build --preset fuzz

findings="build/fuzz/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=()
for target in "${targets[@]}"; do
  echo "=== $target for ${seconds} s"
  cp -r "fuzz/corpus/$target" "$work/$target"
  # Inputs a little over one configuration, so that sizes around 16777 come up.
  if ! "build/fuzz/fuzz/$target" "$work/$target" \
      -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-"; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $findings/)" >&2
  exit 1
fi
echo "fuzzing found nothing in ${targets[*]}"
