#!/usr/bin/env bash
# cmake --install puts exactly the program's files where a desktop looks for them.
#   check-install.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build_dir=$1 expected=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# Folders the prefix holds before: uninstalling leaves them, empty or not.
mkdir -p "$prefix/share/man" "$prefix/share/doc"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# Nothing missing, nothing extra (a stray install rule elsewhere would show up here).
if ! diff -u "$expected" <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort); then
  echo "FAIL: installed files differ from $expected" >&2
  exit 1
fi

[ -x "$prefix/bin/verb-quiz" ] || { echo "FAIL: bin/verb-quiz is not executable" >&2; exit 1; }

# Icon themes index icons by their size: each NxN folder must hold an N x N PNG.
for png in "$prefix"/share/icons/hicolor/*x*/apps/verb-quiz.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r signature width height < <(od -An -tx1 -j0 -N8 "$png" | tr -d ' \n'; echo -n ' ';
                                     od -An -tu4 --endian=big -j16 -N8 "$png")
  if [ "$signature" != 89504e470d0a1a0a ] || [ "${width}x$height" != "$size" ]; then
    echo "FAIL: $png is not a $size PNG (signature $signature, ${width}x$height)" >&2
    exit 1
  fi
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/verb-quiz.svg" ||
  { echo "FAIL: the scalable icon is not an SVG" >&2; exit 1; }

# The metainfo, its desktop entry and its icon checked together, as a software centre reads them.
appstreamcli validate-tree --no-net --strict "$prefix"
# The one documented command takes it all away again: every file and every folder the install
# created, but not a folder that was there before, nor one that holds another program's file.
touch "$prefix/share/metainfo/another.program.metainfo.xml"
cmake -DPREFIX="$prefix" -P "$build_dir/packaging/uninstall.cmake" >/dev/null
left=$(cd "$prefix" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
kept="share share/doc share/man share/metainfo share/metainfo/another.program.metainfo.xml "
if [ "$left" != "$kept" ]; then
  echo "FAIL: after uninstall.cmake the prefix holds: $left" >&2
  echo "      expected only: $kept" >&2
  exit 1
fi
echo "installed as expected under a temporary prefix, and removed again"
