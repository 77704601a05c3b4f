#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over the sources the build compiles, in
# parallel, and fails on any finding (.clang-tidy turns every warning into an error).
#   clang-tidy.sh CLANG_TIDY BUILD_DIR SOURCE_DIR [JOBS]
# The test files (*Test.cpp) are left out: each one parses the whole of GoogleTest, which
# would double the time; the headers they test are checked through the sources that use them.
# A source found clean is remembered by a key of all that clang-tidy's verdict depends on
# (tidy_keys.py), in a folder outside the clone (VERBQUIZ_CACHE, as the build's other caches):
# it is checked again only when that changes. Findings are never remembered.
set -uo pipefail
tidy=$1 build=$2 src=$3
here=$(cd "$(dirname "$0")" && pwd)
# Four at a time, as ctest is told (PROCESSORS), unless the machine has fewer cores.
jobs=${4:-$(($(nproc) < 4 ? $(nproc) : 4))}
clean=${VERBQUIZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verb-quiz}/clang-tidy-clean
mkdir -p "$clean" || exit 1
# Keys not met for a month belong to sources long changed.
find "$clean" -type f -mtime +30 -delete

mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep -E "^$src/(app|assets|bench|engine|forms|fuzz|screens|tests|tools)/" |
  grep -vE 'Test\.cpp$' | sort -u)
if ((${#files[@]} == 0)); then
  echo "no sources in $build/compile_commands.json"
  exit 1
fi

keys=$(printf '%s\n' "${files[@]}" | "$here/tidy_keys.py" "$tidy" "$build" "$src" "$jobs") || {
  echo "the sources' keys could not be made"
  exit 1
}
unchecked=()
while IFS=$'\t' read -r key file; do
  if [ "$key" != none ] && [ -e "$clean/$key" ]; then
    touch "$clean/$key"
  else
    unchecked+=("$key" "$file")
  fi
done <<<"$keys"

# clang-tidy prints its findings on standard output and a count of the warnings it filtered
# out of system headers on standard error; only the findings matter. A clean source's key is
# remembered.
check() {  # key file
  "$tidy" -p "$build" --quiet "$2" 2>/dev/null || return 1
  [ "$1" = none ] || touch "$clean/$1"
}
export -f check
export tidy build clean
status=0
if ((${#unchecked[@]})); then
  printf '%s\0' "${unchecked[@]}" | xargs -0 -P "$jobs" -n 2 bash -c 'check "$@"' check
  status=$?
fi
if ((status != 0)); then
  echo "clang-tidy found something in the ${#files[@]} sources above (status $status)"
  exit 1
fi
echo "clang-tidy: ${#files[@]} sources clean ($((${#unchecked[@]} / 2)) checked, the others unchanged since found clean)"
