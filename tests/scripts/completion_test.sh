#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion offers the commands, then configurations, then text files (directories on
# the way) or the keywords of get and set, with and without bash-completion's own helpers loaded.
# Given the binary and a configuration, the keywords it offers are held to the export's.
# Usage: completion_test.sh COMPLETION-FILE [DRAVLO CONFIGURATION]
set -euo pipefail
completion="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
dravlo="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
sample="${3:+$(cd "$(dirname "$3")" && pwd)/$(basename "$3")}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
touch A.CFG b.cfg C.TXT d.txt notes.doc CFG.TXT.bak
mkdir sub

failures=0
# expect "WORDS OF THE LINE" "EXPECTED, SORTED" [bash-completion script]
expect() {
  local line="$1" expected="$2" helpers="${3:-}" got
  got="$(bash --norc --noprofile -c '
    [ -n "$3" ] && . "$3"
    . "$1"
    read -ra COMP_WORDS <<<"$2"
    case "$2" in *" ") COMP_WORDS+=("") ;; esac
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _dravlo
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
  ' completion-test "$completion" "$line" "$helpers")"
  got="${got% }"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line'${helpers:+ (with bash-completion)}: expected '$expected', got '$got'"
    failures=$((failures + 1))
  fi
}

run_cases() {
  local helpers="${1:-}"
  expect "dravlo " "E I edit get set" "$helpers"
  expect "dravlo e" "e edit" "$helpers"
  expect "dravlo g" "get" "$helpers"
  expect "dravlo -q s" "set" "$helpers"
  expect "dravlo get " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo get A.CFG C_MenuT" "C_MenuText C_MenuTextBold C_MenuTextHigh" "$helpers"
  expect "dravlo GET A.CFG c_menus" "C_Menus" "$helpers"
  expect "dravlo get -q A.CFG C_Menus gm" "GMT" "$helpers"
  expect "dravlo get A.CFG UseCompo" "" "$helpers"
  expect "dravlo set A.CFG C_MenuT" "C_MenuText= C_MenuTextBold= C_MenuTextHigh=" "$helpers"
  expect "dravlo set A.CFG C_Menus=3 gm" "GMT=" "$helpers"
  expect "dravlo set A.CFG C_Menus=" "" "$helpers"
  expect "dravlo set A.CFG C_Menus = " "" "$helpers"
  expect "dravlo set A.CFG C_Menus =" "" "$helpers"
  expect "dravlo i" "i" "$helpers"
  expect "dravlo -q" "-q" "$helpers"
  expect "dravlo E --qu" "--quiet" "$helpers"
  expect "dravlo --e" "--encoding=" "$helpers"
  expect "dravlo --encoding=U" "--encoding=UTF-8" "$helpers"
  expect "dravlo --encoding " "CP865 UTF-8" "$helpers"
  expect "dravlo --encoding = " "CP865 UTF-8" "$helpers"
  expect "dravlo -q " "E I edit get set" "$helpers"
  expect "dravlo --encoding UTF-8 e " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo --encoding = UTF-8 e " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo --enc UTF-8 e " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo --enc = UTF-8 e " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo --enc " "CP865 UTF-8" "$helpers"
  expect "dravlo i -q A.CFG " "C.TXT d.txt sub" "$helpers"
  expect "dravlo I A.CFG -- " "C.TXT d.txt sub" "$helpers"
  expect "dravlo -q edit A.CFG " "" "$helpers"
  expect "dravlo edit " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo edit A.CFG " "" "$helpers"
  expect "dravlo I" "I" "$helpers"
  expect "dravlo E" "E EDIT" "$helpers"
  expect "dravlo G" "GET" "$helpers"
  expect "dravlo -n S" "SET" "$helpers"
  expect "dravlo E " "A.CFG b.cfg sub" "$helpers"
  expect "dravlo E b" "b.cfg" "$helpers"
  expect "dravlo I A.CFG " "C.TXT d.txt sub" "$helpers"
  expect "dravlo I A.CFG C" "C.TXT" "$helpers"
  expect "dravlo E A.CFG C.TXT " "" "$helpers"
}

run_cases
helpers=/usr/share/bash-completion/bash_completion
if [ -r "$helpers" ]; then
  run_cases "$helpers"
else
  echo "bash-completion is not installed: tried the completion without its helpers only"
fi

# The keywords offered are those of the export's setting lines, in its order.
if [ -n "$dravlo" ]; then
  offered="$(bash --norc --noprofile -c '. "$1"; printf "%s\n" $_dravlo_keywords' completion-test \
    "$completion")"
  exported="$("$dravlo" -q E "$sample" - | tr -d '\r' |
    awk 'NF && !/^%/ { keyword = substr($0, 1, 21); sub(/ +$/, "", keyword); print keyword }')"
  if [ "$offered" != "$exported" ]; then
    echo "FAIL: the keywords offered are not the export's:"
    diff <(printf '%s\n' "$offered") <(printf '%s\n' "$exported") || true
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "completion: all cases passed"
