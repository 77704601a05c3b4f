#!/usr/bin/env bash
# Cross-builds the libraries the Windows build of verb-quiz links (cairo, pango and what they
# need, libjpeg-turbo) with MinGW-w64 from Debian's own source packages, as static libraries in
# one prefix. The prefix is kept outside the clone, named by a hash of what it is built from
# (this script, the source package versions, the toolchain), so a second run, or CI handed the
# same cache folder, finds it ready. Prints the prefix's path on the last line of stdout.
#   scripts/windows/build-deps.sh          install what is missing, build the prefix if needed
#   VERBQUIZ_CACHE=DIR ...                 keep sources and prefixes under DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${VERBQUIZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verb-quiz}
host=x86_64-w64-mingw32
jobs=$(nproc)

# The source packages; zlib comes as Debian's MinGW binary package. Built in waves, each
# package of a wave at the same time, each wave needing only the ones before it.
waves=("libffi pcre2 gettext expat libpng1.6 fribidi pixman libjpeg-turbo" "freetype glib2.0"
  "harfbuzz fontconfig" "cairo" "pango1.0")
read -r -a sources <<<"${waves[*]}"
toolchain=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev meson nasm cmake autoconf automake libtool)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
  local wanted missing=() package
  mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/packages.txt")
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}" >&2
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends "${missing[@]}" >&2
}

# Source entries beside the machine's binary ones (same URIs and suites), so that apt knows the
# source packages; a machine that has them already is left as it is.
enable_source_entries() {
  apt-get source --print-uris -qq pixman >/dev/null 2>&1 && return 0
  local file target=/etc/apt/sources.list.d/verb-quiz-deb-src.sources
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -e "$file" ] && [ "$file" != "$target" ] || continue
      # Only stanzas of plain binary entries, their type made "deb-src".
      awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types: *deb *(\n|$)/ {
             sub(/Types: *deb/, "Types: deb-src"); print }' "$file"
    done
  } | as_root tee "$target.new" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
      as_root tee /etc/apt/sources.list.d/verb-quiz-deb-src.list >/dev/null
  fi
  as_root mv "$target.new" "$target"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q >&2
}

# The version of SOURCE to build, as its description's file name: the newest whose files are
# all in the cache; else the newest that downloads whole; else, as "DSC orig-only", one whose
# description and original tarball are there (the mirror may lack a Debian diff). So a cache
# keeps its sources, and no run asks the network again for them; a newer Debian version is
# taken up once the cache's sources folder is emptied.
choose_source() {
  local source=$1 version
  local versions=() files=()
  # "VERSION FILE" for each file of each version apt knows, from its source lists alone.
  local listing
  listing=$(apt-cache showsrc --only-source "$source" |
    awk '/^Version:/ { v = $2 } /^Checksums-Sha256:/ { f = 1; next } f && /^ / { print v, $3; next } { f = 0 }')
  mapfile -t versions < <(awk '{ print $1 }' <<<"$listing" | sort -u -V -r)
  files_of() { awk -v v="$1" '$1 == v { print $2 }' <<<"$listing" | sort -u; }
  for version in "${versions[@]}"; do
    mapfile -t files < <(files_of "$version")
    if all_cached "${files[@]}"; then
      printf '%s\n' "${files[@]}" | grep '\.dsc$'
      return 0
    fi
  done
  for version in "${versions[@]}"; do
    mapfile -t files < <(files_of "$version")
    if (cd "$cache/sources" && apt-get source --download-only -qq "$source=$version" >/dev/null 2>&1); then
      printf '%s\n' "${files[@]}" | grep '\.dsc$'
      return 0
    fi
  done
  for version in "${versions[@]}"; do
    mapfile -t files < <(files_of "$version" | grep -E '\.dsc$|\.orig\.tar\.[a-z0-9]+$')
    if all_cached "${files[@]}"; then
      echo "$(printf '%s\n' "${files[@]}" | grep '\.dsc$') orig-only"
      return 0
    fi
  done
  echo "No source package of $source could be downloaded" >&2
  return 1
}

all_cached() {
  local file
  for file; do [ -f "$cache/sources/$file" ] || return 1; done
}

choose_sources() {
  local source
  mkdir -p "$cache/sources"
  for source in "${sources[@]}"; do
    chosen[$source]=$(choose_source "$source")
    [[ ${chosen[$source]} != *orig-only ]] ||
      echo "$source: the mirror lacks Debian's changes; built from the original tarball" >&2
  done
}

# The key: what the prefix is built from.
prefix_key() {
  {
    cat "$0"
    printf '%s\n' "${chosen[@]}" | sort
    dpkg-query -W "${toolchain[@]}"
  } | sha256sum | cut -c1-16
}

# unpack SOURCE [PATCH...]: unpacks the chosen version of SOURCE into the build folder and
# applies Debian's patch series, less the patches named; prints the tree's path.
unpack() {
  local source=$1 dsc tree name options
  shift
  read -r dsc options <<<"${chosen[$source]}"
  tree="$work/$source"
  if [ "$options" = orig-only ]; then
    mkdir -p "$tree"
    tar -xf "$cache/sources/$(grep -oE '[^ ]+\.orig\.tar\.[a-z0-9]+' "$cache/sources/$dsc" | head -1)" \
      -C "$tree" --strip-components=1
  else
    dpkg-source --skip-patches -x "$cache/sources/$dsc" "$tree" >/dev/null 2>&1
  fi
  if [ -f "$tree/debian/patches/series" ]; then
    while read -r name options; do
      [[ " $* " == *" $name "* ]] && continue
      # shellcheck disable=SC2086 # options such as -p0 come from the series
      patch -d "$tree" -s -N ${options:--p1} <"$tree/debian/patches/$name" >/dev/null
    done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$tree/debian/patches/series")
  fi
  echo "$tree"
}

write_cross_files() {
  cat >"$work/cross.meson" <<EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
# meson 1.0 reads this key; a "pkg-config" key would be ignored without a word.
pkgconfig = 'pkg-config'

[properties]
needs_exe_wrapper = true

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'

[built-in options]
# For what is found by name, not by pkg-config (glib's libintl).
c_args = ['-DPCRE2_STATIC', '-I$prefix/include']
cpp_args = ['-DPCRE2_STATIC', '-I$prefix/include']
c_link_args = ['-L$prefix/lib']
cpp_link_args = ['-L$prefix/lib']
EOF
}

# meson_build TREE [OPTIONS...]
meson_build() {
  local tree=$1
  shift
  meson setup "$tree/_build" "$tree" --cross-file "$work/cross.meson" --prefix "$prefix" \
    --libdir lib --buildtype release --default-library static -Dprefer_static=true \
    --wrap-mode nofallback "$@" >"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
  ninja -C "$tree/_build" -j "$jobs" install >>"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
}

# configure_build TREE [CONFIGURE OPTIONS...]: an autotools build, configured in TREE/_build.
configure_build() {
  local tree=$1
  shift
  mkdir -p "$tree/_build"
  (cd "$tree/_build" && ../configure --host="$host" --prefix="$prefix" --enable-static \
    --disable-shared CC="$host-gcc-posix" CXX="$host-g++-posix" \
    CPPFLAGS="-I$prefix/include -DPCRE2_STATIC" LDFLAGS="-L$prefix/lib" "$@") >"$tree.log" 2>&1 ||
    { tail -40 "$tree.log" >&2; return 1; }
}

# make_install TREE [SUBDIR]
make_install() {
  make -C "$1/_build${2:+/$2}" -j "$jobs" install >>"$1.log" 2>&1 || { tail -40 "$1.log" >&2; return 1; }
}

build_libffi() {
  local tree
  tree=$(unpack libffi)
  configure_build "$tree" --disable-docs --disable-multi-os-directory
  make_install "$tree"
}

build_pcre2() {
  local tree
  tree=$(unpack pcre2)
  configure_build "$tree" --enable-pcre2-16 --disable-pcre2grep-libz --disable-pcre2grep-libbz2
  make_install "$tree"
}

# glib on Windows needs libintl even with its translations off: gettext's intl alone.
build_gettext() {
  local tree
  tree=$(unpack gettext)
  mkdir -p "$tree/gettext-runtime/_build"
  (cd "$tree/gettext-runtime/_build" && ../configure --host="$host" --prefix="$prefix" \
    --enable-static --disable-shared --disable-java --disable-csharp --disable-libasprintf \
    --disable-openmp --without-libiconv-prefix --without-libintl-prefix \
    CC="$host-gcc-posix" CXX="$host-g++-posix") >"$tree.log" 2>&1 ||
    { tail -40 "$tree.log" >&2; return 1; }
  make -C "$tree/gettext-runtime/_build/intl" -j "$jobs" install >>"$tree.log" 2>&1 ||
    { tail -40 "$tree.log" >&2; return 1; }
}

# Debian's tarball is the upstream repository's, with no configure script: it is made as
# Debian makes it (its CMake build defines XML_DTD empty, which Debian's patches do not take).
build_expat() {
  local tree
  tree=$(unpack expat)/expat
  (cd "$tree" && autoreconf -fi) >"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
  configure_build "$tree" --without-docbook --without-examples --without-tests --without-xmlwf
  make_install "$tree"
}

build_libpng1.6() {
  local tree
  tree=$(unpack libpng1.6)
  configure_build "$tree"
  make_install "$tree"
}

# Without HarfBuzz: pango shapes with HarfBuzz itself, FreeType only rasterises.
build_freetype() {
  local tree
  tree=$(unpack freetype)
  meson_build "$tree" -Dharfbuzz=disabled -Dbrotli=disabled -Dbzip2=disabled -Dpng=enabled \
    -Dzlib=system -Dtests=disabled
}

build_fribidi() {
  local tree
  tree=$(unpack fribidi)
  meson_build "$tree" -Ddocs=false
}

# Static dependencies off for glib alone: with them it looks for libintl.a where it is not.
build_glib2.0() {
  local tree
  tree=$(unpack glib2.0)
  meson_build "$tree" -Dprefer_static=false -Dtests=false -Dnls=disabled -Dlibmount=disabled \
    -Dselinux=disabled -Dxattr=false -Dman=false -Dgtk_doc=false -Dinstalled_tests=false \
    -Dlibelf=disabled
}

build_harfbuzz() {
  local tree
  tree=$(unpack harfbuzz)
  meson_build "$tree" -Dfreetype=enabled -Dglib=enabled -Dgobject=disabled -Dcairo=disabled \
    -Dicu=disabled -Dgraphite2=disabled -Dchafa=disabled -Dtests=disabled -Ddocs=disabled \
    -Dintrospection=disabled -Dbenchmark=disabled
}

build_fontconfig() {
  local tree
  tree=$(unpack fontconfig)
  meson_build "$tree" -Ddoc=disabled -Dtests=disabled -Dtools=disabled -Dcache-build=disabled \
    -Dnls=disabled
}

build_pixman() {
  local tree
  tree=$(unpack pixman)
  meson_build "$tree" -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
}

# cairo 1.16 builds with autotools; Debian's symbol export patch is for ELF, the configure script
# must be made again after Debian's patches, and MinGW's headers do not take _FORTIFY_SOURCE.
build_cairo() {
  local tree
  tree=$(unpack cairo 03_export-symbols.patch)
  (cd "$tree" && autoreconf -fi) >"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
  configure_build "$tree" --enable-win32 --enable-win32-font --enable-ft --enable-fc \
    --enable-png --disable-xlib --disable-xcb --disable-quartz --disable-gobject \
    --disable-trace --disable-interpreter --disable-full-testing --disable-gtk-doc \
    --disable-symbol-lookup CFLAGS="-O2 -U_FORTIFY_SOURCE"
  make_install "$tree" src
  # A static link needs the system libraries cairo's Windows surfaces use, and MinGW's checked
  # memory functions, which cairo's own warning flags turn fortification on for.
  sed -i '/^Libs.private:/ s/$/ -lgdi32 -lmsimg32 -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
}

build_pango1.0() {
  local tree
  tree=$(unpack pango1.0)
  meson_build "$tree" -Dintrospection=disabled -Dgtk_doc=false -Dinstall-tests=false \
    -Dxft=disabled -Dfreetype=enabled -Dfontconfig=enabled -Dcairo=enabled \
    -Dlibthai=disabled -Dsysprof=disabled
}

# cmake_build TREE SUBDIR [OPTIONS...]: a CMake build of TREE/SUBDIR for MinGW. Absolute
# install folders, or some CMake packages point beside the prefix.
cmake_build() {
  local tree=$1 subdir=$2
  shift 2
  cmake -S "$tree/$subdir" -B "$tree/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
    -DCMAKE_C_COMPILER="$host-gcc-posix" -DCMAKE_RC_COMPILER="$host-windres" \
    -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/$host" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" \
    -DCMAKE_INSTALL_BINDIR="$prefix/bin" -DCMAKE_INSTALL_DATAROOTDIR="$prefix/share" \
    -DCMAKE_INSTALL_DOCDIR="$prefix/share/doc" -DCMAKE_INSTALL_MANDIR="$prefix/share/man" \
    "$@" >"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
  ninja -C "$tree/_build" -j "$jobs" install >>"$tree.log" 2>&1 || { tail -40 "$tree.log" >&2; return 1; }
}

# Its tools linked statically, so that the build's own checks of them need no DLL.
build_libjpeg-turbo() {
  local tree
  tree=$(unpack libjpeg-turbo)
  cmake_build "$tree" . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_EXE_LINKER_FLAGS=-static
}

# The prefix's pkg-config files name their folder relative to themselves, and libtool's archives
# (absolute paths, not needed for a static link) go, so the cache can be handed elsewhere.
make_relocatable() {
  find "$prefix" -name '*.la' -delete
  sed -i "s|^prefix=.*|prefix=\${pcfiledir}/../..|" "$prefix"/lib/pkgconfig/*.pc
  sed -i "s|$prefix|\${prefix}|g" "$prefix"/lib/pkgconfig/*.pc
}

build_prefix() {
  local source started=$SECONDS
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work"
  write_cross_files
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig"
  export PKG_CONFIG_PATH=""
  export PATH="$prefix/bin:$PATH"
  local wave pids pid failed
  for wave in "${waves[@]}"; do
    echo "  $wave ($((SECONDS - started)) s)" >&2
    pids=()
    for source in $wave; do
      "build_$source" &
      pids+=($!)
    done
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    ((failed == 0)) || return 1
  done
  make_relocatable
  rm -rf "$work"
  echo "Built $prefix in $((SECONDS - started)) s" >&2
  touch "$prefix/.complete"
}

main() {
  install_missing_packages
  enable_source_entries
  local key
  declare -gA chosen=()
  choose_sources
  key=$(prefix_key)
  prefix="$cache/mingw-$key"
  work="$cache/build-$key"
  mkdir -p "$cache"
  exec 9>"$cache/mingw-$key.lock"
  flock 9
  if [ ! -f "$prefix/.complete" ]; then
    echo "Building the MinGW libraries into $prefix" >&2
    build_prefix
  fi
  echo "$prefix"
}

# Run, not sourced (a developer may source it to try one build_ function).
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
