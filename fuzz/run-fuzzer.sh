#!/usr/bin/env bash
# Fuzzes for a bounded time: run-fuzzer.sh FUZZER WORK_DIR SEED_DIR...
# New inputs go to WORK_DIR/corpus (kept between runs), a failing input to WORK_DIR/artifacts.
# Fails on any crash, leak, timeout or memory blow-up; prints the executions reached.
# A failing input replays with `FUZZER FILE`; once mended, keep it in fuzz/saved-inputs/, which
# every tree replays and the fuzzer starts from.
set -uo pipefail
fuzzer=$1 work=$2
shift 2
seconds=${VERBQUIZ_FUZZ_SECONDS:-60}
mkdir -p "$work/corpus" "$work/artifacts"
log=$work/last-run.log
seeds=()
for dir in "$@"; do [ -d "$dir" ] && seeds+=("$dir"); done

"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "${seeds[@]}" >"$log" 2>&1
status=$?
grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' "$log"
if [ "$status" -ne 0 ]; then
  echo "fuzzer failed with status $status; the input is in $work/artifacts/, the log in $log"
  tail -n 60 "$log"
fi
exit "$status"
