#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hardening-check.sh BINARY: fails unless BINARY is a PIE with full RELRO, immediate binding, the
# stack protector and fortified libc calls.
#
# hardening-check (devscripts) finds the stack protector and _FORTIFY_SOURCE by the libc
# functions a binary imports (__stack_chk_fail, __*_chk). A static PIE imports nothing, so for
# one it checks PIE, RELRO and immediate binding, and this script finds the calls to those
# functions in dravlo's own code (which needs the binary's symbols) and the PIE flag itself.
# Control-flow protection (CET) is not asked for: Debian 12's C library is not built with it.
set -euo pipefail
binary="$1"

fail() {
  echo "hardening: $*" >&2
  exit 1
}

command -v hardening-check >/dev/null || fail "hardening-check is missing (apt-get install devscripts)"

# A dynamic binary: hardening-check checks every line itself (control-flow protection aside).
if readelf -lW "$binary" | grep -q 'Requesting program interpreter'; then
  hardening-check --nocfprotection "$binary"
  exit 0
fi

echo "$binary is statically linked: stack protector and fortified calls are looked for in its code"
hardening-check --nocfprotection --nostackprotector --nofortify "$binary"

readelf -hW "$binary" | grep -Eq 'Type:[[:space:]]+DYN' || fail "not position independent (ELF type)"
readelf -dW "$binary" | grep -Eq '\(FLAGS_1\).*\bPIE\b' || fail "no PIE flag in the dynamic section"
echo " Static PIE: yes"

# Calls from dravlo's own code to __stack_chk_fail and to the fortified functions of the C
# library: the __*_chk ones, and __open_2 and its kin, which _FORTIFY_SOURCE puts in place of
# open() with O_CREAT.
calls="$(objdump -d -C --no-show-raw-insn "$binary" | awk '
  /^[0-9a-f]+ <.*>:$/ { ours = ($0 ~ /<(dravlo::|main>)/) }
  ours && /call.*<__([a-z0-9_]+_chk(_fail)?|(open|open64|openat|openat64|mq_open)_2)>/ {
    sub(/.*</, ""); sub(/>.*/, ""); count[$0]++
  }
  END { for (name in count) print name, count[name] }
')"
symbols="$(objdump -t -C "$binary" | grep -cF 'dravlo::' || true)"
[ "$symbols" -gt 0 ] || fail "the binary has no symbols of dravlo's code (stripped?)"
stack="$(awk '$1 == "__stack_chk_fail" { print $2 }' <<<"$calls")"
[ -n "$stack" ] || fail "dravlo's code never calls __stack_chk_fail: no stack protector"
echo " Stack protected: yes ($stack calls to __stack_chk_fail from dravlo's code)"
fortified="$(awk '$1 != "__stack_chk_fail" { printf "%s%s", sep, $1; sep = ", " }' <<<"$calls")"
# As for hardening-check, code that calls no function the C library fortifies leaves this open.
if [ -n "$fortified" ]; then
  echo " Fortify Source functions: yes ($fortified)"
else
  echo " Fortify Source functions: unknown, dravlo's code calls no fortified function"
fi
