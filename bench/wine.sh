#!/usr/bin/env bash
# Measures the first frame of verb-quiz.exe under wine against the Windows floor
# (bench/win32/floor.cpp: a bare Win32 window that draws one label and one scaled picture with
# the same static libraries) on a fresh Xvfb, and prints one table of both.
#
#   bench/wine.sh
#
# Both programs run in turn, floor then quiz, BENCH_RUNS times each, in one wine prefix of the
# run's own whose server is kept running throughout (wineserver -p), so that no run pays for
# starting it: each figure is the time from `wine PROGRAM.exe` to the program's title photo on
# screen, as bench/run.sh measures the Linux programs. No window manager runs; wine's own
# windows (the desktop's, the application window) are told apart from the screen by size.
#
# Settings, from the environment:
#   BENCH_RUNS=20                   start-ups per program; the table shows median and spread
#   BENCH_BUILD=build-bench         the Linux tree with bench_watch and the geometry tool
#   BENCH_WINDOWS_BUILD=build-windows   the Windows tree with verb-quiz.exe and the floor
#
# Needs Xvfb and wine (scripts/packages.txt, scripts/windows/packages.txt); the Windows tree is
# configured as scripts/dev.sh configures it, with the libraries scripts/windows/build-deps.sh
# builds (several minutes the first time, cached afterwards).
#
# Sections: settings; build; measuring inside the wine prefix; main.
set -uo pipefail

# ---- Settings ----------------------------------------------------------------------------------
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/geometry.sh
source "$repo/bench/geometry.sh"
runs=${BENCH_RUNS:-20}
build=$repo/${BENCH_BUILD:-build-bench}
windows_build=$repo/${BENCH_WINDOWS_BUILD:-build-windows}
# The first frame is on screen once the photo is: as bench/run.sh counts it.
FRAME_MIN_COLOURED=2000

Progress() { echo "bench: $*" >&2; }

# ---- Build -------------------------------------------------------------------------------------

Build() {
  local log prefix
  log=$(mktemp /tmp/verb-quiz-bench-wine-build.XXXXXX)
  Progress "building bench_watch in $build and the Windows programs in $windows_build"
  if ! {
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
      cmake --build "$build" -j "$(nproc)" --target bench_watch verbquiz_geometry &&
      prefix=$("$repo/scripts/windows/build-deps.sh" | tail -1) &&
      cmake -S "$repo" -B "$windows_build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" -DVERBQUIZ_MINGW_PREFIX="$prefix" &&
      cmake --build "$windows_build" -j "$(nproc)" --target verb-quiz bench_win32_floor
  } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

# ---- Measuring inside the wine prefix ----------------------------------------------------------

Median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "first – third quartile (lowest – highest)", nearest rank.
Spread() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.0f – %.0f (%.0f – %.0f)\n", v[int((NR + 3) / 4)],
                                     v[int((3 * NR + 3) / 4)], v[1], v[NR] }'
}

FirstFrameMillis() {
  "$build/bench/bench_watch" first-frame --probe "$FRAME_PROBE" --min "$FRAME_MIN_COLOURED" \
    --size "$TITLE_SIZE" -- wine "$1" 2>>"$WINEPREFIX/programs.log"
}

# Runs in the wine prefix (scripts/windows/in-wine-prefix.sh), on the run's Xvfb.
Measure() {
  local floor=$windows_build/bench/win32/bench_win32_floor.exe
  local program=$windows_build/app/verb-quiz.exe
  local floor_times=() program_times=() i t
  wineserver -p
  # Warm wine's files, the font caches and the prefix's registry for both.
  FirstFrameMillis "$floor" >/dev/null && FirstFrameMillis "$program" >/dev/null ||
    { cat "$WINEPREFIX/programs.log" >&2; echo "bench: no first frame seen" >&2; return 1; }
  Progress "start-up under wine: $runs runs each, floor and quiz in turn"
  for ((i = 0; i < runs; ++i)); do
    t=$(FirstFrameMillis "$floor") && floor_times+=("$t")
    t=$(FirstFrameMillis "$program") && program_times+=("$t")
  done
  ((${#floor_times[@]} && ${#program_times[@]})) || { echo "bench: runs failed" >&2; return 1; }
  local floor_median program_median
  floor_median=$(Median "${floor_times[@]}")
  program_median=$(Median "${program_times[@]}")
  echo
  echo "verb-quiz.exe under wine, $(date '+%Y-%m-%d %H:%M'), $(nproc) CPUs, $(wine --version)"
  echo
  echo "| measure | floor | quiz | ratio |"
  echo "| --- | --- | --- | --- |"
  echo "| first frame under wine, median of $runs (ms) | $floor_median | $program_median |" \
    "$(awk -v f="$floor_median" -v p="$program_median" 'BEGIN { printf "%.2f", p / f }') |"
  echo "| quartiles (lowest – highest) (ms) | $(Spread "${floor_times[@]}") |" \
    "$(Spread "${program_times[@]}") | |"
  echo "| runs that showed no frame | $((runs - ${#floor_times[@]})) |" \
    "$((runs - ${#program_times[@]})) | |"
}

# ---- Main --------------------------------------------------------------------------------------

if [ "${1:-}" = measure ]; then  # the inner step, run by the outer one below
  LoadGeometry "$build/tools/geometry/verbquiz_geometry" || exit 1
  TITLE_SIZE=$(Screen title)
  Measure
  exit
fi
command -v Xvfb >/dev/null && command -v wine >/dev/null ||
  { echo "bench: needs Xvfb and wine (scripts/packages.txt)" >&2; exit 1; }
Build
display_file=$(mktemp /tmp/verb-quiz-bench-wine.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill "$holder" "$server" 2>/dev/null; wait 2>/dev/null; rm -f "$display_file"' EXIT
for ((i = 0; i < 100; ++i)); do
  grep -q '[0-9]' "$display_file" && break
  sleep 0.1
done
DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
export DISPLAY
# One idle connection, so that the server never resets between runs.
"$build/bench/bench_watch" hold &
holder=$!
"$repo/scripts/windows/in-wine-prefix.sh" "$0" measure
