#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole runs against their floor: a whole `dravlo E` and `dravlo I` of the bundled sample, each
# interleaved with dravlo_floor doing the same system calls by hand, on tmpfs (/dev/shm), where
# the syncs cost nothing and what is left is the process's own work. Prints the median time of
# each and the median over the rounds of dravlo's time divided by the floor's.
#
# Usage: bench/floor-compare.sh [build-directory [rounds [other-dravlo]]]
#   build-directory  holds dravlo and bench/dravlo_floor, bench/whole_runs (default build/default)
#   rounds           interleaved rounds (default 300), after a tenth of them as warm-up
#   other-dravlo     another dravlo binary (an earlier build) timed in the same rounds
# FLOOR_CPU=N pins every run to CPU N (default: the last CPU, when taskset is there; "none" pins
# nothing). The console's locale is LANG=C.UTF-8, as on a usual Linux desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(cd "${1:-build/default}" && pwd)"
rounds="${2:-300}"
other="${3:-}"
[ -n "$other" ] && other="$(cd "$(dirname "$other")" && pwd)/$(basename "$other")"
dravlo="$build/dravlo"
floor="$build/bench/dravlo_floor"
runs="$build/bench/whole_runs"
for program in "$dravlo" "$floor" "$runs"; do
  [ -x "$program" ] || { echo "floor-compare: $program is not built" >&2; exit 2; }
done

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work="$(mktemp -d "$base/dravlo-floor.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp examples/CORVANE.CFG "$work/"
# Every program runs from a copy on the same tmpfs: a binary just written by the linker is
# started measurably slower from the build directory than a copied one (its page cache pages
# differ), which would favour whichever program was built earlier.
mkdir "$work/bin" "$work/other"
cp "$dravlo" "$floor" "$work/bin/"
dravlo="$work/bin/dravlo"
floor="$work/bin/dravlo_floor"
if [ -n "$other" ]; then
  cp "$other" "$work/other/"
  other="$work/other/$(basename "$other")"
fi
cd "$work"
unset LC_ALL LC_CTYPE
export LANG=C.UTF-8
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null
cp CONFIG.TXT OUT.TXT && cp CONFIG.TXT FLOOR.TXT && cp CONFIG.TXT OTHER.TXT

pin=()
cpu="${FLOOR_CPU:-}"
if [ "$cpu" != none ] && command -v taskset >/dev/null; then
  [ -n "$cpu" ] || cpu=$(($(nproc) - 1))
  pin=(taskset -c "$cpu")
fi
warmup=$((rounds / 10))

echo "Export: $rounds interleaved rounds on $(df -T . | awk 'NR==2 {print $2}')"
extra=()
[ -n "$other" ] && extra=(-- "$other" E CORVANE.CFG OTHER.TXT)
"${pin[@]}" "$runs" "$rounds" "$warmup" -- "$floor" E CORVANE.CFG FLOOR.TXT \
  -- "$dravlo" E CORVANE.CFG OUT.TXT "${extra[@]}"
echo "Import:"
extra=()
[ -n "$other" ] && extra=(-- "$other" I CORVANE.CFG CONFIG.TXT)
"${pin[@]}" "$runs" "$rounds" "$warmup" -- "$floor" I CORVANE.CFG CONFIG.TXT \
  -- "$dravlo" I CORVANE.CFG CONFIG.TXT "${extra[@]}"
