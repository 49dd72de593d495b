#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes cmake/dravlo.order, the order in which lld lays out the static dravlo binary's code and
# data (cmake/StaticLink.cmake): every function and every datum that the runs a user makes touch,
# in the order they are first touched, so that they lie together on few pages and a whole run
# takes few page faults. The runs, on a copy of the bundled sample under valgrind's lackey: a full
# import, an export, dry runs of both, an import of a few lines with a warning, -V and -h (an
# edit needs a terminal and is left out). Regenerate it after changing much code, from a default
# build:
#
#   tools/make-symbol-order.sh [build/default/dravlo [cmake/dravlo.order]]
#
# A name the binary no longer has is ignored by the linker, so a stale file costs only pages.
# Valgrind's virtual CPU is not this machine's, and valgrind gives a program no vDSO: with gdb
# installed, every run is made once more under it, natively, with a breakpoint on every function,
# which adds the functions that only a real machine runs (the vDSO's set-up, the CPU vendor's
# start-up) in the order they are called. Where the C library picks a string function by the CPU,
# every variant of a function that ran is listed, so that the one another CPU picks is placed
# too. The relocation of the static PIE at start-up writes every relocated word; those writes say
# nothing about what a run reads and are left out.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

binary="$(realpath "${1:-build/default/dravlo}")"
output="${2:-cmake/dravlo.order}"
for tool in valgrind nm readelf; do
  command -v "$tool" >/dev/null || { echo "make-symbol-order: $tool is missing" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "make-symbol-order: $binary is not built" >&2; exit 2; }
readelf -hW "$binary" | grep -Eq 'Type:[[:space:]]+DYN' ||
  { echo "make-symbol-order: $binary is not a PIE" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp examples/CORVANE.CFG "$work/"
printf 'C_Menus 31\r\nC_MenuLine 300\r\n' >"$work/CHANGES.TXT"

# Valgrind loads a PIE at this address (its own default for the main program).
load=$((0x108000))
entry=$(($(readelf -hW "$binary" | awk '/Entry point address/ { print $4 }')))
read -r relocation_start relocation_size < <(nm -S --defined-only "$binary" |
  awk '$4 == "_dl_relocate_static_pie" { print "0x" $1, "0x" $2; exit }')
relocation_start=$((${relocation_start:-0})) relocation_end=$((${relocation_start:-0} + ${relocation_size:-0}))

# The functions a run calls natively, in the order of their first call, as addresses relative to
# the binary's start: a temporary breakpoint on each.
readelf -sW "$binary" | awk '$4 ~ /^(FUNC|IFUNC)$/ && $7 != "UND" { print $2 }' | sort -u >"$work/functions"
cat >"$work/calls.py" <<'PYTHON'
import os
import gdb

gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("set breakpoint always-inserted on")
gdb.execute("starti", to_string=True)
base = int(gdb.parse_and_eval("$pc")) - int(os.environ["ENTRY"])
functions = set()
for line in open(os.environ["FUNCTIONS"]):
    address = base + int(line, 16)
    functions.add(address)
    gdb.Breakpoint("*0x%x" % address, internal=True, temporary=True)
with open(os.environ["CALLS"], "w") as calls:
    calls.write("%d\n" % int(os.environ["ENTRY"]))
    while True:
        try:
            gdb.execute("continue", to_string=True)
            pc = int(gdb.parse_and_eval("$pc"))
        except gdb.error:
            break
        if pc not in functions:
            break
        calls.write("%d\n" % (pc - base))
PYTHON
natively() {
  local kind="$1"
  shift
  command -v gdb >/dev/null || return 0
  : >"$work/calls"
  (cd "$work" && LANG=C.UTF-8 ENTRY="$entry" FUNCTIONS="$work/functions" CALLS="$work/calls"     gdb -nx -batch -x "$work/calls.py" --args "$binary" "$@" >/dev/null 2>&1) || true
  awk -v kind="$kind" '{ print kind, $1 }' "$work/calls" >>"$work/touched"
}

# Every run's touched addresses within the binary, relative to its start, in first-touch order,
# but for the relocation's own writes, each with the kind of run (import, export, other) that
# touched it. Lackey prints an instruction ("I") and then its loads, stores and modifies (" L",
# " S", " M").
trace() {
  local kind="$1"
  shift
  natively "$kind" "$@"
  (cd "$work" && LANG=C.UTF-8 valgrind --tool=lackey --trace-mem=yes --log-file="$work/lackey.log" \
    "$binary" "$@" >/dev/null 2>&1) || true
  awk -v load="$load" -v entry="$entry" -v skip_from="$relocation_start" -v skip_to="$relocation_end" \
    -v kind="$kind" '
    function hex(text,   value, i) {
      value = 0
      text = tolower(text)
      for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return value
    }
    /^(I | [LSM]) / {
      split($2, field, ",")
      address = hex(field[1]) - load
      if (address < 0 || address >= 268435456) next
      if ($1 == "I") {
        if (!started && address != entry) next
        started = 1
        relocating = address >= skip_from && address < skip_to
      } else if (!started || relocating) next
      if (!(address in seen)) { seen[address] = 1; print kind, address }
    }' "$work/lackey.log" >>"$work/touched"
}

: >"$work/touched"
trace export E CORVANE.CFG CONFIG.TXT
trace import I CORVANE.CFG CONFIG.TXT
trace export E CORVANE.CFG OUT.TXT
trace import -n I CORVANE.CFG CONFIG.TXT
trace import -n I CORVANE.CFG CHANGES.TXT
trace import I CORVANE.CFG CHANGES.TXT
trace export -n E CORVANE.CFG OUT.TXT
trace other -V
trace other -h

# Symbols by address (address, size, name), then each touched address to the symbol that holds
# it. What both imports and exports touch comes first, then what only imports touch, then what
# only exports touch, then the rest; each group in first-touch order, so that a run touches one
# stretch of pages and two groups. The variants of the string functions that the C library picks
# by the CPU (__memmove_evex_unaligned beside the __memmove_avx_unaligned that ran under valgrind)
# follow the first group, the newer CPUs' ones (EVEX, AVX-512) first.
readelf -sW "$binary" | awk '$4 ~ /^(FUNC|OBJECT|IFUNC)$/ && $7 != "UND" && $8 != "" { print $2, $3, $8 }' |
  sort -k1,1 >"$work/symbols"
awk -v variants='^__[a-z0-9]+_(sse2|ssse3|sse4_1|sse4_2|avx|avx2|evex|evex512|avx512|erms)' '
  function hex(text,   value, i) {
    value = 0
    text = tolower(text)
    for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
    return value
  }
  function holder(address,   low, high, middle) {
    low = 1; high = count
    if (count == 0 || address < start[1]) return 0
    while (low < high) {
      middle = int((low + high + 1) / 2)
      if (start[middle] <= address) low = middle; else high = middle - 1
    }
    return address < start[low] + size[low] ? low : 0
  }
  FILENAME == ARGV[1] {
    count++; start[count] = hex($1); name[count] = $3
    size[count] = $2 ~ /^0x/ ? hex(substr($2, 3)) : $2 + 0
    if (size[count] == 0) size[count] = 1
    next
  }
  {
    symbol = holder($2)
    if (!symbol) next
    touched = name[symbol]
    if (!(touched in first)) { first[touched] = ++touches; order[touches] = touched }
    by[touched, $1] = 1
  }
  END {
    for (i = 1; i <= touches; i++) {
      touched = order[i]
      if ((touched, "import") in by) group = (touched, "export") in by ? 1 : 3
      else group = (touched, "export") in by ? 4 : 5
      print group, i, touched
      if (touched !~ variants) continue
      rest = substr(touched, 3)
      family = "__" substr(rest, 1, index(rest, "_"))
      for (j = 1; j <= count; j++)
        if (index(name[j], family) == 1 && name[j] ~ variants)
          print name[j] ~ /_(evex|avx512)/ ? 2 : 6, i, name[j]
    }
  }' "$work/symbols" "$work/touched" | sort -s -k1,1n -k2,2n | awk '!seen[$3]++ { print $3 }' >"$work/order"

{
  echo "# The order of the static dravlo binary's code and data for lld (--symbol-ordering-file):"
  echo "# what the runs a user makes touch, in the order they first touch it. Generated by"
  echo "# tools/make-symbol-order.sh from a default build; regenerate it with that script."
  cat "$work/order"
} >"$output"
command -v gdb >/dev/null || echo "make-symbol-order: without gdb, only what valgrind sees is listed" >&2
echo "make-symbol-order: $(grep -vc '^#' "$output") symbols in $output"
