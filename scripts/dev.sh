#!/usr/bin/env bash
# Sets a Debian 12 machine up for verb-quiz, builds it, then starts the quiz or runs every test.
#   scripts/dev.sh start   install what is missing, build, start the quiz
#   scripts/dev.sh test    install what is missing, build, run every test through CTest
#   scripts/dev.sh package install what is missing, build only the program and its Debian
#                          package (no test run), and print where the package is
#   scripts/dev.sh windows install what is missing, cross-build the program for Windows and
#                          its installer (no test run), and print where they are
# Safe to run again: it installs only missing packages and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

install_missing_packages() {
  local wanted missing=() package
  mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/packages.txt)
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  # Another install (a second run of this script, an update) may hold dpkg's lock: wait for it.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# build DIR [cmake options...]: configures DIR and builds all of it, or only $TARGET if set;
# through the compiler cache where compiler_cache has set it up.
launcher_options=()
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher_options[@]}" "$@"
  # shellcheck disable=SC2086 # TARGET may name several targets
  cmake --build "$dir" -j "$(nproc)" ${TARGET:+--target $TARGET}
}

# The test run's trees compile through ccache, kept outside the clone beside the Windows
# libraries (so CI, handed that folder, starts warm) and bounded in size. Paths below the clone
# count as relative, so clones in other folders share it. The package is compiled for real.
compiler_cache() {
  local dir=${VERBQUIZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verb-quiz}/ccache
  mkdir -p "$dir"
  CCACHE_DIR=$dir ccache --max-size=1G >/dev/null
  local launcher="env;CCACHE_DIR=$dir;CCACHE_BASEDIR=$PWD;ccache"
  launcher_options=("-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher")
}

# Two tests a core: most of them wait on X servers, window managers and timers (the
# end-to-end tests took 214 s on 2 cores, 50 s of it on a processor).
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$((2 * $(nproc)))" "${@:2}"
}

# elapsed WHAT: how long WHAT took (built and tested), so that slow steps show.
phase_start=$SECONDS
elapsed() {
  echo "== $*: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

# Every process the tests start carries the run's marker VERBQUIZ_TEST_RUN in its environment
# (children inherit it, also daemons that leave their process group). At the end of the run,
# passed or failed, this fails, naming them, when any of them still runs; then it stops them.
check_nothing_left_running() {
  local dir pids=()
  for dir in /proc/[0-9]*; do
    [ "${dir#/proc/}" != $$ ] || continue
    grep -qz "^VERBQUIZ_TEST_RUN=$VERBQUIZ_TEST_RUN\$" "$dir/environ" 2>/dev/null &&
      pids+=("${dir#/proc/}")
  done
  ((${#pids[@]})) || { echo "== no process of the run is left running"; return 0; }
  echo "Processes the tests started are still running:" >&2
  ps -o pid,ppid,etime,args -p "$(IFS=,; echo "${pids[*]}")" >&2 || true
  kill -KILL "${pids[@]}" 2>/dev/null || true
  return 1
}

# Arbitrary bytes as pictures for a bounded time, in a third tree that clang builds with
# libFuzzer, ASan and UBSan (only the fuzzer and what it links); fails on a crash, leak or hang.
fuzz_pictures() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release "${launcher_options[@]}" \
    -DVERBQUIZ_SANITIZE=ON -DVERBQUIZ_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
  cmake --build build-fuzz -j "$(nproc)" --target picture_fuzzer
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    run_tests build-fuzz -L fuzz
  grep -h '^stat::number_of_executed_units' build-fuzz/fuzz/*/last-run.log
}

# The Windows tree: the program cross-built with MinGW against the libraries that
# scripts/windows/build-deps.sh builds once (it installs what it needs; its cache is kept outside
# the clone, in $VERBQUIZ_CACHE or ~/.cache/verb-quiz); its tests run under wine (label windows).
windows_tree() {
  local prefix
  prefix=$(scripts/windows/build-deps.sh | tail -1)
  build build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVERBQUIZ_MINGW_PREFIX="$prefix"
}

case "${1:-}" in
  start)
    install_missing_packages
    TARGET=verb-quiz build build
    exec build/app/verb-quiz
    ;;
  package)
    install_missing_packages
    # The program and the files the package holds beside it; not the tests.
    TARGET="verb-quiz verbquiz_compressed_docs" build build
    rm -rf build/package
    cpack -G DEB --config build/CPackConfig.cmake -B build/package >build/package.log 2>&1 ||
      { cat build/package.log >&2; exit 1; }
    debs=("$PWD"/build/package/*.deb)
    echo "Debian package: ${debs[0]}"
    ;;
  test)
    export VERBQUIZ_TEST_RUN="$$.$(date +%s%N)"
    trap 'status=$?; check_nothing_left_running || status=1; exit $status' EXIT
    install_missing_packages
    elapsed packages
    compiler_cache
    build build
    # The soak runs (label soak, minutes of random input) are left to be run by hand:
    # ctest --test-dir build -L soak
    run_tests build -LE 'soak|windows'
    elapsed plain tree
    # The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer. The package
    # test is left out there: it installs the plain build's package into the system; so are
    # the checks of the sources (label style), which read the same files in both trees.
    build build-sanitize -DVERBQUIZ_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build-sanitize -LE 'packaging|soak|style'
    elapsed sanitizer tree
    fuzz_pictures
    elapsed fuzz tree
    windows_tree
    run_tests build-windows -L windows
    # The Windows program under wine on an X server of its own, driven as the Linux one is, by
    # the plain tree's end-to-end test built for it.
    TARGET=e2e_wine_tests build build -DVERBQUIZ_WINDOWS_EXE="$PWD/build-windows/app/verb-quiz.exe"
    run_tests build -L windows
    elapsed windows tree
    ;;
  windows)
    install_missing_packages
    TARGET="verb-quiz verbquiz_installer" windows_tree
    echo "Windows program: $PWD/build-windows/app/verb-quiz.exe"
    echo "Windows installer: $PWD/build-windows/verb-quiz-setup.exe"
    ;;
  *)
    echo "usage: $0 start|test|package|windows" >&2
    exit 2
    ;;
esac
