#!/usr/bin/env bash
# cpack builds a Debian package with the program's files, its metadata and its dependencies.
# The package stays in OUT_DIR for the install test.
#   check-deb.sh BUILD_DIR OUT_DIR EXPECTED_FILES
set -euo pipefail
build_dir=$1 out_dir=$2 expected=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out_dir"
mkdir -p "$out_dir"
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1; then
  cat "$out_dir/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$out_dir"/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $out_dir, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
  [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', expected '$2'"
}
check_field Package verb-quiz
check_field Version 1.0.0-1
check_field Section education
check_field Architecture "$(dpkg --print-architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | head -n1)" = "quiz on Russian verbs for fifth-grade pupils" ] ||
  fail "the first line of Description is not the summary"

# Depends: the libraries the binary links, as dpkg-shlibdeps found them; the fonts are only
# recommended, since the program carries copies of them, and so are the ATK bridge, which is
# loaded only for a screen reader, and the X extension libraries loaded when first needed.
check_field Recommends \
  "fonts-liberation2, libatk-bridge2.0-0, libxcb-randr0, libxcursor1, libxinerama1, libxrandr2"
mapfile -t depends < <(field Depends | tr ',' '\n' | sed -e 's/^ *//' -e 's/ .*//')
for wanted in libc6 libx11-6 libcairo2 'libpango.*' libjpeg62-turbo; do
  printf '%s\n' "${depends[@]}" | grep -qx -- "$wanted" || fail "Depends lacks $wanted: $(field Depends)"
done
if printf '%s\n' "${depends[@]}" | grep -- '-dev$'; then
  fail "Depends names development packages: $(field Depends)"
fi

# The licence of the font copies in the program goes with it.
# (Read whole first: grep -q would stop reading at the match, and tar's broken pipe would fail
# the pipeline.)
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/verb-quiz/copyright)
grep -q "^License: OFL-1.1$" <<<"$copyright" || fail "copyright lacks the licence of the fonts"

# Contents: exactly the installed files under /usr, all owned by root.
listing=$(dpkg-deb -c "$deb")
if ! diff -u "$expected" <(awk '$1 ~ /^-/ { sub("^\\./usr/", "", $6); print $6 }' <<<"$listing" |
                           LC_ALL=C sort); then
  fail "package contents differ from $expected"
fi
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "files not owned by root:
$listing"
echo "package contents and dependencies as expected"

# lintian, as a Debian maintainer runs it, finds nothing: no error, warning, note or pedantic
# remark (the one override in the package explains itself).
lintian_log=$out_dir/lintian.log
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
    >"$lintian_log" 2>&1 || grep -E '^[EWIPX]: ' "$lintian_log"; then
  cat "$lintian_log" >&2
  fail "lintian has findings"
fi
echo "lintian: no findings"

# Reproducible: packaged again from the same build after the generated files in it got new
# times, the package is the same to the byte (file times come from SOURCE_DATE_EPOCH, the
# last commit's, and files go in in name order).
touch "$build_dir"/packaging/*.gz "$build_dir"/packaging/copyright
again=$out_dir/again
mkdir -p "$again"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$again" >"$again/cpack.log" 2>&1 ||
  { cat "$again/cpack.log" >&2; fail "cpack could not build the package a second time"; }
cmp "$deb" "$again/$(basename "$deb")" || fail "a second package of the same build differs"
sha256sum "$deb" "$again/$(basename "$deb")"
rm -rf "$again"
echo "packaged twice, byte for byte the same"
