#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every relative link of the Markdown documentation (README.md, docs/, examples/) leads to a file
# of the source tree (or of the installed documentation's directory, which holds the pages of
# docs/ beside the README), and a link to a heading (FILE#heading or #heading) to a heading of that
# file, named as GitHub names it: lower case, punctuation but '-' and '_' dropped, blanks as '-'.
# Text moved from one page to another keeps its links true this way.
# Usage: doc_links_test.sh SOURCE-DIRECTORY | INSTALLED-DOCUMENTATION-DIRECTORY
set -euo pipefail
cd "$1"

# The anchors of a Markdown file's headings, one a line (code blocks skipped).
anchors_of() {
  awk '
    /^ *```/ { fenced = !fenced; next }
    fenced { next }
    /^#+ / {
      sub(/^#+ +/, "")
      text = tolower($0)
      gsub(/[^a-z0-9 _-]/, "", text)
      gsub(/ /, "-", text)
      print text
    }
  ' "$1"
}

# The links of a Markdown file, one a line: [text](target), outside code spans and indented code.
links_of() {
  awk '
    /^    / { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^) ]+\)/)) {
        print substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }
  ' "$1"
}

failures=0
for page in *.md docs/*.md examples/*.md; do
  [ -f "$page" ] || continue
  while IFS= read -r target; do
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
    esac
    file="${target%%#*}"
    anchor=""
    [ "$file" != "$target" ] && anchor="${target#*#}"
    if [ -z "$file" ]; then
      path="$page"
    else
      path="$(dirname "$page")/$file"
    fi
    if [ ! -e "$path" ]; then
      echo "$page: link to $target: no file $path"
      failures=$((failures + 1))
      continue
    fi
    if [ -n "$anchor" ] && ! anchors_of "$path" | grep -qxF "$anchor"; then
      echo "$page: link to $target: $path has no heading #$anchor"
      failures=$((failures + 1))
    fi
  done < <(links_of "$page")
done

if [ "$failures" -ne 0 ]; then
  echo "$failures broken link(s)"
  exit 1
fi
echo "every relative link of the documentation leads to its file and heading"
