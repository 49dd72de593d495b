#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and the source tarball (`cmake --workflow --preset package`), then:
# - shows the package's control fields and files and checks that every installed file is there;
# - runs lintian, which must report no error and no warning;
# - checks that the binary is stripped and its debug symbols are kept under its build id;
# - unpacks it into a scratch root with dpkg -x and runs the installed dravlo once, and, with
#   /usr/share/doc removed as minimal images do, the git kit's tests on the installed kit;
# - runs the hardening check on the installed binary;
# - checks that the tarball holds exactly the tracked files, though untracked ones (a
#   configuration, an object file, a folder) lie in the tree while it is made, and that the
#   binary builds from it with the README's first command when neither GoogleTest nor Google
#   Benchmark can be found, while the test build then stops at configure time with a clear
#   message;
# - builds the package again in two clones in other directories (the second on a tmpfs where
#   there is one) and in the unpacked tarball, which must give the same .deb byte for byte, dated
#   the release date (or SOURCE_DATE_EPOCH), and the same tarball from the two clones;
# - makes the tarball in a clone with a local change of LICENSE: it warns and holds the commit's.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
# Untracked files in the tree while the tarball is made (a user's configuration, a stray object
# file, a folder of notes); none of them may go in. Only the ones made here are removed.
made=()
shm=""
cleanup() {
  rm -rf "$work"
  if [ -n "$shm" ]; then rm -rf "$shm"; fi
  if [ ${#made[@]} -gt 0 ]; then rm -rf "${made[@]}"; fi
}
trap cleanup EXIT
for path in PACKAGE-CHECK-PASSWORDS.CFG src/package-check-stray.o package-check-notes; do
  [ -e "$path" ] && continue
  made+=("$path")
  case "$path" in
    *.*) echo "untracked, never in the tarball" >"$path" ;;
    *) mkdir "$path" && echo "untracked, never in the tarball" >"$path/notes.txt" ;;
  esac
done

fail() {
  echo "package check: $*" >&2
  exit 1
}

cmake --workflow --preset package >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "cmake --workflow --preset package failed"; }

version="$(sed -n 's/^project(dravlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
debs=(build/package/dravlo_"$version"-1_*.deb)
[ -f "${debs[0]}" ] || fail "no build/package/dravlo_${version}-1_*.deb"
deb="${debs[0]}"
tarball="build/package/dravlo-$version.tar.gz"
[ -f "$tarball" ] || fail "no $tarball"

echo "--- $deb"
dpkg-deb --field "$deb" Package Version Section Priority Architecture Depends Suggests Maintainer
[ "$(dpkg-deb --field "$deb" Version)" = "$version-1" ] || fail "package version is not $version-1"
[ "$(dpkg-deb --field "$deb" Section)" = utils ] || fail "package section is not utils"
# The package's binary is linked dynamically, and Depends names the libraries it links.
readelf -lW build/package/dravlo | grep -q 'Requesting program interpreter' ||
  fail "the package's binary is not linked dynamically"
for library in libc6 libstdc++6 zlib1g; do
  dpkg-deb --field "$deb" Depends | grep -q "\b$library\b" || fail "Depends does not name $library"
done
[ -z "$(dpkg-deb --field "$deb" Built-Using)" ] || fail "a dynamically linked package with Built-Using"
echo "--- dpkg -c"
dpkg -c "$deb"

root="$work/root"
dpkg -x "$deb" "$root"
doc="$root/usr/share/doc/dravlo"
for file in usr/bin/dravlo usr/share/man/man1/dravlo.1.gz \
    usr/share/bash-completion/completions/dravlo \
    usr/share/doc/dravlo/README.md usr/share/doc/dravlo/REFERENCE.md \
    usr/share/doc/dravlo/KEYWORDS.md \
    usr/share/doc/dravlo/GUARANTEES.md \
    usr/share/doc/dravlo/copyright usr/share/doc/dravlo/changelog.gz \
    usr/share/doc/dravlo/changelog.Debian.gz \
    usr/share/doc/dravlo/examples/CORVANE.CFG usr/share/doc/dravlo/examples/colours-and-modem.txt \
    usr/share/doc/dravlo/examples/README.md \
    usr/share/dravlo/git/dravlo-textconv usr/share/dravlo/git/dravlo-merge \
    usr/share/dravlo/git/gitattributes usr/share/dravlo/git/gitconfig; do
  [ -f "$root/$file" ] || fail "/$file is not in the package"
done
[ -x "$root/usr/bin/dravlo" ] || fail "/usr/bin/dravlo is not executable"
for script in dravlo-textconv dravlo-merge; do
  [ -x "$root/usr/share/dravlo/git/$script" ] || fail "$script is not executable"
  grep -q "'/usr/share/dravlo/git/$script'" "$root/usr/share/dravlo/git/gitconfig" ||
    fail "the kit's gitconfig does not name /usr/share/dravlo/git/$script"
done
zcat "$root/usr/share/man/man1/dravlo.1.gz" >"$work/dravlo.1"
grep -q "dravlo $version" "$work/dravlo.1" || fail "the manual page does not show version $version"
grep -q "/usr/share/doc/dravlo/KEYWORDS.md" "$work/dravlo.1" ||
  fail "the manual page does not name the installed KEYWORDS.md"
if command -v man >/dev/null 2>&1; then
  man -l "$root/usr/share/man/man1/dravlo.1.gz" >/dev/null 2>&1 || fail "the manual page does not render"
fi
bash tests/scripts/doc_links_test.sh "$doc" ||
  fail "a link of the installed documentation leads nowhere"
zcat "$doc/changelog.Debian.gz" | head -n 1 | grep -q "^dravlo ($version-1) " ||
  fail "changelog.Debian.gz does not open with version $version-1"

echo "--- lintian --pedantic"
command -v lintian >/dev/null || fail "lintian is missing (apt-get install lintian)"
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" || lintian_status=$?
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"
echo "lintian: no error, no warning"

echo "--- stripped binary, debug symbols by build id"
build_id="$(LC_ALL=C readelf -n "$root/usr/bin/dravlo" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
[ -n "$build_id" ] || fail "the installed dravlo has no build id"
! readelf -SW "$root/usr/bin/dravlo" | grep -Eq '\.(symtab|debug_info|comment)\b' ||
  fail "the installed dravlo is not stripped"
debug_file="build/package/debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
[ -f "$debug_file" ] || fail "no debug symbols at $debug_file"
readelf -SW "$debug_file" 2>/dev/null | grep -q '\.debug_info' || fail "$debug_file holds no debug information"
echo "stripped; debug symbols in $debug_file"

echo "--- the installed dravlo, once"
mkdir "$work/run"
cp "$doc/examples/CORVANE.CFG" "$work/run/CORVANE.CFG"
(cd "$work/run" && LC_ALL=C SOURCE_DATE_EPOCH=1796169600 "$root/usr/bin/dravlo" E) >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed dravlo E failed"; }
tr -d '\r' <"$work/run.log" | tail -n 3
[ -s "$work/run/CONFIG.TXT" ] || fail "the installed dravlo E wrote no CONFIG.TXT"
cmp -s "$doc/examples/CORVANE.CFG" "$work/run/CORVANE.CFG" || fail "the export changed the configuration"

echo "--- the installed git kit, without /usr/share/doc"
# The scratch root stands in for /: the kit's gitconfig is pointed at it, and the scripts find
# the dravlo beside them, $root/usr/bin/dravlo.
cp "$doc/examples/CORVANE.CFG" "$work/SAMPLE.CFG"
rm -rf "$root/usr/share/doc"
sed -i "s|'/usr/share/dravlo/git/|'$root/usr/share/dravlo/git/|" "$root/usr/share/dravlo/git/gitconfig"
env -u DRAVLO sh tests/scripts/git_kit_test.sh "$root/usr/share/dravlo/git" "$work/SAMPLE.CFG" ||
  fail "the installed git kit fails its tests"

echo "--- hardening of the installed dravlo"
.ci/hardening-check.sh "$root/usr/bin/dravlo"

echo "--- $tarball"
tar -tzf "$tarball" | sed -n "s|^dravlo-$version/||p" | grep -v '/$' | grep -v '^$' | sort >"$work/tarball.list"
git ls-files | sort >"$work/tracked.list"
for file in "${made[@]}"; do
  grep -q "^$file" "$work/tarball.list" && fail "the untracked $file went into the tarball"
done
if ! cmp -s "$work/tracked.list" "$work/tarball.list"; then
  diff "$work/tracked.list" "$work/tarball.list" || true
  fail "the source tarball does not hold exactly the tracked files (< tracked only, > tarball only)"
fi
echo "$(wc -l <"$work/tarball.list") files, exactly the tracked ones (untracked ones lay beside them: ${made[*]})"
tar -xzf "$tarball" -C "$work"
(
  cd "$work/dravlo-$version"
  cmake --preset default -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON &&
    cmake --build build/default --target dravlo
) >"$work/source-build.log" 2>&1 ||
  { cat "$work/source-build.log"; fail "the tarball's binary does not build without GoogleTest"; }
"$work/dravlo-$version/build/default/dravlo" E "$work/SAMPLE.CFG" "$work/run/FROMTAR.TXT" >/dev/null ||
  fail "the binary built from the tarball cannot export"
if (cd "$work/dravlo-$version" && cmake --preset test -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON) \
    >"$work/test-configure.log" 2>&1; then
  fail "the test build configured without GoogleTest"
fi
grep -q "DRAVLO_TESTS is ON, but GTest was not found" "$work/test-configure.log" ||
  { cat "$work/test-configure.log"; fail "the test build without GoogleTest fails without saying why"; }
echo "built from the tarball without GoogleTest and Google Benchmark; the test build says:"
grep -A1 "DRAVLO_TESTS is ON" "$work/test-configure.log"

echo "--- the same package from two clones (two file systems) and the tarball; the same tarball"
# Each clone holds the commit checked out here; the tarball was unpacked above. SOURCE_DATE_EPOCH
# is unset, so the files' and the archive's dates are the release date's midnight (UTC).
release_date="$(sed -n 's/^set(DRAVLO_RELEASE_DATE "\(.*\)")$/\1/p' CMakeLists.txt)"
[ -n "$release_date" ] || fail "no DRAVLO_RELEASE_DATE in CMakeLists.txt"
package_workflow() {
  (cd "$1" && env -u SOURCE_DATE_EPOCH cmake --workflow --preset package) >"$work/$2.log" 2>&1 ||
    { cat "$work/$2.log"; fail "cmake --workflow --preset package fails in $1"; }
}
# The second clone lies on another file system where there is one (a tmpfs beside a disk): the
# package depends on that no more than on the directory.
second="$work/bb/yyy/z"
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ] &&
  [ "$(stat -f -c %T "$work")" != tmpfs ]; then
  shm="$(mktemp -d /dev/shm/dravlo-package-check.XXXXXX)"
  second="$shm/bb/yyy/z"
fi
clones=("$work/a/x" "$second")
for clone in "${clones[@]}"; do
  git clone -q "$PWD" "$clone"
  package_workflow "$clone" "$(basename "$clone")"
done
# An unpacked tarball is not a git clone, so only the package steps: the source tarball's step
# needs the commit.
(
  cd "$work/dravlo-$version" && env -u SOURCE_DATE_EPOCH cmake --preset package &&
    cmake --build --preset package && env -u SOURCE_DATE_EPOCH cpack --preset package
) >"$work/from-tarball.log" 2>&1 ||
  { cat "$work/from-tarball.log"; fail "no package from the tarball"; }
package_name="$(basename "$deb")"
sha256sum "${clones[0]}/build/package/$package_name" "${clones[1]}/build/package/$package_name" \
  "$work/dravlo-$version/build/package/$package_name" | sed "s|$work/||" | tee "$work/sums"
[ "$(awk '{ print $1 }' "$work/sums" | sort -u | wc -l)" -eq 1 ] ||
  fail "the packages of the two clones and the tarball differ"
sha256sum "${clones[0]}/build/package/dravlo-$version.tar.gz" \
  "${clones[1]}/build/package/dravlo-$version.tar.gz" | sed "s|$work/||" | tee "$work/tarball-sums"
[ "$(awk '{ print $1 }' "$work/tarball-sums" | sort -u | wc -l)" -eq 1 ] ||
  fail "the source tarballs of the two clones differ"
# expect_dates DEB EPOCH: the archive's members, the control files and the package's files all
# bear the date EPOCH (seconds since 1970).
expect_dates() {
  local archive files
  archive="$(TZ=UTC ar tv "$1" | awk '{ print $4, $5, $6, $7 }' | sort -u)"
  files="$({
    dpkg-deb --ctrl-tarfile "$1" | TZ=UTC tar -tv --full-time
    dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time
  } | awk '{ print $4, $5 }' | sort -u)"
  [ "$archive" = "$(date -u -d "@$2" '+%b %-d %H:%M %Y')" ] &&
    [ "$files" = "$(date -u -d "@$2" '+%F %T')" ] ||
    fail "the dates in $1 are not all $(date -u -d "@$2" '+%F %T'):" \
      "${archive//$'\n'/, }; ${files//$'\n'/, }"
}
expect_dates "${clones[0]}/build/package/$package_name" "$(date -u -d "$release_date" +%s)"
(cd "${clones[0]}" && SOURCE_DATE_EPOCH=1800000000 cpack --preset package) \
  >"$work/epoch.log" 2>&1 ||
  { cat "$work/epoch.log"; fail "cpack with SOURCE_DATE_EPOCH failed"; }
expect_dates "${clones[0]}/build/package/$package_name" 1800000000
echo "identical; every date is $release_date 00:00:00 UTC, or SOURCE_DATE_EPOCH's when it is set"

echo "--- the tarball holds the commit, not a local change"
clone="${clones[0]}"
echo "a local change, never in the tarball" >>"$clone/LICENSE"
(cd "$clone" && cpack --preset source) >"$work/dirty.log" 2>&1 ||
  { cat "$work/dirty.log"; fail "the source tarball of a tree with a local change failed"; }
grep -A3 "differs from the commit" "$work/dirty.log"
grep -q "^ *LICENSE$" "$work/dirty.log" &&
  grep -q "holds the commit HEAD, not these local changes" "$work/dirty.log" ||
  fail "no warning that the tarball holds HEAD without the local change of LICENSE"
tar -xOzf "$clone/build/package/dravlo-$version.tar.gz" "dravlo-$version/LICENSE" \
  >"$work/LICENSE.packed"
git -C "$clone" show HEAD:LICENSE | cmp -s - "$work/LICENSE.packed" ||
  fail "the tarball holds the local change of LICENSE"
echo "the tarball's LICENSE is the commit's"

echo "package check: $(basename "$deb") and $(basename "$tarball") built, installed, run and checked"
