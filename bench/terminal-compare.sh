#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The import's counter on a terminal: a whole `dravlo I` of the bundled sample writing to a
# pseudo-terminal (under script(1)) against the same import writing to /dev/null, interleaved,
# on tmpfs. Prints the median times and the median over the rounds of the terminal's time
# divided by /dev/null's.
#
# Usage: bench/terminal-compare.sh [build-directory [rounds [other-dravlo]]]
#   other-dravlo  another dravlo binary (an earlier build), timed on the terminal and on
#                 /dev/null in the same rounds
# FLOOR_CPU=N pins every run to CPU N (default: the last CPU, when taskset is there; "none" pins
# nothing). Every program runs from a copy on tmpfs, as in floor-compare.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v script >/dev/null || { echo "terminal-compare: needs script(1) (bsdutils)" >&2; exit 2; }
needed=(dravlo bench/whole_runs)
source bench/whole-run-setup.sh
runs="$whole_runs"
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null

line=("${pin[@]}" "$runs" --terminal "$rounds" "$warmup"
      -- null: "$dravlo" I CORVANE.CFG CONFIG.TXT -- "$dravlo" I CORVANE.CFG CONFIG.TXT)
[ -n "$other" ] && line+=(-- null: "$other" I CORVANE.CFG CONFIG.TXT
                          -- "$other" I CORVANE.CFG CONFIG.TXT)
quoted="$(printf '%q ' "${line[@]}")"
echo "Import of the sample ($(grep -c '' CONFIG.TXT) lines) on a pseudo-terminal and to /dev/null:"
script -qec "$quoted 2>report.txt" /dev/null >/dev/null
cat report.txt
if [ -n "$other" ]; then
  echo "(the ratios of the other binary are to the first line; its own: terminal / its /dev/null)"
fi
