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
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(cd "${1:-build/default}" && pwd)"
rounds="${2:-300}"
other="${3:-}"
[ -n "$other" ] && other="$(cd "$(dirname "$other")" && pwd)/$(basename "$other")"
dravlo="$build/dravlo"
runs="$build/bench/whole_runs"
command -v script >/dev/null || { echo "terminal-compare: needs script(1) (bsdutils)" >&2; exit 2; }

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work="$(mktemp -d "$base/dravlo-terminal.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp examples/CORVANE.CFG "$work/"
cd "$work"
unset LC_ALL LC_CTYPE
export LANG=C.UTF-8
"$dravlo" E CORVANE.CFG CONFIG.TXT >/dev/null

line=("$runs" --terminal "$rounds" $((rounds / 10))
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
