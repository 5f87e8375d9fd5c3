#!/usr/bin/env bash
# usage: tools/check-archives.sh BUILD...
# Checks the release archives that cpack made in each BUILD/packages: each holds exactly the
# files its list in packaging/contents/ names (below its top folder; the .deb from /), every
# path its texts name in it is there (tools/check-named-paths.py), its modules are stripped,
# and it works where it was unpacked: the Linux archives' program finds its modules and
# renders the example scene in a folder of the user's; a Windows zip's modules pass the import
# check and its thunderquill.exe renders the example under Wine (run inside xvfb-run, as
# .ci/windows.sh does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "!! $*" >&2; exit 1; }

# Compares the sorted file list on stdin with packaging/contents/$1.
same_files() {
  local expected=$root/packaging/contents/$1 actual=$scratch/actual
  LC_ALL=C sort -u >"$actual"
  diff -u "$expected" "$actual" || fail "$2 does not hold the files packaging/contents/$1 lists"
}

# Checks the paths that the texts of an unpacked archive name: $1 its file list, $2 the
# unpacked folder, $3 the folder of the texts in it, then patterns of the texts below it.
named_paths() {
  local listing=$1 unpacked=$2 folder=$3 texts=() pattern f
  shift 3
  for pattern in "$@"; do
    for f in "$unpacked/${folder:+$folder/}"$pattern; do texts+=("$f"); done
  done
  "$root/tools/check-named-paths.py" "$listing" "$folder" "${texts[@]}" ||
    fail "a text of the archive names a path it lacks"
}

# Lists a tar.gz or zip without its top folder, files only.
list_archive() {
  python3 - "$1" <<'PY'
import sys, tarfile, zipfile
path = sys.argv[1]
if path.endswith(".zip"):
    with zipfile.ZipFile(path) as z:
        names = [n for n in z.namelist() if not n.endswith("/")]
else:
    with tarfile.open(path) as t:
        names = [m.name for m in t.getmembers() if not m.isdir()]
for n in names:
    print(n.split("/", 1)[1])
PY
}

# Renders the example scene with PROGRAM in a folder of its own, given the examples folder;
# EMULATOR words (Wine) go first when given.
render_example() {
  local examples=$1 user=$scratch/user-$RANDOM
  shift
  mkdir -p "$user"
  cp -r "$examples" "$user/examples"
  local out
  out=$(cd "$user" && "$@" render examples/storm.scene --frames 1-6 --preview 2>&1) ||
    fail "render of the example failed: $out"
  out=${out//$'\r'/}
  grep -q "rendered 6 frames of 3 objects to render: 18 files" <<<"$out" ||
    fail "unexpected render summary: $out"
  [ -s "$user/render/index.html" ] || fail "the render wrote no render/index.html"
  echo "   render of the example: $(grep "^rendered" <<<"$out")"
}

elf_stripped() {
  ! readelf -S "$1" | grep -q '\.symtab' || fail "$1 is not stripped"
}

check_linux() {
  local build=$1 tgz deb
  tgz=$(ls "$build"/packages/thunderquill-*-linux-*.tar.gz 2>/dev/null) ||
    fail "no Linux .tar.gz in $build/packages"
  deb=$(ls "$build"/packages/thunderquill_*.deb 2>/dev/null) || fail "no .deb in $build/packages"
  echo "== $(basename "$tgz")"
  list_archive "$tgz" >"$scratch/tgz.list"
  same_files linux-tar.gz.txt "$tgz" <"$scratch/tgz.list"
  local top=$scratch/tgz docs=share/doc/thunderquill
  mkdir -p "$top"
  tar -xzf "$tgz" -C "$top"
  top=$(echo "$top"/thunderquill-*)
  named_paths "$scratch/tgz.list" "$top" $docs README.md "docs/*.md"
  for m in "$top"/lib/thunderquill/*.p "$top"/bin/thunderquill; do elf_stripped "$m"; done
  "$top/bin/thunderquill" --version | grep -q "(install layout)" ||
    fail "the unpacked program does not find its modules in lib/thunderquill"
  render_example "$top/share/thunderquill/examples" "$top/bin/thunderquill"
  MANPATH=$top/share/man man -P cat thunderquill-render 2>/dev/null | grep -q -- "--frames" ||
    fail "man thunderquill-render shows no page from the archive"

  echo "== $(basename "$deb")"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' >"$scratch/deb.list"
  same_files linux-deb.txt "$deb" <"$scratch/deb.list"
  dpkg-deb -x "$deb" "$scratch/deb"
  named_paths "$scratch/deb.list" "$scratch/deb" usr/$docs README.md "docs/*.md"
  "$scratch/deb/usr/bin/thunderquill" --version | grep -q "(install layout)" ||
    fail "the .deb's program does not find its modules in /usr/lib/thunderquill"
}

check_windows() {
  local build=$1 zip objdump
  zip=$(ls "$build"/packages/thunderquill-*-windows-*.zip 2>/dev/null) ||
    fail "no Windows .zip in $build/packages"
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
  echo "== $(basename "$zip")"
  list_archive "$zip" >"$scratch/zip.list"
  same_files windows.zip.txt "$zip" <"$scratch/zip.list"
  local top=$scratch/zip-$RANDOM
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$top"
  top=$(echo "$top"/thunderquill-*)
  named_paths "$scratch/zip.list" "$top" "" ADDING-THE-PLUG-INS.txt README.md "docs/*.md"
  for m in "$top"/*.p; do
    cmake -DOBJDUMP="$objdump" -DPLUGIN="$m" -DIMPORTS="$root/cmake/windows-imports" \
      -P "$root/cmake/CheckPluginExports.cmake"
    "$objdump" -h "$m" | grep -q '\.debug' && fail "$m carries debugging sections"
    "$objdump" -t "$m" | grep -q '^\[ *[0-9]' && fail "$m is not stripped"
  done
  render_example "$top/examples" "$root/cmake/wine-run.sh" "$PWD/$build/wine" "$top/thunderquill.exe"
}

[ $# -gt 0 ] || fail "usage: tools/check-archives.sh BUILD..."
for build in "$@"; do
  if grep -q '^CMAKE_SYSTEM_NAME:.*=Windows' "$build/CMakeCache.txt" 2>/dev/null ||
     ls "$build"/packages/*-windows-*.zip >/dev/null 2>&1; then
    check_windows "$build"
  else
    check_linux "$build"
  fi
done
echo "archives: all as listed"
