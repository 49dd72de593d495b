#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives every tracked source file an SPDX licence line as its first line (after a shebang):
# `// SPDX-License-Identifier: MIT` in C++ sources, `# ...` in shell scripts, CMake files and the
# git kit, `.\" ...` in manual pages. Files that already name a licence in their first two lines
# are left alone, so running it twice changes nothing. Documentation, data and samples are not
# source files and get nothing.
#
#   tools/add-spdx.sh           add the missing lines
#   tools/add-spdx.sh --check   list the files without one; exit 1 when there are any
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

readonly licence="SPDX-License-Identifier: MIT"

mode=add
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *)
    echo "usage: tools/add-spdx.sh [--check]" >&2
    exit 2
    ;;
esac

# The comment that opens the licence line of a file, or nothing when the file is no source file.
comment_for() {
  local path="$1" first
  case "$path" in
    *.cpp | *.cc | *.h | *.hpp | *.def) echo "//"; return ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.sh | *.bash) echo "#"; return ;;
    contrib/bash-completion/* | contrib/git/gitattributes) echo "#"; return ;;
    *.[1-8]) echo '.\"'; return ;;
  esac
  IFS= read -r first <"$path" || true
  case "$first" in
    '#!'*sh*) echo "#" ;;
  esac
}

has_licence_line() {
  head -n 2 -- "$1" | grep -q "SPDX-License-Identifier:"
}

add_licence_line() {
  local path="$1" comment="$2" first temporary
  temporary="$(mktemp)"
  IFS= read -r first <"$path" || true
  {
    if [[ "$first" == '#!'* ]]; then
      printf '%s\n' "$first"
      printf '%s %s\n' "$comment" "$licence"
      tail -n +2 -- "$path"
    else
      printf '%s %s\n' "$comment" "$licence"
      cat -- "$path"
    fi
  } >"$temporary"
  # Written back through the old file, so that its mode (an executable bit) stays.
  cat "$temporary" >"$path"
  rm -f "$temporary"
}

missing=0
while IFS= read -r -d '' path; do
  [ -f "$path" ] && [ ! -L "$path" ] || continue
  comment="$(comment_for "$path")"
  [ -n "$comment" ] || continue
  has_licence_line "$path" && continue
  if [ "$mode" = check ]; then
    echo "$path"
    missing=$((missing + 1))
  else
    add_licence_line "$path" "$comment"
    echo "added: $path"
  fi
done < <(git ls-files -z)

if [ "$mode" = check ] && [ "$missing" -gt 0 ]; then
  echo "add-spdx: $missing source files have no SPDX-License-Identifier line (run tools/add-spdx.sh)" >&2
  exit 1
fi
exit 0
