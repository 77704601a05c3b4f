#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over the sources the build compiles, in
# parallel, and fails on any finding (.clang-tidy turns every warning into an error).
#   clang-tidy.sh CLANG_TIDY BUILD_DIR SOURCE_DIR [JOBS]
# The test files (*Test.cpp) are left out: each one parses the whole of GoogleTest, which
# would double the time; the headers they test are checked through the sources that use them.
set -uo pipefail
tidy=$1 build=$2 src=$3
# Four at a time, as ctest is told (PROCESSORS), unless the machine has fewer cores.
jobs=${4:-$(($(nproc) < 4 ? $(nproc) : 4))}

mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep -E "^$src/(app|assets|bench|engine|forms|fuzz|screens|tests|tools)/" |
  grep -vE 'Test\.cpp$' | sort -u)
if ((${#files[@]} == 0)); then
  echo "no sources in $build/compile_commands.json"
  exit 1
fi

# clang-tidy prints its findings on standard output and a count of the warnings it filtered
# out of system headers on standard error; only the findings matter.
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -n 1 "$tidy" -p "$build" --quiet 2>/dev/null
status=$?
if ((status != 0)); then
  echo "clang-tidy found something in the ${#files[@]} sources above (status $status)"
  exit 1
fi
echo "clang-tidy: ${#files[@]} sources clean"
