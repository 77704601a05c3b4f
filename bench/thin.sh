#!/usr/bin/env bash
# The quiz on a thin client: its X server reached over TCP, without shared memory (the quiz
# runs in an IPC namespace of its own, so the server cannot attach its segments and every pixel
# travels over the link), through tests/e2e/support/x_proxy.py, which counts the bytes and can
# slow them down to a link's rate and latency. Prints one Markdown table:
#
#   - idle traffic, both ways, of the title screen and of the instructions screen showing a
#     result (after one attempt), over an unshaped link, and the bytes of that attempt, from
#     its "Начать !" to a second after its result;
#   - over a shaped link (THIN_RATE bytes/s each way, THIN_DELAY ms each way), the time from
#     each click of an attempt to the moment its next screen is on the server as it stays:
#     the screen is watched on the server directly until it has looked the same for
#     THIN_QUIET seconds (the scrolling result box left out), and the time of its first look
#     of that final state counts.
#
#   bench/thin.sh
#
# Settings, from the environment:
#   THIN_IDLE_SECONDS=10.56      idle period per screen (two rounds of a caption)
#   THIN_RATE=250000             bytes per second each way (2 Mbit/s)
#   THIN_DELAY=25                one-way latency in ms
#   THIN_QUIET=10                seconds a screen must stay the same to count as shown
#   THIN_MEASURES="idle clicks"  what to measure (a program that saturates the link never
#                                settles: measure its idle traffic alone)
#   BENCH_BUILD=build-bench      build directory, relative to the repository
#   BENCH_PROGRAM=PATH           the quiz binary; default: app/verb-quiz built in BENCH_BUILD
#
# Needs Xvfb and python3 (and unshare of util-linux with user namespaces). About 3 minutes.
#
# Sections: settings; build and screens; one session; measures; main.
set -uo pipefail

# ---- Settings --------------------------------------------------------------------------------
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/geometry.sh
source "$repo/bench/geometry.sh"
idle_seconds=${THIN_IDLE_SECONDS:-10.56}
rate=${THIN_RATE:-250000}
delay=${THIN_DELAY:-25}
quiet=${THIN_QUIET:-10}
measures=${THIN_MEASURES:-idle clicks}
build=$repo/${BENCH_BUILD:-build-bench}
proxy=$repo/tests/e2e/support/x_proxy.py
work=$(mktemp -d /tmp/verb-quiz-thin.XXXXXX)
launched=()

Cleanup() {
  local pid
  for pid in "${launched[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap Cleanup EXIT

# ---- Build and screens -----------------------------------------------------------------------
Build() {
  { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 &&
    cmake --build "$build" -j4 --target bench_watch verbquiz_geometry verb-quiz \
      >"$work/build.log" 2>&1; } || { cat "$work/configure.log" "$work/build.log" >&2; exit 1; }
  program=${BENCH_PROGRAM:-$build/app/verb-quiz}
  watch=$build/bench/bench_watch
  [ -x "$program" ] || { echo "thin: no quiz binary at $program" >&2; exit 1; }
}

# Points to click ("width,height,x,y" on a screen known by its client size), screen sizes and
# the result box in the instructions window's coordinates, from the layout tables.
ReadScreens() {
  LoadGeometry "$build/tools/geometry/verbquiz_geometry" || { echo "thin: no geometry" >&2; exit 1; }
  OK_LEFT=$(At question StaticText1 -8)
  OK_RIGHT=$(At question StaticText1 8)
  INSTRUCTIONS=$(Screen instructions)
  QUESTION=$(Screen question)
  # The result box, below the menu bar (the window's extra height).
  RESULT_BOX=$(awk '$1 == "screen" && $2 == "instructions" { menu = $6 - $4 }
    $1 == "control" && $2 == "instructions" && $3 == "Panel2" { x = $4; y = $5; w = $6; h = $7 }
    END { print x "," y + menu "," w "," h }' <<<"$geometry_table")
}

# ---- One session -----------------------------------------------------------------------------
# Starts Xvfb listening on TCP, the forwarder (with PROXY_OPTIONS) in front of it and the quiz
# behind that, and waits for the quiz's first frame. Sets `server` (":N", for watching and
# clicking directly) and `quiz_pid`; the forwarder is the coprocess LINK.
StartSession() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -listen tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  launched+=($!)
  local i
  for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  server=:$(cat "$work/display")
  coproc LINK { exec python3 -u "$proxy" $((6000 + ${server#:})) "$@"; }
  launched+=("$LINK_PID")
  local line
  read -r -u "${LINK[0]}" line
  DISPLAY=127.0.0.1:${line#display } "${isolate[@]}" "$program" 2>"$work/quiz.log" &
  quiz_pid=$!
  launched+=("$quiz_pid")
  DISPLAY=$server "$watch" wait-frame --probe "$FRAME_PROBE" --min 2000 --timeout 120 >/dev/null ||
    { echo "thin: no first frame; quiz said: $(cat "$work/quiz.log")" >&2; exit 1; }
}

StopSession() {
  kill "$quiz_pid" "$LINK_PID" "${launched[0]}" 2>/dev/null
  wait 2>/dev/null
  launched=()
  rm -f "$work/display"
}

Bytes() {
  local line
  echo >&"${LINK[1]}"
  read -r -u "${LINK[0]}" line
  line=${line#bytes }
  echo "${line% #*}"
}

# KB/s both ways over the idle period.
IdleRate() {
  local before after
  before=$(Bytes)
  sleep "$idle_seconds"
  after=$(Bytes)
  awk -v b="$((after - before))" -v s="$idle_seconds" 'BEGIN { printf "%.1f", b / s / 1000 }'
}

Settle() {  # AT SCREEN [IGNORE]
  local ignore=()
  [ -n "${3:-}" ] && ignore=(--ignore "$3")
  DISPLAY=$server "$watch" settle --at "$1" --screen "$2" "${ignore[@]}" --quiet "$quiet" --timeout 180 ||
    echo "none"
}

# ---- Measures --------------------------------------------------------------------------------
MeasureIdle() {
  StartSession
  sleep 3  # the fade-in is over
  idle_title=$(IdleRate)
  DISPLAY=$server "$watch" click --at "$TITLE_START" >/dev/null
  sleep 1  # the instructions screen is up
  local before
  before=$(Bytes)
  DISPLAY=$server "$watch" attempts --pid "$quiz_pid" --start "$INSTRUCTIONS_START" \
    --ok "$QUESTION_OK" --counts 1 >/dev/null || echo "thin: the attempt did not run through" >&2
  sleep 1
  attempt_bytes=$(($(Bytes) - before))
  idle_result=$(IdleRate)
  StopSession
}

MeasureClicks() {
  StartSession --rate "$rate" --delay "$delay"
  sleep 3
  click_times=()
  click_times+=("$(Settle "$TITLE_START" "$INSTRUCTIONS" "$RESULT_BOX")")
  click_times+=("$(Settle "$INSTRUCTIONS_START" "$QUESTION")")
  local i at
  for i in $(seq 9); do
    if ((i % 2)); then at=$OK_LEFT; else at=$OK_RIGHT; fi
    click_times+=("$(Settle "$at" "$QUESTION")")
  done
  click_times+=("$(Settle "$OK_RIGHT" "$INSTRUCTIONS" "$RESULT_BOX")")
  StopSession
}

# ---- Main ------------------------------------------------------------------------------------
# An IPC namespace of its own keeps the quiz from sharing memory with the server whatever the
# server allows; over TCP this Xvfb attaches none either (the same bytes with and without).
isolate=(unshare --map-root-user --ipc)
"${isolate[@]}" true 2>/dev/null ||
  { echo "thin: no IPC namespace here; TCP alone keeps shared memory out" >&2; isolate=(env); }
Build
ReadScreens
idle_title="—" idle_result="—" attempt_bytes="—" click_times=()
if [[ " $measures " == *" idle "* ]]; then
  echo "thin: idle traffic over ${idle_seconds} s per screen" >&2
  MeasureIdle
fi
if [[ " $measures " == *" clicks "* ]]; then
  echo "thin: clicks over $rate bytes/s and $delay ms each way" >&2
  MeasureClicks
fi

echo "| measure | figure | goal |"
echo "| --- | --- | --- |"
echo "| idle traffic, title screen (KB/s, both ways) | $idle_title | ≤ 1 |"
echo "| idle traffic, instructions screen with a result (KB/s) | $idle_result | ≤ 1 |"
echo "| one attempt, \"Начать !\" to a second after the result (bytes, both ways) | $attempt_bytes | ≤ 300,000 |"
names=("start link → instructions" "\"Начать !\" → question 1")
for i in $(seq 2 10); do names+=("\"ОК\" → question $i"); done
names+=("last \"ОК\" → result")
for i in "${!click_times[@]}"; do
  echo "| ${names[$i]} (ms, $((rate * 8 / 1000)) kbit/s, $delay ms) | ${click_times[$i]} | ≤ 6000 |"
done
