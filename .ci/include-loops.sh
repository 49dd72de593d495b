#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# include-loops.sh [SOURCE-DIRECTORY]   (default src)
# include-loops.sh --self-test
# Fails when the files of one folder include each other in a loop. For every folder of the
# sources (each on its own, subfolders too) it builds the graph of the quoted includes between
# its files, `X.h` and `X.cpp` being one node (what a file's header promises and its source
# needs are one unit), and names every loop it finds, as `a -> b -> a`. An include reaching
# into another folder is left to the layering of the folders. --self-test runs the check on a
# small folder with a loop and one without, and fails unless it finds the one and passes the other.
set -euo pipefail

# The nodes of `folder` that `file` includes: a quoted include is looked up beside the file
# first, then under the source directory, as the compiler does with the include path -Isrc.
includes_of() {
  local root="$1" folder="$2" file="$3" path found
  while IFS= read -r path; do
    if [ -f "${file%/*}/$path" ]; then
      found="${file%/*}/$path"
    elif [ -f "$root/$path" ]; then
      found="$root/$path"
    else
      continue
    fi
    [[ "$found" != *..* ]] || found="$(realpath -m "$found")"
    [ "${found%/*}" = "$folder" ] || continue
    found="${found##*/}"
    echo "${found%.*}"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

declare -A edges colour
loops=0
stack=()

# Depth first from `node`; a node met again while it is still on the way (grey) closes a loop,
# which is named from where it starts on the way.
visit() {
  local node="$1" next i
  colour[$node]=grey
  stack+=("$node")
  for next in ${edges[$node]:-}; do
    case "${colour[$next]:-white}" in
      white) visit "$next" ;;
      grey)
        local loop=""
        for ((i = ${#stack[@]} - 1; i >= 0; i--)); do
          loop="${stack[i]} -> $loop"
          [ "${stack[i]}" = "$next" ] && break
        done
        echo "include loop in $current: $loop$next" >&2
        loops=$((loops + 1))
        ;;
    esac
  done
  unset 'stack[${#stack[@]}-1]'
  colour[$node]=black
}

check() {
  local root folder file node next
  root="$(realpath "$1")"
  while IFS= read -r folder; do
    edges=()
    colour=()
    current="${folder#"$(dirname "$root")"/}"
    for file in "$folder"/*.h "$folder"/*.cpp; do
      [ -f "$file" ] || continue
      node="${file##*/}"
      node="${node%.*}"
      for next in $(includes_of "$root" "$folder" "$file"); do
        [ "$next" = "$node" ] && continue
        case " ${edges[$node]:-} " in *" $next "*) ;; *) edges[$node]+=" $next" ;; esac
      done
      edges[$node]+=""
    done
    for node in $(printf '%s\n' "${!edges[@]}" | sort); do
      [ "${colour[$node]:-white}" = white ] && visit "$node"
    done
  done < <(find "$root" -type d | sort)
  [ "$loops" -eq 0 ] && return 0
  [ "$loops" -eq 1 ] && echo "include-loops: 1 loop" >&2 || echo "include-loops: $loops loops" >&2
  return 1
}

self_test() {
  local status=0 found
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/src/one/deeper" "$work/src/three" "$work/src/two"
  # one: a and b include each other (b through its .cpp); c and deeper/d only across folders.
  printf '#include "one/b.h"\n' >"$work/src/one/a.h"
  : >"$work/src/one/b.h"
  printf '#include "one/a.h"\n#include "c.h"\n' >"$work/src/one/b.cpp"
  printf '#include "one/deeper/d.h"\n' >"$work/src/one/c.h"
  printf '#include "one/c.h"\n' >"$work/src/one/deeper/d.h"
  # three: x -> y -> z -> x, the last include found beside the file.
  printf '#include "three/y.h"\n' >"$work/src/three/x.h"
  printf '#include "three/z.h"\n' >"$work/src/three/y.cpp"
  : >"$work/src/three/y.h"
  printf '#include "x.h"\n' >"$work/src/three/z.h"
  # two: no loop; an include of its own header and one in angle brackets do not count.
  printf '#include "two/a.h"\n#include "one/a.h"\n' >"$work/src/two/a.cpp"
  printf '#include "two/b.h"\n' >"$work/src/two/a.h"
  printf '#include <two/a.h>\n' >"$work/src/two/b.h"
  found="$(bash "$0" "$work/src" 2>&1)" && status=1
  [ "$found" = "include loop in src/one: a -> b -> a
include loop in src/three: x -> y -> z -> x
include-loops: 2 loops" ] || status=1
  [ "$status" -eq 0 ] || printf 'include-loops: the self-test failed; the check said:\n%s\n' "$found" >&2
  return "$status"
}

case "${1:-}" in
  --self-test) self_test ;;
  -*) echo "usage: include-loops.sh [SOURCE-DIRECTORY | --self-test]" >&2; exit 2 ;;
  *) check "${1:-$(dirname "$0")/../src}" ;;
esac
