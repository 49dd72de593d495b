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

needed=(dravlo bench/dravlo_floor bench/whole_runs)
source bench/whole-run-setup.sh
floor="$dravlo_floor"
runs="$whole_runs"
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null
cp CONFIG.TXT OUT.TXT && cp CONFIG.TXT FLOOR.TXT && cp CONFIG.TXT OTHER.TXT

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
