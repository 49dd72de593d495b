# SPDX-License-Identifier: MIT
# Sourced by floor-compare.sh and terminal-compare.sh: reads their common arguments
# (build-directory [rounds [other-dravlo]]), checks that the programs named in `needed` are
# built, makes a work directory on tmpfs holding the bundled sample and copies of the programs,
# enters it with LANG=C.UTF-8, and sets `pin` to the taskset prefix (FLOOR_CPU=N pins to CPU N,
# default the last one; "none" pins nothing). Sets: build, rounds, warmup, other, dravlo, runs,
# work, pin, and for each name in `needed` a variable of that name pointing at its copy.
build="$(cd "${1:-build/default}" && pwd)"
rounds="${2:-300}"
warmup=$((rounds / 10))
other="${3:-}"
[ -n "$other" ] && other="$(cd "$(dirname "$other")" && pwd)/$(basename "$other")"
for program in "${needed[@]}"; do
  [ -x "$build/$program" ] || { echo "$(basename "$0"): $build/$program is not built" >&2; exit 2; }
done

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work="$(mktemp -d "$base/dravlo-whole-runs.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp examples/CORVANE.CFG "$work/"
# Every program runs from a copy on the same tmpfs: a binary just written by the linker is
# started measurably slower from the build directory than a copied one (its page cache pages
# differ), which would favour whichever program was built earlier.
mkdir "$work/bin" "$work/other"
for program in "${needed[@]}"; do
  cp "$build/$program" "$work/bin/"
  declare "$(basename "$program" | tr -c 'a-z_\n' '_')=$work/bin/$(basename "$program")"
done
if [ -n "$other" ]; then
  cp "$other" "$work/other/"
  other="$work/other/$(basename "$other")"
fi
cd "$work"
unset LC_ALL LC_CTYPE
export LANG=C.UTF-8

pin=()
cpu="${FLOOR_CPU:-}"
if [ "$cpu" != none ] && command -v taskset >/dev/null; then
  [ -n "$cpu" ] || cpu=$(($(nproc) - 1))
  pin=(taskset -c "$cpu")
fi
