#!/usr/bin/env bash
# Measures the quiz against the floor (bench/floor.cpp, the least a window like the title
# screen can cost) in one run on a fresh Xvfb, and prints one table of both.
#
#   bench/run.sh [MEASURE...]    MEASURE: startup memory idle tick attempts startup-wm
#                                startup-2x idle-2x (default: all)
#
# startup-wm measures start-up on a server of its own where a window manager (BENCH_WM) runs,
# so that the floor's window and the quiz's are both framed and placed by it before they show.
#
# startup-2x and idle-2x measure the same at twice the density: the quiz's server has Xft.dpi
# 192 in its resources (set by xrdb, as desktops do) and a screen of 2560 x 1440, and the floor
# draws at twice the size too (bench_floor --scale 2).
#
# Settings, from the environment:
#   BENCH_SECONDS=60             length of each idle-CPU period
#   BENCH_RUNS=30                start-ups per program; the table shows the median
#   BENCH_TICK_SECONDS=10        length of the instruction-count window under callgrind
#   BENCH_ATTEMPTS=1,100,1000    attempt counts after which the quiz's memory is read
#   BENCH_BUILD=build-bench      build directory, relative to the repository
#   BENCH_PROGRAM=PATH           the quiz binary; default: app/verb-quiz built in BENCH_BUILD
#   BENCH_KEEP=1                 keep the work directory (logs, profiles) and print its path
#   BENCH_WM=openbox             the window manager of startup-wm
#
# Needs Xvfb, valgrind and openbox (scripts/packages.txt). Everything with
# BENCH_ATTEMPTS=1,50,200 takes about 18 minutes, with the default attempts about 40 more;
# BENCH_SECONDS=10 BENCH_RUNS=10 with few attempts gives a rough picture.
#
# Sections: what the drivers know of the screens; goals; settings; build; the X server;
# process helpers; measures; the table; main.
set -uo pipefail

# ---- What the drivers know of the screens --------------------------------------------------
# Client-area pixels; a screen is recognised by its client size "width,height", a point on it
# is "width,height,x,y". All of them come from the screens' layout tables, through
# tools/geometry (ReadScreens, after the build).
#
# A program's first frame is on screen once its photo is: at least FRAME_MIN_COLOURED clearly
# coloured pixels inside the photo's box, Image1 of the title screen (the floor draws its photo
# in the same box).
FRAME_MIN_COLOURED=2000
# The title screen's start link "Начать!" (Label5) takes clicks once the fade-in has ended,
# 2.5 s after start; the screen is settled after TITLE_SETTLE_SECONDS.
TITLE_SETTLE_SECONDS=3
# Instruction profiles count ticks by the calls of these functions.
FLOOR_TICK_FUNCTION='Scene::Tick'
PROGRAM_TICK_FUNCTION='Timer2Timer'
TICK_MILLIS=120

# ---- Goals -----------------------------------------------------------------------------------
GOAL_STARTUP_RATIO=1.0
GOAL_MEMORY_RATIO=1.2
GOAL_IDLE_RATIO=1.2
GOAL_TICK_INSTRUCTIONS=50000
GOAL_ATTEMPT_KIB=4  # "a few kilobytes per attempt"

# ---- Settings --------------------------------------------------------------------------------
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/geometry.sh
source "$repo/bench/geometry.sh"
seconds=${BENCH_SECONDS:-60}
runs=${BENCH_RUNS:-30}
tick_seconds=${BENCH_TICK_SECONDS:-10}
attempt_counts=${BENCH_ATTEMPTS:-1,100,1000}
build=$repo/${BENCH_BUILD:-build-bench}
measures=("$@")
((${#measures[@]})) || measures=(startup memory idle tick attempts startup-wm startup-2x idle-2x)
window_manager=${BENCH_WM:-openbox}

work=$(mktemp -d /tmp/verb-quiz-bench.XXXXXX)
declare -A floor_figure program_figure
launched=()
# At twice the density or under the window manager: what the figures' keys end with; at twice
# the density also the floor's options and the scale.
suffix=""
floor_options=()
scale=1

# Notes go to a file: measures also run in subshells.
Note() { echo "$*" >>"$work/notes"; echo "bench: $*" >&2; }
Progress() { echo "bench: $*" >&2; }

Cleanup() {
  local pid
  for pid in "${launched[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if [ "${BENCH_KEEP:-}" = 1 ]; then echo "bench: work directory kept: $work" >&2; else rm -rf "$work"; fi
}
trap Cleanup EXIT

# ---- Build -----------------------------------------------------------------------------------

# Sets `helpers` (where bench_floor and bench_watch are) and `program`.
Build() {
  helpers=$build/bench
  program=${BENCH_PROGRAM:-$build/app/verb-quiz}
  Progress "building in $build"
  { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 &&
    cmake --build "$build" -j "$(nproc)" --target bench_floor bench_watch verbquiz_geometry verb-quiz \
      >"$work/build.log" 2>&1; } ||
    { cat "$work/configure.log" "$work/build.log" >&2; exit 1; }
  [ -x "$program" ] || { echo "bench: no quiz binary at $program" >&2; exit 1; }
  floor=$helpers/bench_floor
  watch=$helpers/bench_watch
  geometry=$build/tools/geometry/verbquiz_geometry
}

# Sets FRAME_PROBE (the title's photo box) and the points the drivers click, the centres of
# the title's start link, the instructions screen's "Начать !" and the question screen's "ОК",
# from the layout tables.
ReadScreens() {
  LoadGeometry "$geometry" || { echo "bench: $geometry failed" >&2; exit 1; }
  local value
  for value in FRAME_PROBE TITLE_START INSTRUCTIONS_START QUESTION_OK; do
    [ -n "${!value}" ] || { echo "bench: no $value in the output of $geometry" >&2; exit 1; }
  done
}

# ---- The X server ------------------------------------------------------------------------------

# A fresh Xvfb, and one idle connection that stays open: an X server resets itself whenever
# its last client leaves, which would add that reset to every start-up measured. Sets
# `started_display` and `started_pid`.
# With a second argument, that window manager runs on the server before anything is measured.
StartServer() {
  command -v Xvfb >/dev/null || { echo "bench: Xvfb is missing (package xvfb, scripts/packages.txt)" >&2; exit 1; }
  local name=$1 wm=${2:-} i screen=1280x1024x24 keep=()
  # At another density the resources set below must outlive xrdb's connection.
  ((scale == 1)) || { screen=2560x1440x24; keep=(-noreset); }
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "${keep[@]}" 3>"$work/$name.display" 2>"$work/$name.log" &
  started_pid=$!
  launched+=("$started_pid")
  for ((i = 0; i < 100; ++i)); do
    grep -q '[0-9]' "$work/$name.display" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '[0-9]' "$work/$name.display" ||
    { cat "$work/$name.log" >&2; echo "bench: Xvfb did not start" >&2; exit 1; }
  started_display=":$(tr -d '[:space:]' <"$work/$name.display")"
  if ((scale != 1)); then
    echo "Xft.dpi: $((96 * scale))" | DISPLAY=$started_display xrdb -merge - ||
      { echo "bench: xrdb could not set Xft.dpi" >&2; exit 1; }
  fi
  DISPLAY=$started_display "$watch" hold &
  launched+=($!)
  Progress "Xvfb for the $name on $started_display"
  if [ -n "$wm" ]; then
    DISPLAY=$started_display $wm >"$work/wm.log" 2>&1 &
    launched+=($!)
    sleep 1  # let it take the screen before the first window maps
  fi
}

# ---- Process helpers ---------------------------------------------------------------------------

# Starts a command in the background; its pid is in `last_pid`.
Launch() {
  "$@" >>"$work/programs.log" 2>&1 &
  last_pid=$!
  launched+=("$last_pid")
}

Stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

WaitForFrame() {
  "$watch" wait-frame --probe "$FRAME_PROBE" --min "$FRAME_MIN_COLOURED" --timeout "${1:-30}" >/dev/null
}

# Peak resident memory so far, in KiB.
PeakKib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# CPU time of every thread of a process so far, in milliseconds: the scheduler's nanosecond
# count where the kernel keeps one, else utime + stime in clock ticks.
CpuMillis() {
  local pid=$1 total=0 ns field
  if [ -r "/proc/$pid/schedstat" ]; then
    for field in /proc/"$pid"/task/*/schedstat; do
      read -r ns _ <"$field" && total=$((total + ns))
    done
    awk -v ns="$total" 'BEGIN { printf "%.1f", ns / 1e6 }'
  else
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($12 + $13) * 1000 / hz }' \
      "/proc/$pid/stat"
  fi
}

Median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "first – third" quartile, nearest rank.
Quartiles() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.1f – %.1f\n", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}

# ---- Measures ----------------------------------------------------------------------------------

FirstFrameMillis() {
  "$watch" first-frame --probe "$FRAME_PROBE" --min "$FRAME_MIN_COLOURED" -- "$@" 2>>"$work/programs.log"
}

MeasureStartup() {
  Progress "start-up: $runs runs each, floor and quiz in turn"
  local floor_times=() program_times=() i t program_ok=${program:+1}
  FirstFrameMillis "$floor" "${floor_options[@]}" >/dev/null  # warm the font and file caches
  [ -n "$program_ok" ] && { FirstFrameMillis "$program" >/dev/null || program_ok=""; }
  [ -n "$program" ] && [ -z "$program_ok" ] && Note "start-up: no frame of the quiz seen (probe $FRAME_PROBE)"
  for ((i = 0; i < runs; ++i)); do
    t=$(FirstFrameMillis "$floor" "${floor_options[@]}") && floor_times+=("$t")
    if [ -n "$program_ok" ]; then t=$(FirstFrameMillis "$program") && program_times+=("$t"); fi
  done
  ((${#floor_times[@]})) && floor_figure[startup$suffix]=$(Median "${floor_times[@]}") &&
    Note "start-up of the floor$(Condition), quartiles: $(Quartiles "${floor_times[@]}") ms"
  ((${#program_times[@]})) && program_figure[startup$suffix]=$(Median "${program_times[@]}") &&
    Note "start-up of the quiz$(Condition), quartiles: $(Quartiles "${program_times[@]}") ms"
}

# Peak memory once the screen has settled (the title screen shows its last pictures at 2.5 s).
PeakAfterSettling() {
  Launch "$@"
  local pid=$last_pid peak=""
  WaitForFrame && sleep "$TITLE_SETTLE_SECONDS" && peak=$(PeakKib "$pid")
  Stop "$pid"
  [ -n "$peak" ] && echo "$peak"
}

MeasureMemory() {
  Progress "peak memory"
  floor_figure[memory]=$(PeakAfterSettling "$floor")
  [ -n "$program" ] && program_figure[memory]=$(PeakAfterSettling "$program")
}

# CPU milliseconds used by each of the given processes over the idle period, in that order.
CpuOverIdlePeriod() {
  local before=() pid i=0
  for pid in "$@"; do before+=("$(CpuMillis "$pid")") || return 1; done
  sleep "$seconds"
  for pid in "$@"; do
    awk -v a="${before[i]}" -v b="$(CpuMillis "$pid")" 'BEGIN { printf "%.1f ", b - a }'
    i=$((i + 1))
  done
  echo
}

Click() { "$watch" click --at "$1" >/dev/null && sleep 1; }

# The floor idles on a server of its own during the very same periods as the quiz, so that
# both see the same load on the machine. The quiz goes from screen to screen by clicks.
MeasureIdle() {
  local states=(title) floor_pid program_pid="" state cpu
  [ -n "$program" ] && states=(title instructions question)
  Progress "idle CPU: ${#states[@]} × ${seconds} s"
  DISPLAY=$floor_display Launch "$floor" --idle "${floor_options[@]}"
  floor_pid=$last_pid
  if ! DISPLAY=$floor_display WaitForFrame; then
    Note "idle CPU: no frame of the floor seen"
    Stop "$floor_pid"
    return 0
  fi
  if [ -n "$program" ]; then
    Launch "$program"
    program_pid=$last_pid
    WaitForFrame || { Note "idle CPU: no frame of the quiz seen"; states=(title); }
  fi
  sleep "$TITLE_SETTLE_SECONDS"
  for state in "${states[@]}"; do
    case $state in
      instructions) Click "$TITLE_START" || break ;;
      question) Click "$INSTRUCTIONS_START" || break ;;
    esac
    if [ -n "$program_pid" ]; then
      cpu=$(CpuOverIdlePeriod "$floor_pid" "$floor_server_pid" "$program_pid" "$server_pid") || break
      program_figure[idle_$state$suffix]=$(Field "$cpu" 3)" "$(Field "$cpu" 4)
    else
      cpu=$(CpuOverIdlePeriod "$floor_pid" "$floor_server_pid") || break
    fi
    floor_figure[idle_$state$suffix]=$(Field "$cpu" 1)" "$(Field "$cpu" 2)
  done
  [ -z "$program" ] || [ -n "${program_figure[idle_question$suffix]:-}" ] ||
    Note "idle CPU: could not drive the quiz to every screen"
  Stop "$floor_pid"
  [ -n "$program_pid" ] && Stop "$program_pid"
}

# Instructions per tick: a callgrind profile of the settled program over a window of ticks,
# divided by the number of tick-function calls in that window.
InstructionsPerTick() {
  local tick_function=$1 pid profile instructions ticks
  shift
  Launch valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" "$@"
  pid=$last_pid
  if WaitForFrame 120 && sleep $((TITLE_SETTLE_SECONDS + 2)); then
    callgrind_control --dump "$pid" >/dev/null 2>&1  # the profile so far: start-up, set aside
    sleep "$tick_seconds"
    callgrind_control --dump "$pid" >/dev/null 2>&1
  fi
  Stop "$pid"
  profile=$work/callgrind.$pid.2
  [ -r "$profile" ] || return 1
  instructions=$(awk '/^summary:/ { print $2 }' "$profile")
  ticks=$(awk -v pattern="$tick_function" -f "$repo/bench/calls.awk" "$profile")
  if ((ticks == 0)); then
    ticks=$((tick_seconds * 1000 / TICK_MILLIS))
    Note "tick cost: no calls of $tick_function in the profile; assumed $ticks ticks"
  fi
  echo $((instructions / ticks))
}

MeasureTick() {
  if ! command -v valgrind >/dev/null || ! command -v callgrind_control >/dev/null; then
    Note "instructions per tick need valgrind (scripts/packages.txt): not measured"
    return 0
  fi
  Progress "instructions per tick under callgrind, ${tick_seconds} s each"
  floor_figure[tick]=$(InstructionsPerTick "$FLOOR_TICK_FUNCTION" "$floor" --idle)
  [ -n "$program" ] && program_figure[tick]=$(InstructionsPerTick "$PROGRAM_TICK_FUNCTION" "$program")
}

# Memory per attempt: the whole quiz driven from the title screen through attempts of ten
# answers each, its resident memory read after each count in BENCH_ATTEMPTS.
MeasureAttempts() {
  if [ -z "$program" ]; then
    Note "memory per attempt needs the quiz; ready to run once it builds (bench_watch attempts)"
    return 0
  fi
  Progress "memory per attempt: $attempt_counts attempts"
  local pid
  Launch "$program"
  pid=$last_pid
  if WaitForFrame && sleep "$TITLE_SETTLE_SECONDS" && Click "$TITLE_START"; then
    "$watch" attempts --pid "$pid" --start "$INSTRUCTIONS_START" --ok "$QUESTION_OK" \
      --counts "$attempt_counts" >"$work/attempts" 2>>"$work/programs.log" ||
      Note "memory per attempt: the drive stopped early ($(tail -n 1 "$work/programs.log"))"
    program_figure[attempts]=$(tr '\n' ' ' <"$work/attempts")
  else
    Note "memory per attempt: could not reach the instructions screen"
  fi
  Stop "$pid"
}

# The same measure at twice the density, on servers of its own that ask for it (Xft.dpi 192),
# with the floor drawing at twice the size and the probe and the clicks at doubled places.
MeasureAtTwice() {
  local measure=$1 saved_display=$DISPLAY saved_server=$server_pid
  local saved=("$FRAME_PROBE" "$TITLE_START" "$INSTRUCTIONS_START" "$QUESTION_OK" "$FRAME_MIN_COLOURED")
  Doubled() { awk -v list="$1" 'BEGIN { n = split(list, v, ","); for (i = 1; i <= n; ++i) printf "%s%d", (i > 1 ? "," : ""), v[i] * 2 }'; }
  scale=2 suffix=_2x floor_options=(--scale 2)
  FRAME_PROBE=$(Doubled "$FRAME_PROBE")
  TITLE_START=$(Doubled "$TITLE_START")
  INSTRUCTIONS_START=$(Doubled "$INSTRUCTIONS_START")
  QUESTION_OK=$(Doubled "$QUESTION_OK")
  FRAME_MIN_COLOURED=$((FRAME_MIN_COLOURED * 4))
  StartServer quiz-2x
  export DISPLAY=$started_display
  server_pid=$started_pid
  if [ "$measure" = idle ]; then
    StartServer floor-2x
    floor_display=$started_display
    floor_server_pid=$started_pid
  fi
  case $measure in
    startup) MeasureStartup ;;
    idle) MeasureIdle ;;
  esac
  FRAME_PROBE=${saved[0]} TITLE_START=${saved[1]} INSTRUCTIONS_START=${saved[2]}
  QUESTION_OK=${saved[3]} FRAME_MIN_COLOURED=${saved[4]}
  scale=1 suffix="" floor_options=()
  export DISPLAY=$saved_display
  server_pid=$saved_server
}

# Start-up on a server where the window manager frames both programs' windows.
MeasureUnderWindowManager() {
  if ! command -v "${window_manager%% *}" >/dev/null; then
    Note "start-up under a window manager: $window_manager is missing (scripts/packages.txt)"
    return 0
  fi
  local saved_display=$DISPLAY saved_server=$server_pid
  StartServer quiz-wm "$window_manager"
  export DISPLAY=$started_display
  server_pid=$started_pid
  suffix=_wm
  MeasureStartup
  suffix=""
  export DISPLAY=$saved_display
  server_pid=$saved_server
}

# ---- The table ---------------------------------------------------------------------------------

# The condition a figure's key suffix stands for, as the table names it.
Condition() {
  case $suffix in
    _2x) echo " at 2×" ;;
    _wm) echo " under $window_manager" ;;
  esac
}

# Row: measure, floor, program, ratio, goal, result. Figures may be empty (not measured).
Row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }

# Compares program to floor × goal ratio, on the ratio rounded as shown; prints "ratio|result".
Judge() {
  local floor_value=$1 program_value=$2 goal=$3
  if [ -z "$floor_value" ] || [ -z "$program_value" ]; then echo "—|—"; return; fi
  awk -v f="$floor_value" -v p="$program_value" -v g="$goal" \
    'BEGIN { if (f <= 0) { print "—|—"; exit } r = int(p / f * 100 + 0.5) / 100  # judged as shown
             printf "%.2f|%s\n", r, (r <= g + 1e-9) ? "pass" : "FAIL" }'
}

Mib() { [ -n "$1" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
Sum() { [ -n "$1" ] && awk -v a="$1" 'BEGIN { split(a, v, " "); printf "%.1f", v[1] + v[2] }'; }
Field() { [ -n "$1" ] && awk -v a="$1" -v i="$2" 'BEGIN { split(a, v, " "); print v[i] }'; }
Thousands() { [ -n "$1" ] && sed ':more; s/\B[0-9]\{3\}\>/,&/; t more' <<<"$1"; }
Shown() { if [ -n "$1" ]; then echo "$1"; elif [ -n "$program" ]; then echo "not measured"; else echo "not built"; fi; }

PrintStartupRow() {
  local f=${floor_figure[startup$suffix]:-} p=${program_figure[startup$suffix]:-} judged
  judged=$(Judge "$f" "$p" "$GOAL_STARTUP_RATIO")
  Row "start-up to first frame$(Condition), median of $runs (ms)" "$f" "$(Shown "$p")" "${judged%|*}" \
    "≤ $GOAL_STARTUP_RATIO × floor" "${judged#*|}"
}

PrintMemoryRow() {
  local f=${floor_figure[memory]:-} p=${program_figure[memory]:-} judged
  judged=$(Judge "$f" "$p" "$GOAL_MEMORY_RATIO")
  Row "peak memory (VmHWM), title screen (MiB)" "$(Mib "$f")" "$(Shown "$(Mib "$p")")" \
    "${judged%|*}" "≤ $GOAL_MEMORY_RATIO × floor" "${judged#*|}"
}

PrintIdleRows() {
  local f state label p judged states=(title)
  [ -n "$program" ] && states=(title instructions question)
  for state in "${states[@]}"; do
    f=${floor_figure[idle_$state$suffix]:-}
    case $state in
      title) label="title screen" ;;
      instructions) label="instructions screen" ;;
      question) label="a question open" ;;
    esac
    p=${program_figure[idle_$state$suffix]:-}
    judged=$(Judge "$(Sum "$f")" "$(Sum "$p")" "$GOAL_IDLE_RATIO")
    Row "idle CPU over $seconds s, client + X server, $label$(Condition) (ms)" "$(Sum "$f")" \
      "$(Shown "$(Sum "$p")")" "${judged%|*}" "≤ $GOAL_IDLE_RATIO × floor" "${judged#*|}"
    [ -n "$p$f" ] && Row "  of which client / X server" \
      "$(Field "$f" 1) / $(Field "$f" 2)" "$(Shown "${p:+$(Field "$p" 1) / $(Field "$p" 2)}")" "" "" ""
  done
}

PrintTickRow() {
  local f=${floor_figure[tick]:-} p=${program_figure[tick]:-} ratio="—" result="—"
  if [ -n "$p" ]; then
    [ -n "$f" ] && ratio=$(awk -v f="$f" -v p="$p" 'BEGIN { printf "%.2f", p / f }')
    result=$( ((p <= GOAL_TICK_INSTRUCTIONS)) && echo pass || echo FAIL)
  fi
  Row "instructions per scroll tick (callgrind)" "$(Thousands "$f")" "$(Shown "$(Thousands "$p")")" \
    "$ratio" "≤ $(Thousands "$GOAL_TICK_INSTRUCTIONS")" "$result"
}

PrintAttemptRows() {
  local figures=${program_figure[attempts]:-} count kib previous_count="" previous_kib="" growth
  if [ -z "$figures" ]; then
    Row "resident memory after $attempt_counts attempts (MiB)" "—" "$(Shown "")" "—" "" "—"
    return
  fi
  set -- $figures
  while (($# >= 2)); do
    count=$1 kib=$2
    shift 2
    Row "resident memory after $count attempt$( ((count == 1)) || echo s) (MiB)" "—" "$(Mib "$kib")" "—" "" ""
    if [ -n "$previous_count" ] && ((count > previous_count)); then
      growth=$(awk -v a="$previous_kib" -v b="$kib" -v n=$((count - previous_count)) \
        'BEGIN { printf "%.2f", (b - a) / n }')
    fi
    previous_count=$count previous_kib=$kib
  done
  [ -n "${growth:-}" ] && Row "growth per attempt, last two counts (KiB)" "—" "$growth" "—" \
    "≤ $GOAL_ATTEMPT_KIB" "$(awk -v g="$growth" -v m="$GOAL_ATTEMPT_KIB" 'BEGIN { print (g <= m) ? "pass" : "FAIL" }')"
}

PrintTable() {
  echo
  echo "verb-quiz benchmarks, $(date '+%Y-%m-%d %H:%M'), $(nproc) CPUs, Xvfb $DISPLAY"
  echo "floor: $floor"
  echo "quiz:  ${program:-not built}"
  echo
  Row measure floor quiz ratio goal result
  Row --- --- --- --- --- ---
  local measure
  for measure in "${measures[@]}"; do
    case $measure in
      startup) PrintStartupRow ;;
      memory) PrintMemoryRow ;;
      idle) PrintIdleRows ;;
      tick) PrintTickRow ;;
      attempts) PrintAttemptRows ;;
      startup-wm) suffix=_wm PrintStartupRow ;;
      startup-2x) suffix=_2x PrintStartupRow ;;
      idle-2x) suffix=_2x PrintIdleRows ;;
    esac
  done
  if [ -s "$work/notes" ]; then
    echo
    sed 's/^/- /' "$work/notes"
  fi
}

# ---- Main --------------------------------------------------------------------------------------

for measure in "${measures[@]}"; do
  case $measure in
    startup | memory | idle | tick | attempts | startup-wm | startup-2x | idle-2x) ;;
    *) echo "usage: bench/run.sh [startup|memory|idle|tick|attempts|startup-wm|startup-2x|idle-2x]..." >&2; exit 2 ;;
  esac
done
Build
ReadScreens
StartServer quiz
export DISPLAY=$started_display
server_pid=$started_pid
if [[ " ${measures[*]} " == *" idle "* ]]; then
  StartServer floor
  floor_display=$started_display
  floor_server_pid=$started_pid
fi
for measure in "${measures[@]}"; do
  case $measure in
    startup) MeasureStartup ;;
    memory) MeasureMemory ;;
    idle) MeasureIdle ;;
    tick) MeasureTick ;;
    attempts) MeasureAttempts ;;
    startup-wm) MeasureUnderWindowManager ;;
    startup-2x | idle-2x) MeasureAtTwice "${measure%-2x}" ;;
  esac
done
PrintTable
