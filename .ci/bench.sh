#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks and runs each one briefly, so that they keep building and running.
# Usage: .ci/bench.sh [build-directory]   (default build/default, configured with the default
# preset when it is not configured yet). Fails when a benchmark reports an error.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/default}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset default -B "$build" -DDRAVLO_BENCHMARKS=ON
fi
cmake --build "$build" --target dravlo_bench

output="$("$build/bench/dravlo_bench" --benchmark_min_time=0.05 2>&1)"
printf '%s\n' "$output"
if printf '%s\n' "$output" | grep -q 'ERROR OCCURRED'; then
  echo "bench: a benchmark reported an error" >&2
  exit 1
fi
